// SPDX-License-Identifier: Apache-2.0
#pragma once
// centro-server's commands besides serving: "backup" and "restore" of an SQLite database.

#include <string>
#include <string_view>
#include <vector>

// True when the first argument names one of these commands.
bool isDatabaseCommand(std::string_view firstArgument);

// Runs the command that arguments[0] names with the arguments after it; the exit status (0 done,
// 1 failed or refused, 2 wrong command line). Messages go to standard output and error.
int runDatabaseCommand(const std::vector<std::string>& arguments);
