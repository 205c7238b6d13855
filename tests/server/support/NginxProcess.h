// SPDX-License-Identifier: Apache-2.0
#pragma once
// nginx run as a child process of a test (or a benchmark) on loopback: its configuration, pid
// file and temporary folders in a prefix folder of the caller's, its log collected from standard
// error, in the foreground. Ready once the master says it has started its workers, which it does
// only after it has bound its listening sockets.

#include <sys/types.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class NginxProcess {
public:
    // Starts nginx with an http block of httpContent, in which every "@PORT@" stands for a free
    // loopback port and "@PREFIX@" for the prefix folder (which must exist; files the
    // configuration names may be put there before). workerProcesses is nginx's
    // worker_processes value. Empty, with the reason in failure, when nginx does not start.
    static std::unique_ptr<NginxProcess> start(const std::string& prefix,
                                               const std::string& httpContent,
                                               const std::string& workerProcesses,
                                               std::string& failure);
    // Stops nginx (SIGTERM, then reaps it).
    ~NginxProcess();

    int port() const { return port_; }
    // CPU time used so far by the master and its workers, in seconds.
    double cpuSeconds() const;
    // Everything nginx wrote to its log so far.
    std::string log() const;

    static constexpr const char* executable = "/usr/sbin/nginx";

private:
    NginxProcess() = default;
    // Starts nginx on port; false when it ended (the port taken, or a bad configuration).
    bool launch(const std::string& configuration, std::string& failure);

    pid_t pid_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string log_;
    bool logClosed_ = false;
    std::thread logReader_;
};

// A loopback TCP port nobody listened on a moment ago.
int freeLoopbackPort();
