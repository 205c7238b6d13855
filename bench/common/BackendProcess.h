// SPDX-License-Identifier: Apache-2.0
#pragma once
// The loopback test backend in a process of its own, so that this process's CPU time is the
// client's alone. Start it before this process has any other thread (it forks).

#include <sys/types.h>

#include <functional>
#include <string>

class TestBackend;

class BackendProcess {
public:
    // `script` tells the backend, in the child process, what to answer.
    explicit BackendProcess(const std::function<void(TestBackend&)>& script);
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // "http://127.0.0.1:<port>", empty when the backend did not start.
    const std::string& url() const { return url_; }

private:
    pid_t child_ = -1;
    int keepAlive_ = -1;  // the child ends when this pipe closes
    std::string url_;
};
