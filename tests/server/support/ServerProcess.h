// SPDX-License-Identifier: Apache-2.0
#pragma once
// The real centro-server, run as a child process for a test: started on a free loopback port
// (port 0, the printed port read back), its output collected as it comes.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

class ServerProcess {
public:
    using Environment = std::map<std::string, std::string>;

    // Starts centro-server (or the executable given) with the arguments (plus "--listen
    // 127.0.0.1:0" unless they name an address or a configuration file) and waits for its
    // "listening on" line. Empty when it exits or stays silent for 30 seconds; failure then
    // holds its output.
    static std::unique_ptr<ServerProcess> start(
        std::vector<std::string> arguments, const Environment& extraEnvironment,
        std::string& failure, const std::string& executable = CENTRO_SERVER_EXECUTABLE);

    // Stops the server with SIGTERM unless it has already ended.
    ~ServerProcess();

    int port() const { return port_; }
    pid_t pid() const { return pid_; }

    // Everything the server wrote so far.
    std::string standardOutput() const;
    std::string standardError() const;

    // Waits until the server's standard error holds a line for which matches is true.
    bool waitForErrorLine(const std::function<bool(const std::string&)>& matches,
                          std::chrono::seconds limit = std::chrono::seconds(10));

    // SIGKILL, then reaps the process.
    void kill9();
    // SIGTERM, then the exit status (or -1 when it did not exit normally).
    int terminate();
    // terminate(), then waits until all the server's output has been read.
    int stop();

    // Runs centro-server to its end (killing it after 30 seconds): exit status, standard
    // output and standard error.
    struct Run {
        int exitStatus = -1;
        std::string output;
        std::string error;
    };
    static Run run(const std::vector<std::string>& arguments,
                   const Environment& extraEnvironment = {});
    // Runs any program (looked up in PATH unless it names a path) to its end the same way,
    // killing it after the limit.
    static Run runProgram(const std::string& program, const std::vector<std::string>& arguments,
                          std::chrono::seconds limit = std::chrono::seconds(30));

private:
    ServerProcess() = default;
    static Run runToEnd(const std::string& program, const std::vector<std::string>& arguments,
                        const Environment& extraEnvironment, std::chrono::seconds limit);
    void collect(int descriptor, std::string& into);
    int reap();

    pid_t pid_ = -1;
    int port_ = 0;
    bool reaped_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    std::string error_;
    bool outputClosed_ = false;
    bool errorClosed_ = false;
    std::thread outputReader_;
    std::thread errorReader_;
};
