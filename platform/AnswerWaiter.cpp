// SPDX-License-Identifier: Apache-2.0
#include "platform/AnswerWaiter.h"

namespace {
// Holds the installed waiter without owning it; the release store pairs with the acquire load, so
// a reader sees what was written before installation.
std::atomic<AnswerWaiter*> installed{nullptr};
}  // namespace

void setAnswerWaiter(AnswerWaiter* waiter) { installed.store(waiter, std::memory_order_release); }

AnswerWaiter* answerWaiter() { return installed.load(std::memory_order_acquire); }
