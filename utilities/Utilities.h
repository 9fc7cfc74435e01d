#pragma once
// Scene utility behaviours: small components that scenes combine to build behaviour without
// code of their own (timers, delayed and height-triggered event lists, trigger volumes,
// following and re-parenting, one-shot and ambient sounds, volume and transparency ramps).
//
// Rules every caller keeps:
// - Call RegisterUtilitiesTypes() before loading scenes that name these components; their
//   delayed calls and event-list operations are found by name through the reflection layer.
// - Fields are scene data: each component's defaults are set on construction and the scene
//   overrides them before Awake.
// - Missing references (a destroyed target, an empty slot) are skipped; a component that cannot
//   work at all logs once and carries on.
// - Code that plays a sound as a short-lived object uses OneShotSound (OneShotSound.h).
#include "utilities/UtilitiesTypes.h"
