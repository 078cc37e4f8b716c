#pragma once
// A compiled gettext message catalogue (.mo, as msgfmt writes it): English message ids to the
// texts of one language.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rl::ui {

class MessageCatalogue {
 public:
  /// Reads a .mo file; nullopt and a message naming the file and the fault when it is not one.
  static std::optional<MessageCatalogue> Read(const std::string& path, std::string& error);
  /// Parses the bytes of a .mo file (either byte order); `name` is used in the error.
  static std::optional<MessageCatalogue> Parse(std::string_view bytes, const std::string& name,
                                               std::string& error);

  /// The translation of an English message id, or null when the catalogue lacks it (an empty
  /// translation counts as missing, as gettext treats it).
  const std::string* Find(std::string_view english) const;
  std::size_t size() const { return messages_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> messages_;
};

}  // namespace rl::ui
