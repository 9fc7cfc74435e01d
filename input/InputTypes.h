#pragma once
// Registers the input layer's types with the reflection layer: the controls' editor-set fields
// and their execution orders (the frame counter at -10000000, the controls at -1000000).
// Registers the UI layer's types first. Safe to call again.
void RegisterInputTypes();
