// SPDX-License-Identifier: Apache-2.0
#include "server/DatabaseCommands.h"

#include <iostream>
#include <optional>

#include "server/ConfigFile.h"
#include "server/ServerOptions.h"
#include "server/storage/SqliteBackup.h"

namespace {

// Carries out the backup and restore commands, from their arguments to the exit status.
// runDatabaseCommand picks the file option that fits the command, readCommand turns the arguments
// into a database and a file, and backUpSqlite or restoreSqlite does the copying. Wrong arguments
// are found before either database function is called. The reason for a failure travels up in
// `error` and is printed in one place per kind of failure.
struct DatabaseCommand {
    std::string database;
    std::string file;  // the backup's target, or the copy a restore reads
};

// Reads "--database PATH" (or the database of "--config FILE", else the server's default) and
// the command's own file option.
std::optional<DatabaseCommand> readCommand(const std::vector<std::string>& arguments,
                                           const std::string& fileOption, std::string& error) {
    DatabaseCommand command;
    std::vector<std::string> databaseOptions;
    // Starts at 1 because arguments[0] is the command's own name.
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument != fileOption && argument != "--database" && argument != "--config") {
            error = "unknown option " + argument;
            return std::nullopt;
        }
        if (index + 1 == arguments.size() || arguments[index + 1].empty()) {
            error = argument + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++index];
        // The file option given twice keeps the last value; the database options are gathered in
        // their order for the server's parser.
        if (argument == fileOption) {
            command.file = value;
        } else {
            databaseOptions.insert(databaseOptions.end(), {argument, value});
        }
    }
    if (command.file.empty()) {
        error = arguments.front() + " needs " + fileOption + " FILE";
        return std::nullopt;
    }
    // The parser the server itself uses, so "--config" and the default lead to the same database
    // here as there. It reads the whole configuration file, so a fault in an unrelated option
    // stops the command too.
    const std::optional<ServerOptions> options = parseServerCommandLine(databaseOptions, error);
    if (!options) {
        return std::nullopt;
    }
    command.database = options->database;
    // Tested on the parsed result, so that a PostgreSQL address from the configuration file is
    // refused as well as one given directly.
    if (command.database.starts_with("postgresql://") ||
        command.database.starts_with("postgres://")) {
        error = arguments.front() +
                " works on SQLite databases; a PostgreSQL database is backed up with pg_dump and "
                "restored with pg_restore";
        return std::nullopt;
    }
    return command;
}

}  // namespace

bool isDatabaseCommand(std::string_view firstArgument) {
    return firstArgument == "backup" || firstArgument == "restore";
}

int runDatabaseCommand(const std::vector<std::string>& arguments) {
    // Needs at least one argument, and takes any name but "backup" for a restore, so callers ask
    // isDatabaseCommand first.
    const bool backup = arguments.front() == "backup";
    std::string error;
    const std::optional<DatabaseCommand> command =
        readCommand(arguments, backup ? "--to" : "--from", error);
    if (!command) {
        std::cerr << "centro-server: " << error << "\n\n" << usageText();
        return 2;
    }
    if (backup) {
        if (!backUpSqlite(command->database, command->file, error)) {
            std::cerr << "centro-server: backup failed: " << error << '\n';
            return 1;
        }
        std::cout << "backed up " << command->database << " to " << command->file << '\n';
        return 0;
    }
    // Source before target, as in the backup: here the copy comes first and the database second.
    const RestoreResult result = restoreSqlite(command->file, command->database, error);
    if (result != RestoreResult::restored) {
        std::cerr << "centro-server: restore "
                  << (result == RestoreResult::heldByServer ? "refused: " : "failed: ") << error
                  << '\n';
        return 1;
    }
    std::cout << "restored " << command->database << " from " << command->file << '\n';
    return 0;
}
