#pragma once
// Shared by the preference store tests: a private temporary folder and file
// helpers. Only read or write a settings file while no store has it open: closing
// any descriptor of the file drops the locks SQLite holds on it.
#include <functional>
#include <string>
#include <vector>

namespace rl::prefs_test {

/// A fresh folder under the system temporary folder, removed (whatever its
/// permissions) when the object dies.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  /// The path of a name inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
/// Names in a folder starting with the prefix, sorted.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix);
/// Permission bits of a file or folder (st_mode & 0777).
unsigned ModeOf(const std::string& path);
/// Runs `body` as an ordinary user (nobody, 65534) in a child process when the tests run as
/// root, who may write into read-only folders, so that folder permissions mean what they say;
/// otherwise runs it here. A failure in the child fails the test; a skip there skips it.
void AsOrdinaryUser(const std::function<void()>& body);
/// Runs SQL on a database file with a connection of the test's own.
void RunSql(const std::string& path, const std::string& sql);

}  // namespace rl::prefs_test
