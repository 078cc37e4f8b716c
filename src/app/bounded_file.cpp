/*
 * Turns a path into either its complete contents or a one-line reason for having none.
 * ReadBoundedFile opens first and then judges the descriptor, so the file it checks is the one it
 * reads even if the path is replaced meanwhile. RegularFileProblem and IsPipe look at the path
 * without opening it, so their answer can be out of date by the time of a read.
 */
#include "app/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rl {
namespace {

std::string KindProblem(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

// Closes the descriptor on every return path of ReadBoundedFile; a copy would close it twice.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

// stat follows symbolic links, so a link to a regular file passes and a dangling one reports the
// ENOENT text.
std::string RegularFileProblem(const std::string& path, bool pipeToo) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (pipeToo && S_ISFIFO(st.st_mode)) return {};
  return KindProblem(st.st_mode);
}

bool IsPipe(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

FileRead ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& text,
                         std::string& error) {
  text.clear();
  // Drops what was already read, so a failure halfway never leaves partial text with the caller.
  auto refuse = [&](const std::string& why) {
    error = path + ": " + why;
    text.clear();
    return FileRead::Refused;
  };
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
  Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) {
      error = path + ": does not exist";
      return FileRead::Absent;
    }
    return refuse(std::string("cannot be opened: ") + std::strerror(errno));
  }
  struct stat st;
  if (::fstat(file.fd, &st) != 0)
    return refuse(std::string("cannot be read: ") + std::strerror(errno));
  if (std::string why = KindProblem(st.st_mode); !why.empty()) return refuse(why);
  const auto tooBig = [&](std::size_t size) {
    return refuse("is " + std::to_string(size) + " bytes, more than the " +
                  std::to_string(maxBytes) + " allowed");
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return tooBig(static_cast<std::size_t>(st.st_size));
  // Some files (those under /proc) claim size 0 and are read to the end; the bound holds there too.
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (n == 0) break;
    // Checked before appending, since a file can grow after fstat. With a bound of 20000, reads of
    // 16384 and then 4000 bytes are refused at 20384.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes)
      return refuse("is more than the " + std::to_string(maxBytes) + " bytes allowed");
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return FileRead::Ok;
}

}  // namespace rl
