/*
 * Translates the object a mark sits on and drops the mark, either as it wakes or in a sweep over a
 * scene's inactive objects.
 */
#include "translation/TranslateMark.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

void TranslateMark::Tran() {
    TranslatorUtils::Translate(gameObject());
    engine::Object::Destroy(this);
}

void TranslateMark::TranslateSleeping(engine::Scene& scene) {
    const std::vector<engine::GameObject*> roots = scene.RootGameObjects();
    // A mark already waiting for removal is skipped, so its object is not translated twice.
    for (engine::GameObject* root : roots)
        for (TranslateMark* mark : root->GetComponentsInChildren<TranslateMark>(true))
            if (!mark->IsDestroyPending() && !mark->gameObject()->activeInHierarchy()) mark->Tran();
}

}  // namespace ZoZaraderezu
