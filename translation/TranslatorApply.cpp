// Writing translations through walks: scene objects, and texts for code.
#include "engine/core/GameObject.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

namespace {
bool IsLive(engine::Component* c) { return c && !c->IsDestroyed(); }

const engine::TypeInfo* TypeOfComponent(engine::Component* c) { return engine::TypeRegistry::TypeOfObject(c); }
}  // namespace

// Overwrites each text the walk reaches with the result of GetString. A place where TryGet yields
// no string is left as it is.
void TranslatorUtils::WriteAll(GSWalk walk) {
    walk.ForEach([](GSContainer& c) {
        std::string s;
        if (c.TryGet(s)) c.SetValue(engine::Value(TranslatorManager::GetString(s)));
    });
}

// Handles one component per configured pair: the first live one, in component order, that is of
// the pair's type. A component that fits two pairs is walked once for each path.
void TranslatorUtils::Translate(engine::GameObject* go) {
    if (!go) return;
    for (const auto& [type, path] : TranslatorManager::Config().FilterWith<engine::Component>()) {
        for (const auto& c : go->Components()) {
            if (!IsLive(c.get())) continue;
            const engine::TypeInfo* actual = TypeOfComponent(c.get());
            if (!actual || !actual->IsA(type)) continue;
            WriteAll(PackObject(c.get(), path));
            // With two components of the same configured type on the object, the second is not
            // translated by this pair.
            break;
        }
    }
}

// Unlike Translate, takes in the children and has no break, so each live component that fits a
// pair is translated.
void TranslatorUtils::TranslateRoot(engine::GameObject* go) {
    if (!go) return;
    auto all = go->GetComponentsInChildren<engine::Component>(true);
    for (const auto& [type, path] : TranslatorManager::Config().FilterWith<engine::Component>()) {
        for (engine::Component* c : all) {
            if (!IsLive(c)) continue;
            const engine::TypeInfo* actual = TypeOfComponent(c);
            if (actual && actual->IsA(type)) WriteAll(PackObject(c, path));
        }
    }
}

// On a miss the listeners hear of the source text and the caller gets it back unchanged.
std::string TranslatorUtils::Translate(const std::string& source) {
    std::string result;
    if (TranslatorManager::TryGetString(source, result)) return result;
    OnTranslateExtFailure().Raise(source);
    return source;
}

// The local static is created on first use, so code that runs during static initialisation can
// already subscribe.
Notification<const std::string&>& TranslatorUtils::OnTranslateExtFailure() {
    static Notification<const std::string&> n;
    return n;
}

}  // namespace ZoZaraderezu
