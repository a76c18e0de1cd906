#pragma once

#include <string>
#include <vector>

// Checks the game's data pack against the content rules the game code relies on.
//
// Errors are rule violations that break the game (a draw that can only fail, a sound or text
// the code asks for and the tables lack). Warnings are files named by the tables that do not
// exist yet.
struct TableLintReport {
    std::vector<std::string> vecErrors;
    std::vector<std::string> vecWarnings;
};

// Loads every table from the resource root's "Data" folder with the game's own managers and
// checks them. The engine's resource root and search paths are restored afterwards; the table
// managers are released, so a later GetInstance() loads the tables afresh.
TableLintReport LintTables(const std::string& szResourceRoot);
