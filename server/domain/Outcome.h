// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a server operation gives back: its value, or the refusal to answer with.

#include <string>
#include <utility>
#include <variant>

// A refusal: the HTTP status and a short text for the JSON error body.
struct ApiError {
    int status = 500;
    std::string message;
    int retryAfterSeconds = 0;  // sent as Retry-After when not 0
};

template <class T>
class Outcome {
public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(ApiError error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    const T& value() const { return std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    const ApiError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, ApiError> state_;
};

// The result of an operation that succeeds with nothing to tell.
struct Done {};

// The refusals every part of the server gives the same way.
namespace Refusal {
inline ApiError badRequest(std::string message) { return {400, std::move(message)}; }
inline ApiError unauthorized(std::string message) { return {401, std::move(message)}; }
inline ApiError forbidden(std::string message) { return {403, std::move(message)}; }
inline ApiError notFound(std::string message) { return {404, std::move(message)}; }
inline ApiError conflict(std::string message) { return {409, std::move(message)}; }
inline ApiError tooManyAttempts(std::string message, int retryAfterSeconds) {
    return {429, std::move(message), retryAfterSeconds};
}
inline ApiError storageFailure() { return {500, "storage failure"}; }
inline ApiError busy(std::string message, int retryAfterSeconds) {
    return {503, std::move(message), retryAfterSeconds};
}
}  // namespace Refusal
