#pragma once
// The exchanges whose answer is only a success flag: true exactly on status 200, body unread.

#include "services/RequestFrame.h"

inline bool flagExchange(const FrameRequest& request) {
    return RequestFrame::exchange(request, false, {.succeeded = [](bool& done) { done = true; }});
}
