// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/NginxProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that nginx gets the
// test's environment.
extern char** environ;

namespace {

// The search goes on after the inserted text, so a replacement that contains the searched text
// does not loop forever.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// utime + stime of one process, in seconds; 0 when it is gone.
double processCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command's name stands in parentheses and may itself hold blanks or a ')', so the fields
    // are counted from the last one. The + 2 below skips it and the blank that follows.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long ticks = 0;
    // After the command: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number >= 14) {
            ticks += std::stoull(field);
        }
    }
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2.5 seconds.
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Reads the second field after the command, the parent's id; -1 when the process is gone.
pid_t parentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string state;
    pid_t parent = -1;
    fields >> state >> parent;
    return parent;
}

}  // namespace

// Binding to port 0 lets the system choose. The port is released again before returning, so it is
// free only until someone else takes it; 0 means none was found.
int freeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(probe);
    return port;
}

std::unique_ptr<NginxProcess> NginxProcess::start(const std::string& prefix,
                                                  const std::string& httpContent,
                                                  const std::string& workerProcesses,
                                                  std::string& failure) {
    // Workers run as an unprivileged user when the test runs as root: they must reach the
    // prefix's files and temporary folders.
    ::chmod(prefix.c_str(), 0755);
    // Without a daemon, the spawned process is the master itself, so pid_ can be signalled and
    // waited for. The log goes to stderr at notice level because launch recognises a good start by
    // a notice about worker processes.
    const std::string main =
        "daemon off;\n"
        "master_process on;\n"
        "worker_processes " +
        workerProcesses +
        ";\n"
        "pid @PREFIX@/nginx.pid;\n"
        "lock_file @PREFIX@/nginx.lock;\n"
        "error_log stderr notice;\n"
        "events { worker_connections 4096; }\n"
        "http {\n"
        "    access_log off;\n"
        "    client_body_temp_path @PREFIX@/body;\n"
        "    proxy_temp_path @PREFIX@/proxy;\n"
        "    fastcgi_temp_path @PREFIX@/fastcgi;\n"
        "    uwsgi_temp_path @PREFIX@/uwsgi;\n"
        "    scgi_temp_path @PREFIX@/scgi;\n" +
        httpContent + "\n}\n";
    // A port found free may be taken before nginx binds it: then another one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::unique_ptr<NginxProcess> nginx(new NginxProcess());
        nginx->port_ = freeLoopbackPort();
        // The caller's httpContent is already part of the text, so its @PORT@ and @PREFIX@ are
        // filled in too.
        const std::string configuration =
            replaced(replaced(main, "@PORT@", std::to_string(nginx->port_)), "@PREFIX@", prefix);
        const std::string file = prefix + "/nginx.conf";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before nginx reads it.
        std::ofstream(file) << configuration;
        if (nginx->launch(file, failure)) {
            return nginx;
        }
        // Another port helps only against a port already taken. For other failures the caller gets
        // the reason at once.
        if (failure.find("Address already in use") == std::string::npos) {
            return nullptr;
        }
    }
    return nullptr;
}

bool NginxProcess::launch(const std::string& configuration, std::string& failure) {
    int errorPipe[2];
    // Both ends close on exec, so nginx keeps only the copy made as its stderr, which dup2 leaves
    // open.
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        failure = "no pipe for nginx";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    // The folder of the configuration file: "/tmp/x/nginx.conf" gives "/tmp/x".
    const std::string prefix = configuration.substr(0, configuration.rfind('/'));
    std::vector<std::string> arguments = {executable,    "-p", prefix,  "-c",
                                          configuration, "-e", "stderr"};
    // These pointers lead into the strings of arguments, which must stay alive and unchanged until
    // the spawn; the list ends with a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, executable, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errorPipe[1]);
    if (spawned != 0) {
        ::close(errorPipe[0]);
        pid_ = -1;
        failure = std::string("cannot start ") + executable;
        return false;
    }
    // Collects the log until the end of the pipe. That end can come only because the parent closed
    // its own writing end above; otherwise the read would wait on even after nginx is gone.
    logReader_ = std::thread([this, descriptor = errorPipe[0]] {
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            // Taken after the read, so log() is not blocked while nginx is silent.
            const std::lock_guard lock(mutex_);
            if (count <= 0) {
                logClosed_ = true;
                changed_.notify_all();
                break;
            }
            log_.append(buffer, static_cast<std::size_t>(count));
            changed_.notify_all();
        }
        ::close(descriptor);
    });
    std::unique_lock lock(mutex_);
    // Also wakes when the log closes, so a configuration nginx refuses fails as soon as it exits
    // and not after thirty seconds.
    const bool started = changed_.wait_for(lock, std::chrono::seconds(30), [&] {
        return logClosed_ || log_.find("start worker process ") != std::string::npos;
    });
    if (started && !logClosed_) {
        return true;
    }
    failure = "nginx did not start:\n" + log_;
    // Unlocked before the join below, because the reader needs this mutex to note the end of the
    // log.
    lock.unlock();
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // The process has been waited for and its id may be reused, so the destructor must not signal
    // it.
    pid_ = -1;
    logReader_.join();
    return false;
}

NginxProcess::~NginxProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // Waits again when a signal interrupts the call, so that the master is not left as a
        // zombie.
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    // After the master has ended, since the reader finishes only when the pipe's writing ends are
    // closed.
    if (logReader_.joinable()) {
        logReader_.join();
    }
}

// Adds the master's time to that of its direct children found in /proc. A worker that has already
// exited is not counted, so the sum can drop between two calls.
double NginxProcess::cpuSeconds() const {
    double seconds = processCpuSeconds(pid_);
    if (DIR* processes = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(processes)) {
            // Entries that are not processes, such as "self", become 0 and are passed over.
            const pid_t pid = std::atoi(entry->d_name);
            if (pid > 0 && parentOf(pid) == pid_) {
                seconds += processCpuSeconds(pid);
            }
        }
        ::closedir(processes);
    }
    return seconds;
}

std::string NginxProcess::log() const {
    const std::lock_guard lock(mutex_);
    return log_;
}
