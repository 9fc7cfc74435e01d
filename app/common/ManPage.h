#pragma once
// Manual pages written from a program's command-line definitions, so a page lists exactly the
// commands and options the program accepts. Both programs print theirs with the hidden
// --man-page flag; the build installs what they print.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace murel {

struct ManSection {
    std::string title;  // "EXIT STATUS"
    std::string text;   // paragraphs separated by blank lines; lines starting "  " are kept as they are
};

struct ManPageInfo {
    std::string name;               // "murel-tool"
    int section = 1;                // 1 user commands, 6 games
    std::string summary;            // one line for NAME
    std::string version;            // "0.1.0"
    std::vector<ManSection> extra;  // after COMMANDS, in this order
};

// The page in roff (man macros). Hidden options and commands (empty group) are left out.
std::string ManPage(const CLI::App& app, const ManPageInfo& info);

// Adds the hidden --man-page flag: it prints ManPage(app, info) to stdout and ends the parse
// successfully, like --help.
void AddManPageFlag(CLI::App& app, ManPageInfo info);

}  // namespace murel
