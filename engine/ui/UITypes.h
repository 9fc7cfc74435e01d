#pragma once
namespace engine {
// Registers the UI layer's types with the reflection layer, so scene data can set their
// members and the translator can reach their texts ("text" of the labels and rich texts,
// "m_Options.m_Options.[].m_Text" of the drop-down lists). Registers the engine's and the
// camera's types first. Safe to call again.
void RegisterUITypes();
}  // namespace engine
