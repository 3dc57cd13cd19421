#include "engine/settings/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

DataFolderLock::Status DataFolderLock::Acquire(const std::filesystem::path& dataDir, std::string& error) {
  Release();
  const std::filesystem::path file = dataDir / kFileName;
  // O_NOFOLLOW: a link planted in the data folder must not make us create or lock another file.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return Status::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Status::InUse;
    error = std::strerror(err);
    return Status::Failed;
  }
  m_Fd = fd;
  return Status::Held;
}

void DataFolderLock::Release() {
  if (m_Fd < 0) return;
  ::close(m_Fd);  // closing the last descriptor of the open file drops its flock
  m_Fd = -1;
}

}  // namespace Engine
