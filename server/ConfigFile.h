// SPDX-License-Identifier: Apache-2.0
#pragma once
// centro-server's configuration file (/etc/centro-server.conf for the service): one option per
// line, named as on the command line without its leading dashes, then "=" and its value, or
// the name alone for an option without a value. Blank lines and lines starting with # are
// skipped; spaces around names and values are dropped. The command line wins over the file.

#include <optional>
#include <string>
#include <vector>

#include "server/ServerOptions.h"

// The file's options as command-line arguments ("--listen", "127.0.0.1:8080", ...), or the
// reason, naming the file and the line, why they cannot be read.
std::optional<std::vector<std::string>> readConfigFile(const std::string& path, std::string& error);

// Reads the command line's options after those of the file its "--config FILE" names, if any:
// the options, or the reason the file or the command line is wrong.
std::optional<ServerOptions> parseServerCommandLine(const std::vector<std::string>& arguments,
                                                    std::string& error);
