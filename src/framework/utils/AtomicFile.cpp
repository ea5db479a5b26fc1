#include "framework/utils/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace AtomicFile {

void throwErrno(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

/// Writes the whole of `bytes` to `file`, created or truncated; with `sync` the bytes reach the disk before it returns.
void writeFile(const std::string& file, std::span<const std::uint8_t> bytes, bool sync) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throwErrno("cannot open \"" + file + "\" for writing");
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int saved = errno;
      ::close(fd);
      errno = saved;
      throwErrno("cannot write \"" + file + "\"");
    }
    done += static_cast<std::size_t>(n);
  }
  if (sync && ::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    throwErrno("cannot flush \"" + file + "\"");
  }
  if (::close(fd) != 0) throwErrno("cannot close \"" + file + "\"");
}

void writeFile(const std::string& file, std::string_view text) {
  writeFile(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), false);
}

/// Renames `from` to `to` only when `to` does not exist: rename(2) would replace it.
void moveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    throwErrno("cannot move \"" + from + "\" to \"" + to + "\"");
  // The file system has no atomic no-replace rename: a hard link fails on an existing name just the same.
  if (::link(from.c_str(), to.c_str()) != 0) throwErrno("cannot move \"" + from + "\" to \"" + to + "\"");
  if (::unlink(from.c_str()) != 0) throwErrno("cannot remove \"" + from + "\"");
}

}  // namespace AtomicFile
