#pragma once
// TranslateMark: put on a scene object whose texts are to be translated. When the object is
// created it translates the object's own configured components (not its children's) and
// removes itself. It wakes before nearly every other component. Marks on objects that a scene
// loads switched off are done when the scene has loaded, so showing a menu panel in play does
// not walk its texts then.
#include "engine/core/Behaviour.h"

namespace engine {
class Scene;
}

namespace ZoZaraderezu {

class TranslateMark : public engine::Behaviour {
public:
    static constexpr int Order = -2147482647;
    void Awake() override { Tran(); }
    // Translates the object, then removes this component.
    void Tran();
    // Does the marks of `scene`'s objects that are switched off (the others woke at the load).
    static void TranslateSleeping(engine::Scene& scene);
};

}  // namespace ZoZaraderezu
