/*
 * Polls a flag each frame and, when it is set, places one row of copies, turned like the template
 * and put under the parent if there is one.
 */
#include "utilities/PlaceTemplatesWithOffsetInEditor.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"

using namespace engine;

void PlaceTemplatesWithOffsetInEditor::Update() {
    if (!instanciateTemplatesButton) return;
    // Cleared first, so a run that places nothing is not retried every frame.
    instanciateTemplatesButton = false;
    InstanceAllTheTemplates();
}

void PlaceTemplatesWithOffsetInEditor::InstanceAllTheTemplates() {
    if (ammountToSpawn <= 0) return;
    GameObject* original = objectTemplate.Get();
    if (!original) {
        Debug::LogError(fmt::format("PlaceTemplatesWithOffsetInEditor on '{}': there is no template to place.",
                                    gameObject()->Name()));
        return;
    }
    const Vector3 origin = startOffset + transform()->Position();
    for (int i = 0; i < ammountToSpawn; ++i) {
        // With the default offset, copy i = 2 stands 4 units above the origin.
        GameObject* copy =
            Instantiate(original, origin + offset * static_cast<float>(i), original->transform()->Rotation());
        if (copy && objectsParent) copy->transform()->SetParent(objectsParent.Get(), true);
    }
}
