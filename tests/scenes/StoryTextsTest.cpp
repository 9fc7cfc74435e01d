#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"
#include "translation/TranslatorFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const StoryScenes[] = {"IntroScene", "ForestScene", "TowerScene",
                                   "ChaseScene", "LeverScene",  "DisruptEndingScene"};
const char* const TextTypes[] = {"Text", "engine.Text", "RichTextUI", "engine.RichTextUI"};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The translation files as the translator edits them, in the sources the build packs.
std::vector<std::string> LinesOf(const std::string& resource) {
    const char* source = std::getenv("MUREL_SOURCE_DIR");
    fs::path file = fs::path(source ? source : ".") / "assets" / "Source" / (resource + ".txt");
    EXPECT_TRUE(fs::exists(file)) << file;
    return ZoZaraderezu::TranslatorFile::FromString(Read(file)).Lines();
}

// A shown text worth translating: it holds a letter (numbers and signs read the same everywhere).
bool HasLetters(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80); });
}

struct ShownText {
    std::string where, text;
    bool marked;  // translated when created: a scene object with a TranslateMark
    bool inTemplate;
};

// Collects the texts of labels in a scene or template document, following the templates it
// places. Texts of templates count as marked when `templatesTranslated` (they are translated at
// start-up from the translation asset list) or when their object carries a mark.
class TextCollector {
public:
    explicit TextCollector(std::set<std::string> translatedTemplates)
        : translatedTemplates_(std::move(translatedTemplates)) {}

    void Document(const std::string& name, const json& doc, bool isTemplate) {
        if (!doc.contains("objects")) return;
        int i = 0;
        for (const auto& o : doc["objects"])
            Object(name + ":" + std::to_string(i++), o, isTemplate, isTemplate && translatedTemplates_.count(name));
    }
    void Template(const std::string& path) {
        std::string key = path;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!visited_.insert(key).second) return;
        fs::path file = fs::path(murel::test::AssetsDir()) / "Resources" / (path + ".prefab");
        ASSERT_TRUE(fs::exists(file)) << "template " << path << " is missing";
        Document(path, json::parse(Read(file)), true);
    }
    std::vector<ShownText> texts;

private:
    void Object(const std::string& where, const json& o, bool inTemplate, bool translated) {
        std::string here = where + "/" + o.value("name", std::string("?"));
        if (o.contains("template")) Template(o["template"].get<std::string>());
        bool marked = translated;
        if (o.contains("components"))
            for (const auto& c : o["components"])
                if (c.value("type", "") == "TranslateMark" || c.value("type", "") == "ZoZaraderezu.TranslateMark")
                    marked = true;
        if (o.contains("components"))
            for (const auto& c : o["components"]) {
                std::string type = c.value("type", "");
                if (std::find(std::begin(TextTypes), std::end(TextTypes), type) == std::end(TextTypes)) continue;
                if (!c.contains("fields") || !c["fields"].contains("text") || !c["fields"]["text"].is_string())
                    continue;
                std::string text = c["fields"]["text"].get<std::string>();
                if (HasLetters(text)) texts.push_back({here, text, marked, inTemplate});
            }
        if (o.contains("children"))
            for (const auto& child : o["children"]) Object(here, child, inTemplate, translated);
    }
    std::set<std::string> translatedTemplates_;
    std::set<std::string> visited_;
};

}  // namespace

TEST(StoryTexts, EveryKeyHasOneTranslationInEachLanguage) {
    auto keys = LinesOf("Translation_Key");
    auto chinese = LinesOf("Translation_Chinese");
    auto english = LinesOf("Translation_English");
    ASSERT_FALSE(keys.empty());
    // Line i of a language file translates line i of the key file, so the files pair up whole.
    EXPECT_EQ(chinese.size(), keys.size()) << "the Chinese file and the key file differ in length";
    EXPECT_EQ(english.size(), keys.size()) << "the English file and the key file differ in length";
    std::set<std::string> seen;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(seen.insert(keys[i]).second) << "key listed twice: " << keys[i];
        if (i < chinese.size()) EXPECT_FALSE(chinese[i].empty()) << "no Chinese text for " << keys[i];
        if (i < english.size()) EXPECT_FALSE(english[i].empty()) << "no English text for " << keys[i];
    }
}

TEST(StoryTexts, EveryShownTextOfTheStoryIsMarkedAndTranslated) {
    auto keys = LinesOf("Translation_Key");
    auto chinese = LinesOf("Translation_Chinese");
    std::map<std::string, std::string> table;
    for (std::size_t i = 0; i < keys.size() && i < chinese.size(); ++i) table.emplace(keys[i], chinese[i]);

    std::set<std::string> translatedTemplates;
    fs::path assetList = fs::path(murel::test::AssetsDir()) / "Resources" / "Translation_Assets.asset";
    if (fs::exists(assetList)) {
        json doc = json::parse(Read(assetList));
        for (const auto& item : doc["fields"]["items"])
            if (item.contains("asset")) translatedTemplates.insert(item["asset"].get<std::string>());
    }
    TextCollector collector(translatedTemplates);
    for (const char* scene : StoryScenes) {
        fs::path file = fs::path(murel::test::AssetsDir()) / "Scenes" / (std::string(scene) + ".scene");
        collector.Document(scene, json::parse(Read(file)), false);
    }
    ASSERT_FALSE(collector.texts.empty());
    for (const auto& shown : collector.texts) {
        // Templates are translated from the translation asset list or by marks of their own,
        // which their owners add; a story scene's own labels must carry a mark.
        if (!shown.inTemplate)
            EXPECT_TRUE(shown.marked) << shown.where << " shows \"" << shown.text << "\" but is never translated";
        auto found = table.find(shown.text);
        EXPECT_TRUE(found != table.end()) << shown.where << " shows \"" << shown.text << "\", which has no key";
    }
}
