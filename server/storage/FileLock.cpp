// SPDX-License-Identifier: Apache-2.0
#include "server/storage/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

std::unique_ptr<FileLock> FileLock::take(const std::string& path, Mode mode, Refusal& refusal,
                                         std::string& error) {
    // The database holds password and session hashes: a new file is its owner's alone, whatever
    // the umask, and SQLite gives its -wal and -shm files the database's permissions.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        refusal = Refusal::cannotOpen;
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && status.st_size == 0) {
        ::fchmod(descriptor, S_IRUSR | S_IWUSR);
    }
    const int operation = (mode == Mode::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int result = 0;
    while ((result = ::flock(descriptor, operation)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        refusal = errno == EWOULDBLOCK ? Refusal::heldElsewhere : Refusal::cannotOpen;
        error = std::strerror(errno);
        ::close(descriptor);
        return nullptr;
    }
    refusal = Refusal::none;
    return std::unique_ptr<FileLock>(new FileLock(descriptor));
}

FileLock::~FileLock() { ::close(descriptor_); }
