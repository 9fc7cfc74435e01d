#pragma once
// Registers the player's components with the reflection layer: editor-set fields, the methods
// that delayed calls and event lists name, the movement state enumeration. Registers the
// physics, camera-rig and input types first. Safe to call again.
void RegisterPlayerTypes();
