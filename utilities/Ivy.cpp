// The ivy caster stand-in and the controller that drives it.
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "utilities/PlayerController.h"

using namespace engine;

void IvyCaster::CastRandomIvy(const Vector3& position, const Quaternion& rotation) {
    grown_.push_back({position, rotation});
    // Adding positive zero turns -0.0 into 0.0 and leaves other angles as they are.
    const Vector3 e = math::EulerAngles(rotation) + Vector3(0.0f);  // no "-0.0" in the log
    Debug::Log(fmt::format("Ivy grown at ({:.2f}, {:.2f}, {:.2f}) facing ({:.1f}, {:.1f}, {:.1f}).", position.x,
                           position.y, position.z, e.x, e.y, e.z));
}

void PlayerController::Update() {
    // True only in the frame of the press, so holding the button grows one ivy.
    if (!Input::GetMouseButtonDown(0)) return;
    // With either reference missing the click is dropped without a log entry.
    if (!ivyCaster || !trIvy) return;
    ivyCaster->CastRandomIvy(trIvy->Position(), trIvy->Rotation());
}
