// SPDX-License-Identifier: Apache-2.0
#include "bench/common/BackendProcess.h"

#include "tests/support/TestBackend.h"

#include <sys/wait.h>
#include <unistd.h>

// Forks a child that hosts the backend, tied to this process by two pipes: one brings the URL
// back, ended by a newline, the other tells the child when to leave.
BackendProcess::BackendProcess(const std::function<void(TestBackend&)>& script) {
    int report[2];
    int alive[2];
    if (pipe(report) != 0) return;
    if (pipe(alive) != 0) {
        close(report[0]);
        close(report[1]);
        return;
    }
    child_ = fork();
    if (child_ == 0) {
        close(report[0]);
        close(alive[1]);
        {
            TestBackend backend;
            script(backend);
            const std::string url = backend.url() + "\n";
            if (write(report[1], url.data(), url.size()) < 0) _exit(1);
            close(report[1]);
            char ignored;
            while (read(alive[0], &ignored, 1) > 0) {
            }
        }
        _exit(0);
    }
    // Without this close, the read loop below would never see end of file if the child died early.
    close(report[1]);
    close(alive[0]);
    keepAlive_ = alive[1];
    char c;
    while (child_ > 0 && read(report[0], &c, 1) == 1 && c != '\n') url_ += c;
    close(report[0]);
}

BackendProcess::~BackendProcess() {
    // The close must come first: the child waits for it, and waitpid waits for the child.
    if (keepAlive_ >= 0) close(keepAlive_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
}
