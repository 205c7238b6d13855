// SPDX-License-Identifier: Apache-2.0
#pragma once
// One case for each operation of the operations table: the request it must send, an answer it
// takes as its success, and a call of the operation that checks its result. The request table
// test and the fault matrix run them.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "model/Operations.h"

// The result a case's call must give.
enum class Expected {
    success,  // the result of the good answer
    failure,  // the operation's failure result
    // A 200 answer whose body is not JSON, for an operation that reads the body: the result as
    // it stood when the body was to be read (for most operations the failure result, but the
    // account operations keep the id the caller put in and createClient stays true).
    notJson,
};

struct OperationCase {
    const char* path = "";                 // the path with the case's pieces
    std::optional<const char*> idUsuario;  // the header's value; none when it is not sent
    std::string goodAnswer;                // a 200 body the operation takes as its success
    bool readsBody = false;                // a 200 body that the operation does not read counts
                                           // as success whatever it holds
    // Calls the operation on fresh records and checks that its result is the expected one.
    // Gives the body it expects to have been sent.
    std::function<std::string(Expected expected)> run;
};

// The cases by operation name.
const std::map<std::string_view, OperationCase>& operationCases();

// The case of an operation of the table; nothing when it has none.
const OperationCase* caseOf(const Operation& operation);
