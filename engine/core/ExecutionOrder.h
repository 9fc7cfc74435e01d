#pragma once
// The execution orders of the frame's stages, lowest first. Behaviours run their Start,
// FixedUpdate, Update and LateUpdate in execution order (ties in creation order); a type that
// belongs to a stage says so once, as `static constexpr int Order = engine::order::...;`,
// and both its registration (TypeBuilder::ExecutionOrder(T::Order)) and its constructor
// (UseDeclaredOrder<T>(), for objects made in code before the types are registered) read it.
//
// The input stages are ordered so that a pointer event queued before frame F reaches scripts in
// frame F: the frame counter is copied first, then the queued pointer events are dispatched
// (an on-screen button learns it is pressed or released), then the controls post, then the
// game scripts read.
#include "engine/core/World.h"

namespace engine::order {

// The input layer copies the engine's frame counter; every post of the frame is stamped with it.
inline constexpr int InputFrame = -10000000;
// The UI dispatcher hands the pointer events queued since the last frame to their handlers.
inline constexpr int PointerDispatch = -5000000;
// Wakes or hides the on-screen controls just before they wake.
inline constexpr int ControlsSwitch = -1000001;
// On-screen and desktop controls post their values to the input registry.
inline constexpr int Controls = -1000000;
// Animators and animations sample their clips (in LateUpdate) before the game scripts' LateUpdate.
inline constexpr int Animation = -500;
// Game scripts: every type without an order of its own.
inline constexpr int GameScripts = 0;
// The camera brain places the camera after every game script's LateUpdate.
inline constexpr int CameraBrain = 10000;

}  // namespace engine::order

namespace engine {

// Hands T's declared order (T::Order) to the World, once per process. Called from T's
// constructor, so objects made in code get their order even where nothing registered T.
template <typename T>
void UseDeclaredOrder() {
    static const bool handed = (World::SetExecutionOrder<T>(T::Order), true);
    (void)handed;
}

}  // namespace engine
