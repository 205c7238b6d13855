// SPDX-License-Identifier: Apache-2.0
#include "PrivateDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Starts Xvfb on the first free display number, which it writes to `fd` once it accepts
// connections. Gives the server's pid, or -1.
pid_t startServer(int fd) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const std::string displayFd = std::to_string(fd);
    execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", "1280x1024x24",
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only when Xvfb cannot be run. The child's exit closes its write end, so readLine()
    // in the parent meets end of file and returns an empty string.
    _exit(127);
}

std::string readLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// Releases a reply or an event: xcb allocates them with malloc() and leaves them to the caller.
void release(void* reply) { std::free(reply); }  // NOLINT(cppcoreguidelines-no-malloc)

}  // namespace

PrivateDisplay::PrivateDisplay() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    server_ = startServer(pipeEnds[1]);
    // The parent's own write end must go before the read, or a server that dies early would leave
    // readLine() blocked for good.
    close(pipeEnds[1]);
    const std::string number = server_ > 0 ? readLine(pipeEnds[0]) : std::string();
    close(pipeEnds[0]);
    if (number.empty()) return;
    name_ = ":" + number;

    xcb_connection_t* connection = xcb_connect(name_.c_str(), nullptr);
    // xcb_connect() returns an object even on failure, and that object still has to be released
    // with xcb_disconnect().
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        xcb_disconnect(connection);
        return;
    }
    // The server assigns extension event numbers at run time: with a first_event of 91 and the
    // notify offset of 0, damage arrives as type 91.
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    release(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // On the root window this mask reports the creation of its direct children, which are the
    // top-level windows.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    release(xcb_request_check(connection, xcb_change_window_attributes_checked(
                                              connection, root_, XCB_CW_EVENT_MASK, &mask)));
    // Set last, so that every early return above leaves ready() false.
    connection_ = connection;
}

PrivateDisplay::~PrivateDisplay() {
    if (connection_) xcb_disconnect(connection_);
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

void PrivateDisplay::drain() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) release(event);
}

void PrivateDisplay::forgetWindows() {
    // A round trip first, so that every event the server has for earlier windows is in.
    release(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // Only after the round trip does emptying the queue discard the earlier windows' events;
    // before it, some could still arrive later.
    drain();
    watched_.clear();
}

std::optional<PrivateDisplay::Frame> PrivateDisplay::awaitFirstFrame(Clock::time_point deadline) {
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_poll_for_event(connection_),
                                                                    &free);
        if (!event) {
            if (xcb_connection_has_error(connection_)) return std::nullopt;
            // Rounded up so that 0.4 ms left polls for 1 ms instead of spinning on a timeout of 0;
            // once the deadline has passed, the result is 0 or less and the wait ends.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd watch{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&watch, 1, static_cast<int>(left));
            continue;
        }
        // The top bit only marks events sent by another client, so 0x90 and 0x10 both read as 16,
        // a window creation.
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            if (created->parent != root_) continue;
            // Watched from its creation on, long before the program can draw into it.
            xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            // xcb buffers requests, and the poll() above does not send them; unflushed, the damage
            // object would not exist while the loop sleeps.
            xcb_flush(connection_);
            watched_.insert(created->window);
        } else if (type == damageEvent_) {
            // Taken before the checks below, so their cost stays out of the measured time.
            const Clock::time_point at = Clock::now();
            const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            if (!watched_.count(damaged->drawable)) continue;
            // The geometry is the whole window's size, not the damaged area, so a small first
            // paint in a large window counts.
            if (damaged->geometry.width <= 1 || damaged->geometry.height <= 1) continue;
            return Frame{at, damaged->geometry.width, damaged->geometry.height};
        }
    }
}
