// SPDX-License-Identifier: Apache-2.0
#pragma once
// A private X server (Xvfb on a display number of its own) and a watcher of the windows that
// programs put on it: the moment the server first receives pixels for a new top-level window is
// taken from a Damage object created on that window as soon as the window exists.

#include <chrono>
#include <optional>
#include <set>
#include <string>

#include <sys/types.h>

struct xcb_connection_t;

class PrivateDisplay {
public:
    using Clock = std::chrono::steady_clock;

    struct Frame {
        Clock::time_point at;
        int width = 0;
        int height = 0;
    };

    // Starts the server and connects to it; check ready() before use.
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool ready() const { return connection_ != nullptr; }
    // The value for DISPLAY, ":N".
    const std::string& name() const { return name_; }

    // Forgets the windows seen so far and what they reported: call before starting a program.
    void forgetWindows();
    // The first frame drawn into a top-level window created since forgetWindows() (a window
    // bigger than one pixel), or nothing when none comes before the deadline.
    std::optional<Frame> awaitFirstFrame(Clock::time_point deadline);

private:
    void drain();

    pid_t server_ = -1;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
    unsigned root_ = 0;
    int damageEvent_ = -1;
    std::set<unsigned> watched_;
};
