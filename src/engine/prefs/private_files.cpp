/*
 * Makes private folders and files, tests what access the process has, and renames a bad file with
 * its SQLite side files out of the way, all with POSIX calls. Failures come back as text built
 * from errno, an empty string meaning success. An opening runs MakePrivateFolders, then ProbeFile,
 * whose answer decides whether CreatePrivateFile or MakePrivate follows; MoveDamagedAside frees
 * the name so that the same sequence can run again.
 */
#include "engine/prefs/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/log.h"

namespace rl::prefs_files {
namespace {

// Reads errno, so call it straight after the failing call, before anything else can change it.
std::string ErrnoText(const char* what, const std::string& path) {
  return log::Cat(what, " ", path, ": ", std::strerror(errno));
}

// lstat also finds a dangling symbolic link, which takes up the name just as a file does.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// A rename or a new file is only durable once its folder entry is on disk.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string DamagedName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  // Two damaged files within one second keep both.
  for (int n = 2; Exists(name) || Exists(name + "-wal"); ++n) name = log::Cat(base, "-", n);
  return name;
}

// MoveDamagedAside loops over this list, but MakePrivate picks its entries by index 0 to 2, so a
// suffix added here must be added there too.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a regular file";
}

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Empty when the file opens with `flags`; else why not.
std::string OpenProblem(const std::string& path, int flags) {
  // Without O_CREAT a probe cannot make the file, and O_NONBLOCK keeps it from hanging if a pipe
  // has taken the name since the stat.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

}  // namespace

Probe ProbeFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {Access::Missing, {}};
    return {Access::None, std::string("it cannot be looked at: ") + std::strerror(errno)};
  }
  if (!S_ISREG(st.st_mode)) return {Access::None, KindOf(st.st_mode)};
  const bool superuser = ::geteuid() == 0;
  // For an ordinary user this is true and open() decides. The superuser's open would succeed
  // whatever the mode, so the bits decide: with mode 0444, 0444 & 0222 is 0, which gives ReadOnly.
  const auto modeAllows = [&](mode_t bits) { return !superuser || (st.st_mode & bits) != 0; };
  std::string writeProblem;
  if (!modeAllows(0444) || !modeAllows(0222))
    writeProblem = "its mode " + Octal(st.st_mode) + " allows no writing";
  else
    writeProblem = OpenProblem(path, O_RDWR);
  if (writeProblem.empty()) return {Access::ReadWrite, {}};
  std::string readProblem;
  if (!modeAllows(0444))
    readProblem = "its mode " + Octal(st.st_mode) + " allows no reading";
  else
    readProblem = OpenProblem(path, O_RDONLY);
  if (readProblem.empty()) return {Access::ReadOnly, writeProblem};
  return {Access::None, "it cannot be read: " + readProblem};
}

std::string MakePrivate(const std::string& path) {
  std::string problems;
  for (const std::string& name :
       {path, path + kSideFiles[0], path + kSideFiles[1], path + kSideFiles[2]}) {
    struct stat st;
    // A missing side file is normal and skipped, and a file already at 0600 needs no chmod.
    if (::stat(name.c_str(), &st) != 0 || (st.st_mode & 07777) == 0600) continue;
    if (::chmod(name.c_str(), 0600) != 0 && problems.empty())
      problems = ErrnoText("cannot set mode 0600 on", name);
  }
  return problems;
}

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

std::string MakePrivateFolders(const std::string& folder) {
  std::filesystem::path prefix;
  for (const auto& part : std::filesystem::path(folder)) {
    prefix /= part;
    const std::string p = prefix.string();
    if (::mkdir(p.c_str(), 0700) == 0) {
      SyncFolder(FolderOf(p));
      continue;
    }
    if (errno != EEXIST) return ErrnoText("cannot create folder", p);
    struct stat st;
    // EEXIST also comes back when a plain file has the name, so the entry must prove to be a
    // folder; errno is set by hand because a successful stat leaves no fitting reason for
    // ErrnoText.
    if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return ErrnoText("cannot create folder", p);
    }
  }
  return {};
}

std::string CreatePrivateFile(const std::string& path) {
  // O_EXCL keeps an existing file from being touched; losing the race to another creator counts as
  // success.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? std::string() : ErrnoText("cannot create", path);
  ::fchmod(fd, 0600);  // whatever the umask
  ::fsync(fd);
  ::close(fd);
  SyncFolder(FolderOf(path));
  return {};
}

MovedAside MoveDamagedAside(const std::string& path) {
  MovedAside result;
  const std::string target = DamagedName(path);
  // The main file goes first: if this fails, nothing has moved and its side files still lie beside
  // it.
  if (::rename(path.c_str(), target.c_str()) != 0) {
    result.error = ErrnoText("cannot rename", path);
    return result;
  }
  result.newPath = target;
  for (const char* side : kSideFiles) {
    const std::string from = path + side;
    if (::rename(from.c_str(), (target + side).c_str()) == 0 || errno == ENOENT) continue;
    if (::unlink(from.c_str()) != 0 && errno != ENOENT) {
      result.error = ErrnoText("cannot move or delete", from);
      return result;
    }
  }
  SyncFolder(FolderOf(path));
  return result;
}

}  // namespace rl::prefs_files
