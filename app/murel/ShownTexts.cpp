#include "app/murel/ShownTexts.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "menus/Captions.h"
#include "menus/OnscreenSubtitlesManager.h"
#include "translation/TranslatorManager.h"

namespace murel {

bool ShownTexts::ReadsLatin(const std::string& text) {
    bool inTag = false;
    for (char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return true;
    }
    return false;
}

bool ShownTexts::ReadsChinese(const std::string& text) {
    // Every such character takes three bytes in UTF-8, led by 0xE3..0xE9 or 0xEF 0xBC..0xBF.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]);
        if (b0 >= 0xE3 && b0 <= 0xE9) return true;
        if (b0 == 0xEF && b1 >= 0xBC && b1 <= 0xBF) return true;
    }
    return false;
}

namespace {

std::string PathOf(engine::GameObject* go) {
    std::string path = go->Name();
    for (engine::Transform* t = go->transform()->Parent(); t; t = t->Parent())
        path = t->gameObject()->Name() + "/" + path;
    return path;
}

}  // namespace

void ShownTexts::Check(const std::string& scene, const std::string& object, const std::string& text) {
    if (text.empty()) return;
    distinct_.insert(text);
    const bool wrong = english_shown_ ? ReadsChinese(text) : ReadsLatin(text);
    if (!wrong || untranslated_.count(text)) return;
    if (!reported_.insert(object + "\n" + text).second) return;
    english_.push_back({scene, object, text});
}

void ShownTexts::Look(engine::World& world) {
    // Shown: an enabled component on an active object. A label faded out is still counted, as
    // it is on its way in or out of view.
    auto look = [&](auto* c) {
        if (!c->isActiveAndEnabled()) return;
        engine::GameObject* go = c->gameObject();
        Check(go->scene() ? go->scene()->Name() : "", PathOf(go), c->text());
    };
    for (auto* t : world.FindObjectsOfType<engine::Text>()) look(t);
    for (auto* t : world.FindObjectsOfType<engine::RichText>()) look(t);
    for (auto* t : world.FindObjectsOfType<engine::TextMesh>()) {
        engine::GameObject* go = t->gameObject();
        if (go->activeInHierarchy() && !t->text().empty())
            Check(go->scene() ? go->scene()->Name() : "", PathOf(go), t->text());
    }
}

ShownCaptions::ShownCaptions() {
    for (const std::string& caption : captions::All())
        written_[ZoZaraderezu::TranslatorManager::GetString(caption)] = caption;
}

void ShownCaptions::Look(engine::World& world) {
    for (auto* panel : world.FindObjectsOfType<OnscreenSubtitlesManager>()) {
        if (!panel->isActiveAndEnabled() || !panel->isShowingText || !panel->tmpText) continue;
        engine::GameObject* go = panel->gameObject();
        const std::string scene = go->scene() ? go->scene()->Name() : "";
        const std::string& text = panel->tmpText->text();
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            auto it = written_.find(text.substr(start, end - start));
            if (it != written_.end()) {
                std::vector<std::string>& scenes = shown_[it->second];
                if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) scenes.push_back(scene);
            }
            start = end + 1;
        }
    }
}

std::vector<std::string> ShownCaptions::Missing() const {
    // Every story run hears these, whichever ending it goes to: the crows taking off on the
    // forest path, the live wire in the hand, the hatch opening and the steps on it above the
    // equipment room, the monster's scream and its climb in the chase.
    static const std::pair<const char*, const char*> cues[] = {
        {"[Crows take off]", "ForestScene"},       {"[The live wire hums]", "TowerScene"},
        {"[Something creaks open]", "TowerScene"}, {"[Heavy footsteps]", "TowerScene"},
        {"[A scream from below]", "ChaseScene"},   {"[Something climbs after you]", "ChaseScene"},
    };
    std::vector<std::string> missing;
    for (const auto& [caption, scene] : cues) {
        auto it = shown_.find(caption);
        if (it == shown_.end() || std::find(it->second.begin(), it->second.end(), scene) == it->second.end())
            missing.push_back(std::string(caption) + " in " + scene);
    }
    return missing;
}

}  // namespace murel
