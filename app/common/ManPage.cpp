/*
 * Turns a CLI11 command tree into a roff manual page. ManPage writes the sections in a fixed order
 * into one string stream, and the helpers append to that stream: WriteOptions for the program's
 * own options, WriteCommand recursively for each visible command, WriteText for prose. Names,
 * descriptions and prose pass through Roff on the way, while the macros around them are written
 * raw.
 */
#include "app/common/ManPage.h"

#include <cstdio>
#include <sstream>

namespace murel {

namespace {

// Text as roff reads it: backslashes and hyphens escaped, and a line that would start with a
// control character ('.' or '\'') kept as text.
std::string Roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

// A purely positional option is shown by its positional name, others by all their names, so
// "-o,--out" taking TEXT becomes "-o, --out TEXT".
std::string OptionSynopsis(const CLI::Option& opt) {
    std::string s = opt.get_positional() && !opt.nonpositional() ? opt.get_name(true) : opt.get_name(false, true);
    // The search resumes two characters on, past the comma and the space just written, so a
    // replaced comma is not found again.
    for (std::size_t comma = s.find(','); comma != std::string::npos; comma = s.find(',', comma + 2))
        s.replace(comma, 1, ", ");
    // Flags have no type name; options show what they take ("INT", "TEXT:{disrupt,restore}").
    if (opt.nonpositional() && !opt.get_type_name().empty()) s += " " + opt.get_type_name();
    return s;
}

bool Hidden(const CLI::Option& opt) { return opt.get_group().empty(); }

void WriteOptions(std::ostringstream& out, const CLI::App& app) {
    for (const CLI::Option* opt : app.get_options()) {
        if (Hidden(*opt)) continue;
        // .TP takes the next line as the entry's tag and what follows as its indented body, so the
        // synopsis has to stay on one line.
        out << ".TP\n.B " << Roff(OptionSynopsis(*opt)) << "\n" << Roff(opt->get_description()) << "\n";
    }
}

// One command and, below it, its own commands, with their full names ("store ls").
void WriteCommand(std::ostringstream& out, const CLI::App& command, const std::string& prefix) {
    const std::string name = prefix.empty() ? command.get_name() : prefix + " " + command.get_name();
    out << ".SS " << Roff(name) << "\n" << Roff(command.get_description()) << "\n";
    // The indented block opens at the first visible option and closes only if it was opened, which
    // keeps .RS and .RE paired.
    bool any = false;
    for (const CLI::Option* opt : command.get_options()) {
        if (Hidden(*opt) || opt->get_name() == "--help") continue;
        if (!any) out << ".RS\n";
        any = true;
        out << ".TP\n.B " << Roff(OptionSynopsis(*opt)) << "\n" << Roff(opt->get_description()) << "\n";
    }
    if (any) out << ".RE\n";
    // Given a filter, CLI11 searches all defined commands; without one it would return only those
    // parsed from the command line.
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); }))
        WriteCommand(out, *sub, name);
}

// The no-fill macros are written only where indentation starts or stops: "a", "  b", "  c", "d"
// gives a, .nf, b, c, .fi, d. An empty line counts as not indented, so it ends a block.
void WriteText(std::ostringstream& out, const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    bool literal = false;
    out << ".PP\n";
    while (std::getline(lines, line)) {
        const bool keep = line.rfind("  ", 0) == 0;
        if (keep && !literal) out << ".nf\n";
        if (!keep && literal) out << ".fi\n";
        literal = keep;
        if (line.empty())
            out << ".PP\n";
        else
            out << Roff(line) << "\n";
    }
    if (literal) out << ".fi\n";
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

std::string ManPage(const CLI::App& app, const ManPageInfo& info) {
    std::ostringstream out;
    out << ".TH " << Upper(Roff(info.name)) << " " << info.section << " \"\" \"" << Roff(info.name) << " "
        << Roff(info.version) << "\" \"" << (info.section == 6 ? "Games" : "User Commands") << "\"\n";
    out << ".SH NAME\n" << Roff(info.name) << " \\- " << Roff(info.summary) << "\n";
    out << ".SH SYNOPSIS\n.B " << Roff(info.name) << "\n[\\fIOPTIONS\\fR] ";
    const auto commands = app.get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); });
    if (!commands.empty())
        out << (app.get_require_subcommand_min() > 0 ? "\\fICOMMAND\\fR" : "[\\fICOMMAND\\fR]")
            << " [\\fICOMMAND OPTIONS\\fR]";
    out << "\n.SH DESCRIPTION\n";
    WriteText(out, app.get_description());
    out << ".SH OPTIONS\n";
    WriteOptions(out, app);
    if (!commands.empty()) {
        out << ".SH COMMANDS\n";
        for (const CLI::App* sub : commands) WriteCommand(out, *sub, "");
    }
    for (const ManSection& section : info.extra) {
        out << ".SH " << Roff(Upper(section.title)) << "\n";
        WriteText(out, section.text);
    }
    return out.str();
}

void AddManPageFlag(CLI::App& app, ManPageInfo info) {
    // The app is kept by pointer and read when the flag is met, so commands added after this call
    // still appear and the app must outlive its parsing.
    CLI::App* owner = &app;
    app.add_flag_callback(
           "--man-page",
           [owner, info] {
               std::fputs(ManPage(*owner, info).c_str(), stdout);
               throw CLI::Success();
           },
           "print this program's manual page (roff)")
        ->group("")
        ->trigger_on_parse();
}

}  // namespace murel
