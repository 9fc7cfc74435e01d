#pragma once
// The story's world: the scripted sequences and puzzles that the story scenes place (scene flow
// and cinematics, screwdriver and screws, the wire box, the monster chase, the ending lever and
// the endings, ambient events).
//
// Rules callers rely on:
//  - Every component here runs at the default execution order, after the input controls have
//    posted the frame's buttons.
//  - Scenes reach these components through event lists and delayed calls by method name; the
//    methods they may name are registered by RegisterWorldTypes() and listed in docs/world.md.
//  - The player is measured by the main camera (Camera::main()); scripts that find none do
//    nothing that frame.
//  - Problems are logged and the script carries on.

// Describes the world's components to the reflection layer (scenes, delayed calls and event
// lists need it). Safe to call again.
void RegisterWorldTypes();
