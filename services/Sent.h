// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the backend answered to a write whose caller acts on more than success: success is status
// 200; otherwise the status, 0 when no answer came.
struct Sent {
    int status = 0;
    explicit operator bool() const { return status == 200; }
};
