#include "app/murel/ShownTexts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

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

}  // namespace murel
