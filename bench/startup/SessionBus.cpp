// SPDX-License-Identifier: Apache-2.0
#include "SessionBus.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

SessionBus::SessionBus() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    daemon_ = fork();
    if (daemon_ == 0) {
        close(pipeEnds[0]);
        const std::string printAddress = "--print-address=" + std::to_string(pipeEnds[1]);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", printAddress.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // Closed before reading, so that a dbus-daemon that fails to start gives end of file and an
    // empty address_, not an endless wait.
    close(pipeEnds[1]);
    char c;
    while (daemon_ > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') address_ += c;
    close(pipeEnds[0]);
}

SessionBus::~SessionBus() {
    // A failed fork leaves -1, and kill() with -1 would signal every process it may.
    if (daemon_ <= 0) return;
    kill(daemon_, SIGTERM);
    waitpid(daemon_, nullptr, 0);
}
