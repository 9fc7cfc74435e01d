#include "tests/translation/TranslationFixture.h"

#include "engine/reflect/Registration.h"
#include "translation/TranslationTypes.h"

namespace translationtest {

using namespace engine;

namespace {
struct Statics {};
// A static text of the game, translated at start-up; its path crosses a structure.
Caption gBanner;
}  // namespace

void RegisterFixtureTypes() {
    ZoZaraderezu::RegisterTranslationTypes();
    Reflect::Struct<Caption>("Tests.Caption").Field("text", &Caption::text);
    Reflect::Class<Page>("Tests.Page").Field("body", &Page::body, {.isPublic = false});
    Reflect::Class<Label>("Tests.Label")
        .Base<Behaviour>()
        .Field("text", &Label::text)
        .Field("size", &Label::size)
        .Field("lines", &Label::lines)
        .Field("pages", &Label::pages)
        .Field("byKey", &Label::byKey)
        .Field("pagesByKey", &Label::pagesByKey)
        .Field("caption", &Label::caption)
        .Property("Title", &Label::Title, &Label::SetTitle)
        .Property("Shown", &Label::Shown)
        .Property("Lines", &Label::Lines, &Label::SetLines)
        .Constant("Kind", std::string("label"));
    Reflect::Class<FancyLabel>("Tests.FancyLabel").Base<Label>().Field("text", &FancyLabel::text);
    // In the game's module, so every configuration's check sees it.
    Reflect::Class<Statics>("Tests.Statics").StaticField("banner", &gBanner, {.marks = {"Translate=text"}});
}

}  // namespace translationtest
