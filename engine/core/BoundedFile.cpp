/*
 * Opens the path once and checks kind and size on the descriptor, so the file judged is the file
 * read even if the path is replaced meanwhile. The size from fstat gives an early refusal and a
 * first buffer; the bytes actually read decide the result. An empty file succeeds with an empty
 * string.
 */
#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {
FileReadResult refuse(FileReadFault fault, const std::filesystem::path& file, const std::string& why) {
  FileReadResult r;
  r.fault = fault;
  r.message = "cannot read " + file.string() + ": " + why;
  return r;
}

// Closes the descriptor on every return path; a copy would close it twice.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

FileReadResult readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (in.fd < 0) {
    const int err = errno;
    // ENOTDIR means a parent in the path is not a folder, so nothing can exist there.
    if (err == ENOENT || err == ENOTDIR) return refuse(FileReadFault::Missing, file, "no such file");
    return refuse(FileReadFault::Unreadable, file, std::strerror(err));
  }
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) return refuse(FileReadFault::Unreadable, file, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) {
    return refuse(FileReadFault::NotRegular, file, S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
  }
  if (std::uintmax_t(st.st_size) > maxBytes) {
    return refuse(FileReadFault::TooLarge, file,
                  "too large (" + std::to_string(st.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")");
  }
  // Read one byte past the cap so a file that grew after fstat is still refused rather than cut.
  std::string bytes(std::size_t(st.st_size) + 1, '\0');
  std::size_t got = 0;
  while (true) {
    // A full buffer must grow first, since a zero-length read returns 0 and would pass for the
    // end. With a 1000-byte cap, a file reported as 0 bytes starts at 1 and grows to 1001.
    if (got == bytes.size()) {
      if (bytes.size() > maxBytes) break;
      bytes.resize(std::min(maxBytes + 1, bytes.size() * 2 + 4096));
    }
    const ssize_t n = ::read(in.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return refuse(FileReadFault::Unreadable, file, std::strerror(errno));
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  if (got > maxBytes) {
    return refuse(FileReadFault::TooLarge, file, "too large (more than " + std::to_string(maxBytes) + " bytes)");
  }
  bytes.resize(got);
  FileReadResult r;
  r.bytes = std::move(bytes);
  return r;
}

}  // namespace eng
