// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a read brings back: the value read from a 200 answer of the expected form, or nothing,
// with the answer's HTTP status (a 200 whose body did not fit keeps 200; no answer at all is 0).
// A screen thereby tells a list that loaded empty from one that could not be loaded, and "the
// backend has none" (404) from a failure:
//
//   Loaded<std::vector<ClientRef>> clients = ClientsService::getClientsCenter(centre, user);
//   if (!clients) ... the alert; the list shows nothing
//   else if (clients->empty()) ... "Todavía no hay abonados"

#include <optional>
#include <utility>

template <class T>
class Loaded {
public:
    Loaded(T value) : value_(std::move(value)), status_(200) {}
    // Nothing was read; status as above.
    static Loaded failed(int status) {
        Loaded result;
        result.status_ = status;
        return result;
    }

    bool has_value() const { return value_.has_value(); }
    explicit operator bool() const { return has_value(); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return *std::move(value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    int status() const { return status_; }
    // The backend answered that there is none (404).
    bool notFound() const { return !value_ && status_ == 404; }

private:
    Loaded() = default;
    std::optional<T> value_;
    int status_ = 0;
};
