#pragma once
// How a game controller's sticks become the "Move" and "Look" values. A stick rests a little off
// centre and wobbles there, so the inner part of its travel (the dead zone) counts as centred;
// past it the travel is stretched back to the whole 0 to 1, so no speed is out of reach.
//
// "Move" is the stick's deflection, as a joystick's. "Look" is a distance, as the mouse's
// (pixels times 0.1): the right stick turns at a speed, so each frame posts its share of it.
// The deflection is squared for looking, which keeps small pushes fine enough to aim with. The
// look sensitivity and the two inversion switches of the options apply to "Look" downstream,
// for the mouse, the touch pad and the stick alike.
#include "engine/math/Math.h"

namespace pad_mapping {

// Of a stick's whole travel, the part around its centre that counts as centred.
inline constexpr float DeadZone = 0.2f;
// "Look" per second with the right stick pushed to its edge: 150 degrees a second at the default
// look sensitivity (0.2 degrees per unit).
inline constexpr float LookSpeed = 750.0f;

// The deflection past the dead zone, stretched to [0, 1] along the stick's direction.
engine::Vector2 PastDeadZone(engine::Vector2 stick);
// The "Move" value of a left stick.
engine::Vector2 Move(engine::Vector2 stick);
// The "Look" value of a right stick for a frame of `seconds`.
engine::Vector2 Look(engine::Vector2 stick, float seconds);
// The stick that posts `look` in a frame of `seconds` (cut to the stick's edge): what a player's
// thumb finds by feel, used by the scripted player.
engine::Vector2 StickForLook(engine::Vector2 look, float seconds);

}  // namespace pad_mapping
