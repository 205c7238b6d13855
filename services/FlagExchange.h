// SPDX-License-Identifier: Apache-2.0
#pragma once
// The exchanges whose answer is only a success flag: true exactly on status 200, body unread.

#include "services/RequestFrame.h"
#include "services/Sent.h"

inline bool flagExchange(const FrameRequest& request) {
    return RequestFrame::exchange(request, false, {.succeeded = [](bool& done) { done = true; }});
}

// The same, telling the answer's status (services/Sent.h).
inline Sent sentExchange(const FrameRequest& request) {
    return RequestFrame::exchange(
        request, Sent{},
        {.succeeded = [](Sent& sent) { sent.status = 200; },
         .refused = [](Sent& sent, int status) { sent.status = status; }});
}
