// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the UI thread does while a backend call waits for its answer: the calls still block the
// screen's code, but the windows stay alive. Every event but the user's input is handled (paints,
// timers, posted events), the user's input is held until the call has returned and then dropped
// (nothing pressed while waiting acts later), and a call that takes longer than indicatorDelay
// shows a busy indicator centred over each window.

#include "platform/AnswerWaiter.h"

#include <QEventLoop>

#include <chrono>

class ScreenWaiter final : public AnswerWaiter {
public:
    static constexpr std::chrono::milliseconds indicatorDelay{300};
    // What is handled while waiting: everything the window system sends but the user's input.
    static constexpr QEventLoop::ProcessEventsFlags whileWaiting =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents;

    // Makes the process's calls wait this way from now on, on the application's thread. Needs a
    // QApplication; the waiter is removed again when the application object goes.
    static void install();

    void waitUntil(const std::atomic<bool>& answered) override;
    void answerArrived() override;

private:
    int depth_ = 0;  // waits in progress on the UI thread (one inside another is possible)
};
