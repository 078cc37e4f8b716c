#pragma once
// Reading a file the user named (a settings file, a scenario script) without trusting what it
// is: only a regular file is read, never a FIFO, a device or a folder, and only up to a bound.
#include <cstddef>
#include <string>

namespace rl {

enum class FileRead {
  Ok,
  Absent,   ///< nothing has that name
  Refused,  ///< it exists but is not a readable regular file within the bound
};

/// Reads the whole of `path` into `text`. Anything but Ok sets `error` to one line that names
/// the file and the cause ("/tmp/x: is a folder, not a file"). Never blocks: a FIFO is refused
/// before anything is read from it.
FileRead ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& text,
                         std::string& error);

/// What a file the user named must be, checked without reading it: empty when `path` is a
/// regular file (or, with `pipeToo`, a pipe), else the cause ("is a folder, not a file", "No
/// such file or directory").
std::string RegularFileProblem(const std::string& path, bool pipeToo = false);

/// True when `path` names a pipe (a FIFO, or a shell's <(command)).
bool IsPipe(const std::string& path);

}  // namespace rl
