// SPDX-License-Identifier: Apache-2.0
#pragma once
// A private D-Bus session bus (dbus-daemon --session), so that the programs started find a bus as
// on a desktop instead of launching one of their own through the X server.

#include <sys/types.h>

#include <string>

class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // The value for DBUS_SESSION_BUS_ADDRESS, empty when the bus did not start.
    const std::string& address() const { return address_; }

private:
    pid_t daemon_ = -1;
    std::string address_;
};
