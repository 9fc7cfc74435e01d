#pragma once
namespace engine {
// Registers the audio components and assets with the reflection layer. Safe to call again.
void RegisterAudioTypes();
}  // namespace engine
