/*
 * Looks up one text in a translation table built from two given files, or checks how well the
 * shipped translation files cover the game's texts. Both commands go through Run, which shows the
 * game's problems on stderr and turns an exception into exit code 1. Lookup builds a scratch
 * resource folder and lets TranslatorManager fill its table from it. Check opens a World on the
 * real resource folder, collects the texts that documents show, and compares keys, translations
 * and shown texts. It streams its findings through Report, whose calls must come in the order of
 * the JSON they write.
 */
#include "app/tool/I18nCommands.h"
#include "app/tool/ToolSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/common/Game.h"
#include "compression/CompressionTypes.h"
#include "compression/LoaderAPIWrapper.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "engine/reflect/Type.h"
#include "engine/ui/UITypes.h"
#include "translation/LanguageFileType.h"
#include "translation/TranslationTypes.h"
#include "translation/TranslatorFile.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

namespace murel::tool {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using ZoZaraderezu::LanguageFileType;
using ZoZaraderezu::TranslatorFile;
using ZoZaraderezu::TranslatorManager;
using ZoZaraderezu::TranslatorUtils;

// Binary mode passes line endings on untouched, so the game's own code decides how to split them.
// The exception ends up in Run as one line on stderr.
std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw engine::IOError(fmt::format("cannot read '{}'", file));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs `body` with problems of the game's code on stderr; any failure is one line and exit 1.
template <typename Body>
void Run(Context& context, Body body) {
    auto sink = std::make_shared<StderrProblemsSink>("i18n");
    engine::Debug::SetTerminalEnabled(false);
    engine::Debug::AddSink(sink);
    try {
        body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel-tool i18n: %s\n", e.what());
        context.exitCode = 1;
    }
    // Reached after a caught failure as well, so the sink does not outlast the command.
    engine::Debug::RemoveSink(sink);
}

// The json flag here exists beside context.json: a --json written after lookup binds to the
// command's own option and does not reach the root, so Lookup has to honour both.
struct LookupArgs {
    std::string keyFile, langFile, text;
    bool json = false;
};

// The game's table from the two files: they are laid out as the game's key file and the file of
// its configured language in a scratch resource folder, and the translator fills its table from
// there as it does at start-up.
void Lookup(Context& context, const LookupArgs& args) {
    // Both files are read before the scratch folder is made, so an unreadable one leaves nothing
    // on disk.
    std::string keys = ReadFile(args.keyFile), values = ReadFile(args.langFile);
    // The process id keeps lookups that run at the same time in separate folders.
    fs::path scratch = fs::temp_directory_path() / fmt::format("murel-i18n-{}", ::getpid());
    // Declared before the World and therefore destroyed after it, on exceptions too: the folder
    // disappears once nothing in the World can read from it. The error_code overload keeps
    // remove_all from throwing inside a destructor.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{scratch};
    engine::WorldSettings settings;
    settings.assetsPath = scratch;
    engine::World world(settings);
    ZoZaraderezu::RegisterTranslationTypes();
    // The given translations are stored under the configured language's file name, whatever
    // language they are in, because that is the name FillTable is expected to read.
    LanguageFileType language = TranslatorManager::Config().Type();
    fs::create_directories(scratch / "Resources");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before FillTable looks for it. The same goes for the next one.
    std::ofstream(scratch / "Resources" / (TranslatorUtils::GetLanguageFilePath(LanguageFileType::Key) + ".txt"),
                  std::ios::binary)
        << keys;
    std::ofstream(scratch / "Resources" / (TranslatorUtils::GetLanguageFilePath(language) + ".txt"), std::ios::binary)
        << values;
    // The table is reached through static calls and may outlive this World. Clearing it before the
    // fill keeps foreign entries out of the answer, and clearing it afterwards leaves none behind.
    TranslatorManager::TranDictionary().clear();
    TranslatorManager::FillTable();
    std::string result;
    bool found = TranslatorManager::TryGetString(args.text, result);
    TranslatorManager::TranDictionary().clear();
    // A text without translation is not a failure: found becomes false and the exit code stays as
    // it was.
    if (args.json || context.json)
        std::printf("%s\n", ordered_json({{"text", result}, {"found", found}})
                                .dump(-1, ' ', false, ordered_json::error_handler_t::replace)
                                .c_str());
    else
        std::printf("%s\n", result.c_str());
}

// The lines of a shipped translation file as the game reads them; nullopt when it is missing.
// The text asset is let go at once: only the lines are kept.
std::optional<std::vector<std::string>> ShippedLines(LanguageFileType type) {
    // A missing file gives nullopt, while a file without lines gives an empty list. Check tells
    // the two apart: the first is reported as a missing language, the second as one whose keys
    // lack translations.
    auto* asset = engine::Resources::Load<engine::TextAsset>(TranslatorUtils::GetLanguageFilePath(type));
    if (!asset) return std::nullopt;
    std::vector<std::string> lines = TranslatorFile::FromString(asset->text()).Lines();
    engine::Resources::UnloadAsset(asset);
    return lines;
}

// Gives a quoted and escaped JSON string, ready to paste into the JSON that Report writes by hand.
// Invalid UTF-8 is replaced, so a damaged line can be reported without an exception.
std::string JsonText(const std::string& text) {
    return ordered_json(text).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Writes the report as it is found, in JSON or as lines, so its size never sits in memory: a key
// file of millions of lines costs the lines themselves and a few bytes per line more.
class Report {
public:
    explicit Report(bool json) : json_(json) {}
    // Opens the JSON object that Finish closes. As it already holds two members, List and
    // Languages can start with a comma unconditionally.
    void Begin(const fs::path& assets, std::size_t keys) {
        if (json_)
            std::printf("{\"assets\":%s,\"keys\":%zu", JsonText(assets.string()).c_str(), keys);
        else
            std::printf("%zu keys in %s\n", keys, TranslatorUtils::GetLanguageFilePath(LanguageFileType::Key).c_str());
    }
    // A list of items under `name` (JSON) follows; `Item` adds to it, `End` closes it.
    void List(const char* name) {
        if (json_) std::printf(",\"%s\":[", name);
        // Lists do not nest, so one flag is enough for the commas of whichever list is open.
        first_ = true;
    }
    void Languages() {
        if (json_) std::printf(",\"languages\":{");
        firstLanguage_ = true;
    }
    // Leaves the language's JSON object open so that lists can follow inside it, until EndLanguage
    // closes it. The two counts appear in the text form alone; in JSON the lengths of the lists
    // tell the same.
    void Language(const std::string& path, std::optional<std::size_t> entries, std::size_t untranslated,
                  std::size_t unkeyed) {
        if (json_) {
            std::printf("%s%s:{", firstLanguage_ ? "" : ",", JsonText(path).c_str());
            if (!entries)
                std::printf("\"missing\":true");
            else
                std::printf("\"entries\":%zu", *entries);
        } else if (!entries) {
            std::printf("%s: missing: the resource folder has no such file\n", path.c_str());
        } else {
            std::printf("%s: %zu entries, %zu keys without translation, %zu translations without key\n", path.c_str(),
                        *entries, untranslated, unkeyed);
        }
        firstLanguage_ = false;
    }
    void EndLanguage() {
        if (json_) std::printf("}");
    }
    void EndLanguages() {
        if (json_) std::printf("}");
    }
    void Duplicate(const std::string& key, const std::vector<std::size_t>& entries) {
        std::string list;
        for (std::size_t e : entries) list += (list.empty() ? "" : ",") + std::to_string(e);
        // Doubled braces are literal ones for fmt. The key comes in already quoted by JsonText,
        // and the entries as numbers such as 1,3.
        if (json_)
            Item(fmt::format("{{\"key\":{},\"entries\":[{}]}}", JsonText(key), list));
        else
            std::printf("duplicate key '%s' (entries [%s])\n", key.c_str(), list.c_str());
    }
    void Untranslated(std::size_t entry, const std::string& key) {
        if (json_)
            Item(fmt::format("{{\"entry\":{},\"key\":{}}}", entry, JsonText(key)));
        else
            std::printf("  no translation: entry %zu '%s'\n", entry, key.c_str());
    }
    void Unkeyed(std::size_t entry, const std::string& text) {
        if (json_)
            Item(fmt::format("{{\"entry\":{},\"text\":{}}}", entry, JsonText(text)));
        else
            std::printf("  no key: entry %zu '%s'\n", entry, text.c_str());
    }
    void ShownWithoutKey(const std::string& file, const std::string& text) {
        if (json_)
            Item(fmt::format("{{\"file\":{},\"text\":{}}}", JsonText(file), JsonText(text)));
        else
            std::printf("shown without key: %s: '%s'\n", file.c_str(), text.c_str());
    }
    void End() {
        if (json_) std::printf("]");
    }
    void Finish(bool complete) {
        if (json_)
            std::printf(",\"complete\":%s}\n", complete ? "true" : "false");
        else
            std::printf("%s\n", complete ? "complete" : "incomplete");
    }

private:
    // For the JSON form only; the text branches print their lines themselves.
    void Item(const std::string& json) {
        std::printf("%s%s", first_ ? "" : ",", json.c_str());
        first_ = false;
    }
    bool json_;
    bool first_ = true;
    bool firstLanguage_ = true;
};

// Texts that scene and template documents show: the text of labels and rich texts, the
// option texts of rich drop-down lists (the members the translator translates), and the names
// of usable things, which the aim dot translates when it shows them.
void ShownTexts(const ordered_json& node, const std::string& file,
                std::vector<std::pair<std::string, std::string>>& out) {
    // Looked up once, on the first call, and kept, so the UI types must be registered before that.
    // A type that is not found stays null and its check is skipped.
    static const engine::TypeInfo* text = engine::TypeRegistry::Find("engine.Text");
    static const engine::TypeInfo* rich = engine::TypeRegistry::Find("engine.RichText");
    static const engine::TypeInfo* dropdown = engine::TypeRegistry::Find("engine.RichDropdown");
    if (node.is_array()) {
        for (const auto& item : node) ShownTexts(item, file, out);
        return;
    }
    if (!node.is_object()) return;
    if (node.contains("type") && node["type"].is_string() && node.contains("fields") && node["fields"].is_object()) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(node["type"].get<std::string>());
        const ordered_json& fields = node["fields"];
        // IsA lets derived label types count too, whereas InteractableObject below is matched by
        // its exact name and needs no registered type.
        if (type && ((text && type->IsA(text)) || (rich && type->IsA(rich))) && fields.contains("text") &&
            fields["text"].is_string())
            out.emplace_back(file, fields["text"].get<std::string>());
        if (node["type"] == "InteractableObject" && fields.contains("displayName") && fields["displayName"].is_string())
            out.emplace_back(file, fields["displayName"].get<std::string>());
        if (type && dropdown && type->IsA(dropdown) && fields.contains("m_Options")) {
            // The options sit two levels deep, a list object inside the field:
            // m_Options.m_Options[i].m_Text. Each level is tested, so a document of another shape
            // adds nothing instead of throwing.
            const ordered_json& outer = fields["m_Options"];
            if (outer.is_object() && outer.contains("m_Options") && outer["m_Options"].is_array())
                for (const auto& option : outer["m_Options"])
                    if (option.is_object() && option.contains("m_Text") && option["m_Text"].is_string())
                        out.emplace_back(file, option["m_Text"].get<std::string>());
        }
    }
    // Goes through all members, not just fields, so objects nested at any depth are found. The
    // same text may be added repeatedly; Check removes the repeats.
    for (const auto& [key, value] : node.items()) ShownTexts(value, file, out);
}

void Check(Context& context, const std::string& assetsOption) {
    // Without --assets the search starts from the running program's own path, which Linux offers
    // as /proc/self/exe.
    fs::path assets =
        assetsOption.empty() ? murel::FindAssets(fs::read_symlink("/proc/self/exe")) : fs::path(assetsOption);
    if (!fs::is_directory(assets)) throw engine::IOError(fmt::format("'{}' is not a folder", assets.string()));
    engine::WorldSettings settings;
    settings.assetsPath = assets;
    engine::World world(settings);
    engine::RegisterUITypes();
    ZoZaraderezu::RegisterTranslationTypes();
    RegisterCompressionTypes();
    Fix::AssetCompressor::LoaderAPIWrapper::Init();

    std::optional<std::vector<std::string>> keys = ShippedLines(LanguageFileType::Key);
    // Without keys there is nothing to compare with, so this is an error without a report, unlike
    // the gaps found later.
    if (!keys || keys->empty())
        throw engine::Error(fmt::format("{} holds no {} (the build packs it from assets/Source)",
                                        (assets / "Resources").string(),
                                        TranslatorUtils::GetLanguageFilePath(LanguageFileType::Key)));
    // The shown texts first: a document that is not JSON stops the check before any report.
    std::vector<std::pair<std::string, std::string>> shown;
    std::vector<fs::path> documents;
    for (const char* folder : {"Scenes", "Resources"}) {
        std::error_code ec;
        if (!fs::is_directory(assets / folder, ec)) continue;
        for (const auto& e : fs::recursive_directory_iterator(assets / folder)) {
            std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".scene" || ext == ".prefab")) documents.push_back(e.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the report the same from run to run.
    std::sort(documents.begin(), documents.end());
    for (const fs::path& doc : documents) {
        std::string rel = fs::relative(doc, assets).generic_string();
        // With exceptions turned off, parse returns a discarded value for bad input, which lets
        // the message name the document by its relative path.
        ordered_json parsed = ordered_json::parse(ReadFile(doc.string()), nullptr, false);
        if (parsed.is_discarded()) throw engine::Error(fmt::format("{} is not JSON", rel));
        ShownTexts(parsed, rel, shown);
    }
    // From here on output is written piece by piece, so a JSON report is whole only once Finish
    // has run.
    Report report(context.json);
    report.Begin(assets, keys->size());
    bool problems = false;

    // The entries in key order (ties by entry): equal keys sit together, and a key is found by
    // binary search, at four bytes per entry.
    std::vector<std::uint32_t> byKey(keys->size());
    for (std::size_t i = 0; i < byKey.size(); ++i) byKey[i] = static_cast<std::uint32_t>(i);
    // Stability keeps equal keys in file order, so the first place of a run holds its earliest
    // entry. Keys b, a, b give byKey 1, 0, 2.
    std::stable_sort(byKey.begin(), byKey.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return (*keys)[a] < (*keys)[b]; });
    // Repeated keys, in the order of their first entries.
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // first place in byKey, length
    for (std::size_t i = 0; i < byKey.size();) {
        std::size_t j = i + 1;
        while (j < byKey.size() && (*keys)[byKey[j]] == (*keys)[byKey[i]]) ++j;
        // For keys b, a, b the run is place 1 with length 2, reported as key b with entries 1 and
        // 3.
        if (j - i > 1) runs.emplace_back(i, j - i);
        i = j;
    }
    std::sort(runs.begin(), runs.end(), [&](const auto& a, const auto& b) { return byKey[a.first] < byKey[b.first]; });
    report.List("duplicateKeys");
    for (const auto& [at, length] : runs) {
        std::vector<std::size_t> entries;
        // Places count from 0, reported entries from 1.
        for (std::size_t k = at; k < at + length; ++k) entries.push_back(byKey[k] + 1);
        report.Duplicate((*keys)[byKey[at]], entries);
    }
    report.End();
    problems |= !runs.empty();

    report.Languages();
    // Walks the enum itself, so a language added there is checked without a change here. Key holds
    // the sources, not translations.
    for (const auto& entry : engine::TypeOf<LanguageFileType>()->EnumEntries()) {
        auto type = static_cast<LanguageFileType>(entry.value);
        if (type == LanguageFileType::Key || type == LanguageFileType::Assets) continue;
        std::string path = TranslatorUtils::GetLanguageFilePath(type);
        std::optional<std::vector<std::string>> values = ShippedLines(type);
        if (!values) {
            // A language the game offers without its file: every key of it is missing.
            report.Language(path, std::nullopt, 0, 0);
            report.EndLanguage();
            problems = true;
            continue;
        }
        // Line i of a language file belongs to key i. A file that ends early leaves its remaining
        // keys untranslated, and so does a line of nothing but white space.
        auto untranslated = [&](std::size_t i) {
            return i >= values->size() || ZoZaraderezu::IsNullOrWhiteSpace((*values)[i]);
        };
        std::size_t missing = 0;
        // Counted in a pass of its own, because the heading with the totals comes before the
        // lists. With 5 keys and 3 lines of which one is blank, missing is 1 + 2 = 3 and surplus
        // 0.
        for (std::size_t i = 0; i < keys->size(); ++i) missing += untranslated(i);
        // Compared before subtracting, since the sizes are unsigned and a shorter file would wrap
        // round to a huge number.
        std::size_t surplus = values->size() > keys->size() ? values->size() - keys->size() : 0;
        problems |= missing > 0 || surplus > 0;
        report.Language(path, values->size(), missing, surplus);
        report.List("withoutTranslation");
        for (std::size_t i = 0; i < keys->size(); ++i)
            if (untranslated(i)) report.Untranslated(i + 1, (*keys)[i]);
        report.End();
        report.List("withoutKey");
        // Does not run when the file is no longer than the keys. With 5 keys and 7 lines it
        // reports entries 6 and 7.
        for (std::size_t i = keys->size(); i < values->size(); ++i) report.Unkeyed(i + 1, (*values)[i]);
        report.End();
        report.EndLanguage();
    }
    report.EndLanguages();

    auto hasKey = [&](const std::string& text) {
        // The search must compare just as the sort of byKey did, or it could miss keys that are
        // there. lower_bound gives the first key not less than the text, so equality still has to
        // be tested, after ruling out the end.
        auto it = std::lower_bound(byKey.begin(), byKey.end(), text,
                                   [&](std::uint32_t e, const std::string& t) { return (*keys)[e] < t; });
        return it != byKey.end() && (*keys)[*it] == text;
    };
    report.List("shownWithoutKey");
    // File and text together form the entry, so a text repeated within one document is reported
    // once, but again for another document.
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& [file, raw] : shown) {
        // Numbers and signs ("?", "3/4") read the same in every language: only texts with a
        // letter (any byte of a non-ASCII character counts as one) need a key.
        bool letters = std::any_of(raw.begin(), raw.end(), [](char c) {
            // isalpha is undefined for negative values, which a plain char may hold, hence the
            // casts.
            return std::isalpha(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80);
        });
        if (!letters) continue;
        std::string trimmed = TranslatorUtils::TrimSpace(raw);
        // hasKey is asked first, so only texts without a key are put into seen.
        if (hasKey(trimmed) || !seen.insert({file, trimmed}).second) continue;
        report.ShownWithoutKey(file, trimmed);
        problems = true;
    }
    report.End();
    report.Finish(!problems);
    // Repeated keys, gaps in a language and shown texts without a key all lead to exit code 1, the
    // same code Run sets for an exception; a finished report tells the two apart.
    context.exitCode = problems ? 1 : 0;
}

}  // namespace

void RegisterI18nCommands(CLI::App& app, Context& context) {
    auto* i18n = AddCommandGroup(app, "i18n", "the game's translation files");
    // AddCommand hands back the command and the argument object that the options below write into
    // and the handler later receives.
    auto [lookupCommand, lookup] = AddCommand<LookupArgs>(
        *i18n, context, "lookup",
        "the translation of TEXT through the game's table built from a key file and a language file "
        "(TEXT itself when it has none)",
        [](Context& c, const LookupArgs& args) { Run(c, [&] { Lookup(c, args); }); });
    lookupCommand->add_option("--key-file", lookup->keyFile, "the source texts, one per line")->required();
    lookupCommand->add_option("--lang-file", lookup->langFile, "the translations, line by line parallel to the keys")
        ->required();
    lookupCommand->add_flag("--json", lookup->json, "print {\"text\": ..., \"found\": true|false}");
    lookupCommand->add_option("TEXT", lookup->text, "the text to translate (after --)")->required();

    // The argument is a plain string that stays empty without --assets, which Check takes as the
    // sign to search for the folder.
    auto [check, assets] = AddCommand<std::string>(
        *i18n, context, "check",
        "the coverage of the shipped translation files: keys without translation, translations without "
        "key, repeated keys, texts shown by scenes and templates without a key (exit 1 when anything is "
        "missing)",
        [](Context& c, const std::string& folder) { Run(c, [&] { Check(c, folder); }); });
    check->add_option("--assets", *assets,
                      "the resource folder as built (default: MUREL_ASSETS, else the assets folder beside or above "
                      "the program)");
}

}  // namespace murel::tool
