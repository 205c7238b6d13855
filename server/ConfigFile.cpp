// SPDX-License-Identifier: Apache-2.0
#include "server/ConfigFile.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace {

// Merges the configuration file and the command line into one argument list, so that a single
// parser judges both. readConfigFile checks the form of each line and rewrites it as arguments,
// without knowing which options exist. parseServerCommandLine takes "--config" out of the command
// line, puts the file's arguments ahead of the others and hands the whole to parseServerOptions.
// Failures come back as an empty optional with the reason in `error`.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<std::vector<std::string>> readConfigFile(const std::string& path,
                                                       std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the configuration file " + path;
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        // Skipped lines count too, so that the number in a message is the line's place in the
        // file.
        ++number;
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == '#') {
            continue;
        }
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // Only the first "=" divides the line, so a value may contain others. Without one,
        // `equals` is npos and substr takes the whole line as the name.
        const std::size_t equals = text.find('=');
        const std::string_view name = trimmed(text.substr(0, equals));
        const bool wellFormed =
            !name.empty() && !name.starts_with('-') &&
            std::all_of(name.begin(), name.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
            });
        if (!wellFormed) {
            error = where +
                    "expected NAME = VALUE, with the name of an option of the command "
                    "line without its dashes";
            return std::nullopt;
        }
        if (name == "config" || name == "help" || name == "version") {
            error = where + std::string(name) + " is an option of the command line only";
            return std::nullopt;
        }
        arguments.push_back("--" + std::string(name));
        // "name =" adds an empty argument as the value, while "name" alone adds none.
        if (equals != std::string_view::npos) {
            arguments.emplace_back(trimmed(text.substr(equals + 1)));
        }
    }
    // getline ends the loop at the end of the file and on a read error alike; without this test a
    // file read halfway would pass as complete.
    if (file.bad()) {
        error = "cannot read the configuration file " + path;
        return std::nullopt;
    }
    return arguments;
}

std::optional<ServerOptions> parseServerCommandLine(const std::vector<std::string>& arguments,
                                                    std::string& error) {
    std::vector<std::string> fromFile;
    std::vector<std::string> rest;
    std::string configPath;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (arguments[index] != "--config") {
            rest.push_back(arguments[index]);
            continue;
        }
        if (!configPath.empty()) {
            error = "--config may be given once";
            return std::nullopt;
        }
        // Refusing an empty path also lets an empty configPath mean that no "--config" was met.
        if (index + 1 == arguments.size() || arguments[index + 1].empty()) {
            error = "--config needs a file";
            return std::nullopt;
        }
        configPath = arguments[++index];
        std::optional<std::vector<std::string>> read = readConfigFile(configPath, error);
        if (!read) {
            return std::nullopt;
        }
        fromFile = std::move(*read);
    }
    // The file's arguments go first wherever "--config" stood on the command line.
    std::vector<std::string> all = fromFile;
    all.insert(all.end(), rest.begin(), rest.end());
    std::optional<ServerOptions> options = parseServerOptions(all, error);
    if (!options && !configPath.empty()) {
        // Says where the fault is when the file alone shows it.
        std::string fileError;
        // Parses the file's arguments alone: if they give the same message, the fault is the
        // file's and its path is put in front. Faults found by readConfigFile have returned
        // already, with the path in them.
        if (!parseServerOptions(fromFile, fileError) && fileError == error) {
            error = configPath + ": " + error;
        }
    }
    return options;
}
