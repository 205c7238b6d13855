// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a server operation gives back: its value, or why it was refused. Each layer says why in
// the words of the domain; the HTTP layer alone turns a refusal into its answer.

#include <string>
#include <utility>
#include <variant>

// Why an operation did not do what it was asked, with a short text saying so.
struct Refusal {
    enum class Kind {
        invalid,          // the request breaks a rule on its values
        unauthenticated,  // no valid session, or a wrong e-mail address or password
        forbidden,        // the acting user may not do that
        notFound,         // no such resource, or another manager's
        conflict,         // it clashes with what is stored (the message says with what)
        tooManyAttempts,  // the address is locked for a while after failed sign-ins
        storageFailure,   // the engine failed; nothing was changed
        busy,             // too much work at once; nothing was done
    };

    Kind kind = Kind::storageFailure;
    std::string message;
    int retryAfterSeconds = 0;  // when to try again, if not 0

    static Refusal invalid(std::string message) { return {Kind::invalid, std::move(message)}; }
    static Refusal unauthenticated(std::string message) {
        return {Kind::unauthenticated, std::move(message)};
    }
    static Refusal forbidden(std::string message) { return {Kind::forbidden, std::move(message)}; }
    static Refusal notFound(std::string message) { return {Kind::notFound, std::move(message)}; }
    static Refusal conflict(std::string message) { return {Kind::conflict, std::move(message)}; }
    static Refusal tooManyAttempts(std::string message, int retryAfterSeconds) {
        return {Kind::tooManyAttempts, std::move(message), retryAfterSeconds};
    }
    static Refusal storageFailure() { return {Kind::storageFailure, "storage failure"}; }
    static Refusal busy(std::string message, int retryAfterSeconds) {
        return {Kind::busy, std::move(message), retryAfterSeconds};
    }
};

template <class T>
class Outcome {
public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(Refusal refusal) : state_(std::move(refusal)) {}

    bool ok() const { return state_.index() == 0; }
    const T& value() const { return std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    const Refusal& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Refusal> state_;
};

// The result of an operation that succeeds with nothing to tell.
struct Done {};
