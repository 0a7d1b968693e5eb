/*
 * Tries the folder out step by step: refuses a path that is something else, makes missing folders,
 * then creates and deletes a probe file. The first step that fails supplies the message.
 */
#include "app/DataFolderCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::optional<std::string> dataFolderProblem(const std::filesystem::path& folder) {
  const std::string where = "the data folder " + folder.string();
  const std::string remedy = "; make it a writable folder, or name another with --data-dir";
  std::error_code ec;
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
    return where + " is not a folder" + remedy;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot make " + where + " (" + ec.message() + ")" + remedy;
  // access() does not see a read-only mount or every ACL; writing a file does.
  const std::filesystem::path probe = folder / ".write-check";
  // O_TRUNC without O_EXCL lets a probe left behind by an interrupted check be opened again.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot write in " + where + " (" + std::strerror(errno) + ")" + remedy;
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}
