/*
 * Turns a compiled gettext catalogue into a map from English text to translated text. Read loads
 * the file into memory and hands the bytes to Parse, which checks the magic, the header and both
 * tables before copying strings out. Counts, offsets and lengths come from the file, so Reader
 * checks the bounds of each access. A failure gives nullopt with the reason in error, not a
 * partial catalogue.
 */
#include "engine/ui/message_catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace rl::ui {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kMostCatalogueBytes = 16u << 20;

struct Reader {
  std::string_view bytes;
  bool swap = false;
  // The room left is found by subtraction once at is known to lie within the bytes, so a huge
  // offset cannot wrap round. Building the word from single bytes needs no alignment and does not
  // depend on the host's byte order: de 12 04 95 without swap gives 0x950412de.
  bool Word(std::size_t at, std::uint32_t& out) const {
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    out = swap ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                  std::uint32_t{p[2]} << 8 | p[3])
               : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                  std::uint32_t{p[1]} << 8 | p[0]);
    return true;
  }
  /// The string described by the (length, offset) pair at `entry`.
  bool String(std::size_t entry, std::string_view& out) const {
    std::uint32_t length = 0, offset = 0;
    if (!Word(entry, length) || !Word(entry + 4, offset)) return false;
    if (offset > bytes.size() || bytes.size() - offset < length) return false;
    out = bytes.substr(offset, length);
    return true;
  }
};

}  // namespace

std::optional<MessageCatalogue> MessageCatalogue::Read(const std::string& path,
                                                       std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::string bytes;
  char chunk[64 * 1024];
  // The last read usually comes up short and fails the stream, so gcount is tested too or the tail
  // of the file would be lost.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMostCatalogueBytes) {
      error = path + ": is larger than a message catalogue can be";
      return std::nullopt;
    }
  }
  return Parse(bytes, path, error);
}

std::optional<MessageCatalogue> MessageCatalogue::Parse(std::string_view bytes,
                                                        const std::string& name,
                                                        std::string& error) {
  Reader r{bytes};
  std::uint32_t magic = 0;
  if (!r.Word(0, magic)) {
    error = name + ": too short to be a message catalogue";
    return std::nullopt;
  }
  if (magic != kMagic) {
    // swap stays set, so the later words are read in the same order as the magic.
    r.swap = true;
    r.Word(0, magic);
    if (magic != kMagic) {
      error = name + ": is not a compiled message catalogue (.mo)";
      return std::nullopt;
    }
  }
  std::uint32_t count = 0, originals = 0, translations = 0;
  auto tableFits = [&](std::uint32_t at) {
    // Dividing the room avoids overflow in count * 8: a table at 28 in a file of 60 bytes has room
    // for (60 - 28) / 8 = 4 entries.
    return at <= bytes.size() && count <= (bytes.size() - at) / 8;
  };
  if (!r.Word(8, count) || !r.Word(12, originals) || !r.Word(16, translations) ||
      !tableFits(originals) || !tableFits(translations)) {
    error = name + ": the catalogue's header is damaged";
    return std::nullopt;
  }
  MessageCatalogue catalogue;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view id, text;
    if (!r.String(originals + std::size_t{i} * 8, id) ||
        !r.String(translations + std::size_t{i} * 8, text)) {
      error = name + ": message " + std::to_string(i) + " lies outside the file";
      return std::nullopt;
    }
    if (id.empty()) continue;  // the header entry
    // A plural entry holds "one\0other": the singular is the id, the first form its text.
    id = id.substr(0, id.find('\0'));
    text = text.substr(0, text.find('\0'));
    if (text.empty()) continue;
    // emplace keeps the first text when two ids are equal after the cut at the NUL.
    catalogue.messages_.emplace(std::string(id), std::string(text));
  }
  return catalogue;
}

const std::string* MessageCatalogue::Find(std::string_view english) const {
  auto it = messages_.find(english);
  return it == messages_.end() ? nullptr : &it->second;
}

}  // namespace rl::ui
