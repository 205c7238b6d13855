// SPDX-License-Identifier: Apache-2.0
#pragma once
// An advisory lock (flock) on a file, held for as long as the object lives. A server holds its
// SQLite file shared and a restore takes it exclusively, so a restore never writes under a
// running server and a server never starts in the middle of a restore. flock locks are apart
// from the POSIX record locks SQLite itself takes on the same file; the descriptor stays open
// until the object ends, since closing any descriptor of the file would drop those.

#include <memory>
#include <string>

class FileLock {
public:
    enum class Mode { shared, exclusive };
    enum class Refusal { none, heldElsewhere, cannotOpen };

    // Opens path (creating an empty file when it is missing) and takes the lock without
    // waiting. Empty when it cannot: refusal says why and error holds the system's message.
    static std::unique_ptr<FileLock> take(const std::string& path, Mode mode, Refusal& refusal,
                                          std::string& error);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};
