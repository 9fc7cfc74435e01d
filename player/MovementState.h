#pragma once
#include <cstdint>

// What the player's body is doing on foot; picks the target speed and the head-bob rig.
enum class MovementState : std::int32_t { idle = 0, walking = 1, crouching = 2, running = 3 };
