/*
 * Describes Camera to the reflection layer, tying each field name to its member. It runs
 * RegisterEngineTypes itself first, so a caller need not, and builds Camera's entry on Behaviour.
 */
#include "engine/view/ViewTypes.h"

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/view/Camera.h"

namespace engine {

void RegisterViewTypes() {
    RegisterEngineTypes();
    Reflect::Class<Camera>("engine.Camera")
        .Module("engine")
        .Base<Behaviour>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("useOcclusionCulling", &Camera::useOcclusionCulling);
}

}  // namespace engine
