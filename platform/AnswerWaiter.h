// SPDX-License-Identifier: Apache-2.0
#pragma once
// How the calling thread spends the time until an exchange's answer has been handled.
//
// Without a waiter a blocking exchange (the services' request frame) simply blocks the caller on
// its signal. A user interface installs one that keeps its windows alive meanwhile (they
// repaint, their timers run, a busy sign may show) while the user's input waits until the call
// has returned. The order of the calls stays the caller's: the operation still returns only once
// its answer is handled.

#include <atomic>

class AnswerWaiter {
public:
    virtual ~AnswerWaiter() = default;

    // On the calling thread, before the frame waits on the signal: may return as soon as
    // `answered` reads true (it then stays true), or at once when it cannot help on this thread.
    virtual void waitUntil(const std::atomic<bool>& answered) = 0;

    // On the HTTP session's thread, after `answered` became true and before the frame's signal
    // is released: ends a waitUntil in progress promptly. Safe from any thread.
    virtual void answerArrived() = 0;
};

// The process-wide waiter; nullptr (the default) for the plain blocking wait. Set it on the
// thread that makes the calls, while none is waiting. An exchange uses the waiter that was set
// when it started, up to the moment its signal is released.
void setAnswerWaiter(AnswerWaiter* waiter);
AnswerWaiter* answerWaiter();
