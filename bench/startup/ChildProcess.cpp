// SPDX-License-Identifier: Apache-2.0
#include "ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
}

ChildProcess::~ChildProcess() { stop(); }

std::chrono::nanoseconds ChildProcess::cpuTime() const {
    // The process's CPU-time clock counts every thread it has had; the per-thread counters under
    // /proc/<pid>/task would miss a thread that has done its work and ended.
    clockid_t clock;
    timespec used{};
    if (pid_ <= 0 || clock_getcpuclockid(pid_, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return std::chrono::nanoseconds{0};
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

int ChildProcess::stop() {
    if (pid_ <= 0) return 0;
    int status = 0;
    kill(pid_, SIGKILL);  // what it does after its first frame is not measured
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}
