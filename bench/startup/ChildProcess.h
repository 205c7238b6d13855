// SPDX-License-Identifier: Apache-2.0
#pragma once
// A program started with its own environment, killed when the object goes.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }
    // Processor time the process has used so far, all its threads together, those that have
    // already ended included.
    std::chrono::nanoseconds cpuTime() const;
    // Kills it and returns its status as waitpid gives it.
    int stop();

private:
    pid_t pid_ = -1;
};
