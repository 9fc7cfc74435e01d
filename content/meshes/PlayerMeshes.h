#pragma once
// The generated meshes of the player's first-person body: a forearm in its sleeve with an open
// hand (right and left), and the right hand holding the screwdriver. They hang in front of the
// view: +z points away from the player, the origin is at the elbow. Material slots: sleeve, skin
// (and the screwdriver's handle, steel).
#include <vector>

#include "content/MeshSources.h"

namespace content {

// Appends "Meshes/PlayerShadowBody" (the whole body, for the shadow of the first-person player),
// "Meshes/PlayerForearm" (right), "Meshes/PlayerForearmLeft" and "Meshes/PlayerScrewdriverHand"
// to `sources`.
void AppendPlayerMeshes(std::vector<MeshSource>& sources);

}  // namespace content
