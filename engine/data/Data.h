#pragma once
// The data layer: everything the game reads from its content folder.
//
// - SceneFile.h: scene files and object templates (one JSON format, docs/scene-format.md), the
//   scene reader installed into the World, the build list. InstallEngineData(world) does it all.
// - Instantiate.h: copies of object trees; references inside a copy point into the copy.
// - Resources.h: the resource loader (by path and type under <assets>/Resources) and its
//   overridable loader object; every by-path load goes through Resources::API().
// - DataAsset.h, Mesh.h, TextAsset.h: the asset kinds the loader makes.
// - EventList.h: persistent calls stored in scene data, invoked through reflection.
// - JsonSerializer.h, JsonValue.h: reflected objects to JSON and back.
//
// Rules every caller keeps:
// - Call RegisterDataTypes() (or InstallEngineData) before reading content; register the game's
//   types before loading scenes that name them.
// - Readers of content never crash on bad bytes: malformed documents are refused whole with an
//   Error naming the file and place; single bad fields or components are logged and skipped.
// - Everything runs on the main thread, against World::Current().
#include "engine/data/DataAsset.h"
#include "engine/data/DataTypes.h"
#include "engine/data/EventList.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Mesh.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TextAsset.h"
