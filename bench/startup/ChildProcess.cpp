#include "ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    // The first field of each thread's schedstat is the time it has run, in nanoseconds.
    std::chrono::nanoseconds total{0};
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long ran = 0;
        if (schedstat >> ran) total += std::chrono::nanoseconds(ran);
    }
    return total;
}

int ChildProcess::stop() {
    if (pid_ <= 0) return 0;
    int status = 0;
    kill(pid_, SIGKILL);  // what it does after its first frame is not measured
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}
