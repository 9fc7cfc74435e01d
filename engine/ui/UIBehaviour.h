#pragma once
// Base of the UI components: a Behaviour that the UI event dispatcher may send pointer events
// to (through the handler interfaces of engine/ui/EventSystem.h that a subclass implements).
#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

class UIBehaviour : public Behaviour {
public:
    // Enabled on an object active in the hierarchy: only then does it receive events.
    bool IsActive() const { return isActiveAndEnabled(); }
    // The object's UI rectangle, added when missing.
    RectTransform* rectTransform() const;
};

}  // namespace engine
