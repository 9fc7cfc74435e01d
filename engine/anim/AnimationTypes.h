#pragma once
namespace engine {
// Registers animation clips, controllers and components with the reflection layer, so clips and
// controllers can be data assets and animators scene components. Safe to call again.
void RegisterAnimationTypes();
}  // namespace engine
