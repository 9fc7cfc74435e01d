#pragma once
namespace engine {
// Registers virtual cameras, noise, impulses, the camera brain and post-processing volumes with
// the reflection layer. Safe to call again.
void RegisterCameraRigTypes();
}  // namespace engine
