/*
 * Builds the store command group. Options of each subcommand fill one shared StoreArgs, and the
 * chosen callback then hands a body to RunInVirtualStore, which opens the preference store, runs
 * the body and sets the exit code. Changing commands go through RunStore, which commits; looking
 * commands go through ReadStore, which needs an existing store file and commits nothing. The key
 * command uses neither. An exception thrown in a body comes back here as text through
 * DescribeWithHint.
 */
#include "app/tool/StoreCommands.h"
#include "app/tool/ToolSupport.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "storage/DirectoryWebGL.h"
#include "storage/FileWebGL.h"
#include "storage/InfoWebGL.h"
#include "storage/InnerCore.h"

namespace murel::tool {

namespace {

// One instance serves all subcommands, which works because exactly one of them runs per
// invocation. The initial values are what a command sees when its option is not given.
struct StoreArgs {
    std::string command;  // the store command being run: "cp"
    std::string file;
    // path also carries DIR, SRC or the preference KEY. second is DST and stays empty for commands
    // with one path; EnglishHint relies on that.
    std::string path, second;
    std::string source = "-";
    std::string pattern = "*";
    bool recursive = false, dirs = false, overwrite = false;
};

// Joins the message of an error with those of its causes by recursion, outermost first, as in "A
// ---> B ---> C".
std::string Describe(const std::exception& e) {
    std::string text = e.what();
    if (text.empty()) text = "(error without a message)";
    // The parameter name is added only when it says something new: an error whose whole message is
    // the name does not show it twice.
    if (auto* arg = dynamic_cast<const engine::ArgumentError*>(&e);
        arg && !arg->ParamName().empty() && arg->ParamName() != text)
        text += fmt::format(" (parameter '{}')", arg->ParamName());
    // Rethrowing is how the stored cause gets a type that can be examined. A cause that is not a
    // std::exception has no text to add, so it is dropped and the outer message stands alone.
    if (auto* err = dynamic_cast<const engine::Error*>(&e); err && err->Cause()) {
        try {
            std::rethrow_exception(err->Cause());
        } catch (const std::exception& cause) {
            text += " ---> " + Describe(cause);
        } catch (...) {
        }
    }
    return text;
}

// The store's own messages are the game's (Chinese, kept as they are); a second line says in
// English what went wrong, with the path, and what to do about it. Empty for other messages.
std::string EnglishHint(const StoreArgs& args, const std::string& message) {
    // "Exists already" and "no parent directory" concern the place being written: DST for a
    // command with two paths, PATH for one like put.
    const std::string& target = args.second.empty() ? args.path : args.second;
    // Only cp has --overwrite, so only cp is told about it.
    if (message == "文件已存在")
        return args.command == "cp" ? fmt::format("'{}' exists already; add --overwrite to replace it.", target)
                                    : fmt::format("'{}' exists already.", target);
    if (message == "文件夹不为空")
        return fmt::format("the directory '{}' is not empty; add --recursive to remove it with everything below.",
                           args.path);
    // Messages are compared whole, not searched. The second form has the path directly after the
    // word, so /a/b gives "文件/a/b", while the directory form below has a space on each side of the
    // path. If the store's wording or spacing changes, the hint silently disappears.
    if (message == "文件不存在" || message == "文件" + args.path)
        return fmt::format("there is no file '{}'; 'murel-tool store ls DIR' lists the files of a directory.",
                           args.path);
    if (message == "文件夹不存在" || message == "文件夹 " + args.path + " 不存在")
        return fmt::format("there is no directory '{}'; 'murel-tool store ls --dirs --recursive /idbfs' lists them.",
                           args.path);
    if (message == "路径的文件夹不存在")
        return fmt::format("the directory that would hold '{}' does not exist; make it with 'murel-tool store mkdir'.",
                           target);
    return {};
}

// The hint is looked up from e.what(), not from the described text, because an added parameter
// name or cause would defeat the exact comparison. The hint line brings its own program prefix,
// since the caller prefixes only the start of the text.
std::string DescribeWithHint(const StoreArgs& args, const std::exception& e) {
    std::string text = Describe(e);
    if (std::string hint = EnglishHint(args, e.what()); !hint.empty())
        text += "\nmurel-tool store " + args.command + ": " + hint;
    return text;
}

// One store operation through the real start-up; failures print with their causes.
template <typename Body>
void RunStore(Context& context, const StoreArgs& args, Body body, bool needsTree = true) {
    // Access is left at its default, Write. Once the World has booted, preferences are saved even
    // when the body throws, so a body that fails halfway keeps the changes it had already made.
    RunInVirtualStore(
        context, args.file, "store", body, [&args](const std::exception& e) { return DescribeWithHint(args, e); },
        needsTree);
}

// A store operation that only reads: a missing store file is an error, and nothing is written.
template <typename Body>
void ReadStore(Context& context, const StoreArgs& args, Body body, bool needsTree = true) {
    RunInVirtualStore(
        context, args.file, "store", body, [&args](const std::exception& e) { return DescribeWithHint(args, e); },
        needsTree, StoreAccess::Read);
}

// With JSON the whole sequence becomes one array on a single line, and no paths give []. The
// replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw on such a
// path.
void PrintLines(const LazySequence<std::string>& paths, bool json) {
    if (!json) {
        for (auto& p : paths) std::printf("%s\n", p.c_str());
        return;
    }
    std::printf(
        "%s\n",
        nlohmann::json(paths.ToVector()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

// A file really named "-" has to be given as "./-". Empty input is valid and yields an empty
// vector.
std::vector<std::uint8_t> ReadSource(const std::string& source) {
    if (source == "-") {
        std::string all{std::istreambuf_iterator<char>(std::cin), {}};
        return {all.begin(), all.end()};
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) throw engine::IOError(fmt::format("The file '{}' cannot be read.", source));
    std::string all{std::istreambuf_iterator<char>(in), {}};
    return {all.begin(), all.end()};
}

}  // namespace

// Only registers; the callbacks run later, during parsing. They hold args by shared_ptr because
// this function has returned by then, and context by reference, so context must outlive the parse.
void RegisterStoreCommands(CLI::App& app, Context& context) {
    auto args = std::make_shared<StoreArgs>();
    auto* store = app.add_subcommand("store", "the virtual file store kept in a preference store (exit 1: failure)");
    store->add_option("--prefs", args->file, "the store file (default: MUREL_PREFS, then the user's data folder)");
    store->require_subcommand(1);

    auto command = [&](const char* name, const char* help) {
        CLI::App* c = store->add_subcommand(name, help);
        // The preparse callback fires before the subcommand's own arguments are handled, so the
        // name is set by the time its callback runs. The captured name is a bare pointer, so
        // callers must pass string literals.
        c->preparse_callback([args, name](std::size_t) { args->command = name; });
        return c;
    };
    auto path = [&](CLI::App* c, const char* name = "PATH") { c->add_option(name, args->path, "a path")->required(); };
    auto two = [&](CLI::App* c) {
        c->add_option("SRC", args->path, "the source")->required();
        c->add_option("DST", args->second, "the destination")->required();
    };

    auto* key = command("key", "print the content key of PATH (needs no store)");
    key->add_option("PATH", args->path, "the path, spelt as the game spells it")->required();
    // Runs without RunInVirtualStore, so it has to set the exit code itself.
    key->callback([&context, args] {
        PrintLine(context, InnerCore::ReformatKey(args->path));
        context.exitCode = 0;
    });

    command("tree", "print the text listing of the tree")->callback([&context, args] {
        ReadStore(context, *args, [&] {
            if (context.json)
                std::printf("%s\n", InnerCore::ToJson(InnerCore::Computer()).c_str());
            else
                std::fputs(InnerCore::TestSave().c_str(), stdout);
        });
    });

    auto* ls = command("ls", "list the files (or with --dirs the directories) below DIR, one path per line");
    path(ls, "DIR");
    ls->add_flag("--recursive", args->recursive, "walk every directory below");
    ls->add_option("--pattern", args->pattern, "wildcard pattern of names (* and ?; default *)");
    ls->add_flag("--dirs", args->dirs, "list directories instead of files");
    // Printing is part of the body, so the sequence is walked while the World is still running.
    ls->callback([&context, args] {
        ReadStore(context, *args, [&] {
            auto option = args->recursive ? SearchOption::AllDirectories : SearchOption::TopDirectoryOnly;
            PrintLines(args->dirs ? DirectoryWebGL::EnumerateDirectories(args->path, args->pattern, option)
                                  : DirectoryWebGL::EnumerateFiles(args->path, args->pattern, option),
                       context.json);
        });
    });

    auto* cat = command("cat", "write the bytes of PATH to stdout");
    path(cat);
    cat->callback([&context, args] {
        // RefuseJson has already set the exit code, so returning is enough and the store is never
        // opened.
        if (RefuseJson(context, "store cat", "it writes the file's bytes as they are")) return;
        ReadStore(context, *args, [&] {
            auto bytes = FileWebGL::ReadAllBytes(args->path);
            // Written by length, with no newline added, so zero bytes survive and the output
            // matches the content exactly.
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
            std::fflush(stdout);
        });
    });

    auto* put = command("put", "write PATH from FILE, or from stdin with - (the default)");
    path(put);
    put->add_option("FILE", args->source, "the file to read, - for stdin");
    put->callback([&context, args] {
        // The source is read before WriteAllBytes is entered, so an unreadable FILE fails without
        // touching PATH.
        RunStore(context, *args, [&] { FileWebGL::WriteAllBytes(args->path, ReadSource(args->source)); });
    });

    auto* touch = command("touch", "make the entry of PATH and its directories (no content)");
    path(touch);
    touch->callback([&context, args] {
        RunStore(context, *args, [&] {
            InnerCore::CheckNotEmpty(args->path);
            InnerCore::CreateFile(args->path);
        });
    });

    auto* exists = command("exists", "print true when PATH is a file with content, else false");
    path(exists);
    exists->callback([&context, args] {
        // Both answers exit with 0; a script has to read the printed word, since exit code 1 means
        // the command failed.
        ReadStore(context, *args, [&] { std::printf("%s\n", FileWebGL::Exists(args->path) ? "true" : "false"); });
    });

    auto* isdir = command("isdir", "print true when PATH is a directory, else false");
    path(isdir);
    isdir->callback([&context, args] {
        ReadStore(context, *args, [&] { std::printf("%s\n", DirectoryWebGL::Exists(args->path) ? "true" : "false"); });
    });

    auto* rm = command("rm", "remove the file PATH");
    path(rm);
    rm->callback([&context, args] { RunStore(context, *args, [&] { FileWebGL::Delete(args->path); }); });

    auto* mkdir = command("mkdir", "make PATH and every missing directory above it");
    path(mkdir);
    mkdir->callback(
        [&context, args] { RunStore(context, *args, [&] { DirectoryWebGL::CreateDirectory(args->path); }); });

    auto* rmdir = command("rmdir", "remove the directory PATH (with --recursive, also when not empty)");
    path(rmdir);
    rmdir->add_flag("--recursive", args->recursive, "remove everything below too");
    rmdir->callback(
        [&context, args] { RunStore(context, *args, [&] { DirectoryWebGL::Delete(args->path, args->recursive); }); });

    auto* mvdir = command("mvdir", "move the directory SRC into DST, merging");
    two(mvdir);
    mvdir->callback(
        [&context, args] { RunStore(context, *args, [&] { DirectoryWebGL::Move(args->path, args->second); }); });

    auto* mv = command("mv", "move the file SRC to DST (an existing DST is replaced)");
    two(mv);
    mv->callback([&context, args] { RunStore(context, *args, [&] { FileWebGL::Move(args->path, args->second); }); });

    auto* cp = command("cp", "copy the file SRC to DST");
    two(cp);
    cp->add_flag("--overwrite", args->overwrite, "replace an existing DST");
    cp->callback([&context, args] {
        RunStore(context, *args, [&] { FileWebGL::Copy(args->path, args->second, args->overwrite); });
    });

    auto* raw = command("raw", "print the preference value under KEY exactly as stored");
    raw->add_option("KEY", args->path, "the preference key")->required();
    raw->callback([&context, args] {
        if (RefuseJson(context, "store raw", "it writes the stored value as it is")) return;
        // The final false means the tree is not needed: a raw value can still be inspected when
        // the tree record cannot be read, and the body then runs without a World.
        ReadStore(
            context, *args,
            [&] {
                // Tells a missing key, which is an error, from a key holding an empty string,
                // which prints nothing and succeeds.
                if (!engine::PlayerPrefs::HasKey(args->path))
                    throw engine::Error(fmt::format("There is no key '{}' in the store.", args->path));
                std::string value = engine::PlayerPrefs::GetString(args->path);
                std::fwrite(value.data(), 1, value.size(), stdout);
                std::fflush(stdout);
            },
            false);
    });
}

}  // namespace murel::tool
