// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/ServerProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>

// Runs a program as a child process and gathers what it prints, either to wait for a server that
// stays up or to run a program to its end. spawn() hands back the read ends of two pipes, and one
// thread per pipe runs collect(), which appends to output_ or error_ under mutex_ and signals
// changed_. Waiting code sleeps on changed_ and tests those strings or the closed flags. reaped_
// records that the exit status has been taken; after that no signal may go to pid_, since the
// system can give the number to another process.
extern char** environ;

namespace {

// Names in extra win over inherited ones: with TZ set to UTC in extra, an inherited "TZ=..." entry
// is left out and "TZ=UTC" is appended.
std::vector<std::string> environmentWith(const ServerProcess::Environment& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (!extra.contains(name)) {
            entries.push_back(text);
        }
    }
    for (const auto& [name, value] : extra) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// The pointers lead into the strings' own buffers, so texts must outlive the result and stay
// unchanged. The final null ends the array, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

// Spawns the program with its standard output and error on two new pipes.
pid_t spawn(const std::string& program, std::vector<std::string> arguments,
            const ServerProcess::Environment& extra, int& output, int& error) {
    int outputPipe[2];
    int errorPipe[2];
    // Close-on-exec keeps these descriptors out of other children, where a copy of a write end
    // would hold the pipe open. The copies dup2 makes in the child do not carry the flag.
    if (pipe2(outputPipe, O_CLOEXEC) != 0 || pipe2(errorPipe, O_CLOEXEC) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv = pointers(arguments);
    std::vector<std::string> environment = environmentWith(extra);
    std::vector<char*> envp = pointers(environment);
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends, or the readers would never see the end of the pipes
    // after the child exits.
    close(outputPipe[1]);
    close(errorPipe[1]);
    output = outputPipe[0];
    error = errorPipe[0];
    return pid;
}

}  // namespace

std::unique_ptr<ServerProcess> ServerProcess::start(std::vector<std::string> arguments,
                                                    const Environment& extraEnvironment,
                                                    std::string& failure,
                                                    const std::string& executable) {
    bool namesAddress = false;
    for (const std::string& argument : arguments) {
        namesAddress = namesAddress || argument == "--listen" || argument == "--config";
    }
    if (!namesAddress) {
        arguments.insert(arguments.end(), {"--listen", "127.0.0.1:0"});
    }
    std::unique_ptr<ServerProcess> server(new ServerProcess());
    int output = -1;
    int error = -1;
    server->pid_ = spawn(executable, arguments, extraEnvironment, output, error);
    if (server->pid_ < 0) {
        failure = "cannot start " + executable;
        return nullptr;
    }
    ServerProcess* self = server.get();
    // The threads outlive this call, so they take the descriptor by value and the object's
    // address, which stays the same when the unique_ptr moves to the caller.
    server->outputReader_ = std::thread([self, output] { self->collect(output, self->output_); });
    server->errorReader_ = std::thread([self, error] { self->collect(error, self->error_); });

    // The port is the number after the last colon of the line "listening on HOST:PORT".
    const auto listeningPort = [&]() -> int {
        const std::size_t line = server->output_.find("listening on ");
        const std::size_t end = server->output_.find('\n', line);
        if (line == std::string::npos || end == std::string::npos) {
            return 0;
        }
        const std::size_t colon = server->output_.rfind(':', end);
        return colon != std::string::npos && colon > line
                   ? std::atoi(server->output_.c_str() + colon + 1)
                   : 0;
    };
    std::unique_lock lock(server->mutex_);
    // A closed output also ends the wait, so a server that exits early is reported at once instead
    // of after 30 seconds. The port is therefore tested again below.
    const bool ready = server->changed_.wait_for(lock, std::chrono::seconds(30), [&] {
        return listeningPort() > 0 || server->outputClosed_;
    });
    if (!ready || listeningPort() <= 0) {
        failure = "centro-server did not start listening.\nstdout:\n" + server->output_ +
                  "\nstderr:\n" + server->error_;
        lock.unlock();
        server->kill9();
        return nullptr;
    }
    server->port_ = listeningPort();
    return server;
}

ServerProcess::~ServerProcess() {
    if (!reaped_) {
        terminate();
    }
    if (outputReader_.joinable()) {
        outputReader_.join();
    }
    if (errorReader_.joinable()) {
        errorReader_.join();
    }
}

void ServerProcess::collect(int descriptor, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Taken only after read() returns, so a silent child does not keep others from the mutex.
        const std::lock_guard lock(mutex_);
        if (count <= 0) {
            (&into == &output_ ? outputClosed_ : errorClosed_) = true;
            changed_.notify_all();
            break;
        }
        into.append(buffer, static_cast<std::size_t>(count));
        changed_.notify_all();
    }
    close(descriptor);
}

std::string ServerProcess::standardOutput() const {
    const std::lock_guard lock(mutex_);
    return output_;
}

std::string ServerProcess::standardError() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

// Each wake scans error_ again from its start, so lines written before the call count too. With
// "a\nb\npart" stored, "a" and "b" are tested and "part" waits for its newline. matches runs with
// mutex_ held, so it must not call standardError() or standardOutput().
bool ServerProcess::waitForErrorLine(const std::function<bool(const std::string&)>& matches,
                                     std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] {
        std::size_t start = 0;
        for (std::size_t end; (end = error_.find('\n', start)) != std::string::npos;
             start = end + 1) {
            if (matches(error_.substr(start, end - start))) {
                return true;
            }
        }
        return false;
    });
}

int ServerProcess::reap() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    // A child that exits with 3 gives 3; one ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::kill9() {
    if (!reaped_) {
        ::kill(pid_, SIGKILL);
        reap();
    }
}

int ServerProcess::terminate() {
    if (reaped_) {
        return -1;
    }
    ::kill(pid_, SIGTERM);
    return reap();
}

int ServerProcess::stop() {
    const int status = terminate();
    // Joining after the exit makes the collected text complete, and leaves the destructor nothing
    // to join.
    if (outputReader_.joinable()) {
        outputReader_.join();
    }
    if (errorReader_.joinable()) {
        errorReader_.join();
    }
    return status;
}

ServerProcess::Run ServerProcess::run(const std::vector<std::string>& arguments,
                                      const Environment& extraEnvironment) {
    return runToEnd(CENTRO_SERVER_EXECUTABLE, arguments, extraEnvironment,
                    std::chrono::seconds(30));
}

ServerProcess::Run ServerProcess::runProgram(const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             std::chrono::seconds limit) {
    return runToEnd(program, arguments, {}, limit);
}

ServerProcess::Run ServerProcess::runToEnd(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           const Environment& extraEnvironment,
                                           std::chrono::seconds limit) {
    ServerProcess server;
    int output = -1;
    int error = -1;
    server.pid_ = spawn(program, arguments, extraEnvironment, output, error);
    Run result;
    if (server.pid_ < 0) {
        return result;
    }
    server.outputReader_ = std::thread([&] { server.collect(output, server.output_); });
    server.errorReader_ = std::thread([&] { server.collect(error, server.error_); });
    {
        std::unique_lock lock(server.mutex_);
        // Waits for both streams to close rather than for the exit, so that no output is missed.
        // The lock is released before the kill because the readers need it to finish.
        if (!server.changed_.wait_for(
                lock, limit, [&] { return server.outputClosed_ && server.errorClosed_; })) {
            lock.unlock();
            server.kill9();
        }
    }
    server.outputReader_.join();
    server.errorReader_.join();
    // reaped_ is true here only when the limit ran out and kill9() took the status, so a timeout
    // gives -1.
    result.exitStatus = server.reaped_ ? -1 : server.reap();
    result.output = server.output_;
    result.error = server.error_;
    return result;
}
