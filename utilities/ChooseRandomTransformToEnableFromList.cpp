/*
 * Switches on one randomly picked entry of the list at start, after optionally switching all
 * entries off; an empty list is logged and changes nothing.
 */
#include "utilities/ChooseRandomTransformToEnableFromList.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

void ChooseRandomTransformToEnableFromList::Start() {
    if (transformsToChooseFrom.empty()) {
        Debug::LogError(fmt::format("ChooseRandomTransformToEnableFromList on '{}': the list to choose from is empty.",
                                    gameObject()->Name()));
        return;
    }
    // Comes before the pick is enabled, or it would switch the chosen one off again.
    if (turnOffAllTransformsBeforeTurningARandomOneOn)
        for (const auto& t : transformsToChooseFrom)
            if (t) t->gameObject()->SetActive(false);
    const int pick = Random::Range(0, static_cast<int>(transformsToChooseFrom.size()));
    // An empty reference can be picked too; then nothing is switched on.
    if (Transform* chosen = transformsToChooseFrom[pick].Get()) chosen->gameObject()->SetActive(true);
}
