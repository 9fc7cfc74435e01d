/*
 * Shapes stick deflections by their length while keeping their direction; StickForLook runs Look's
 * stretch and square backwards.
 */
#include "input/PadMapping.h"

#include <algorithm>
#include <cmath>

namespace pad_mapping {

using engine::Vector2;

Vector2 PastDeadZone(Vector2 stick) {
    const float length = glm::length(stick);
    if (!(length > DeadZone)) return Vector2(0.0f);
    // A length of 0.6 gives 0.4 / 0.8 = 0.5; the cap holds diagonals longer than 1.
    const float stretched = std::min((length - DeadZone) / (1.0f - DeadZone), 1.0f);
    return stick * (stretched / length);
}

Vector2 Move(Vector2 stick) { return PastDeadZone(stick); }

Vector2 Look(Vector2 stick, float seconds) {
    const Vector2 past = PastDeadZone(stick);
    return past * glm::length(past) * (LookSpeed * std::max(seconds, 0.0f));
}

Vector2 StickForLook(Vector2 look, float seconds) {
    const float perFrame = LookSpeed * seconds;
    const float length = glm::length(look);
    // Zero, negative and NaN values stop here, before the divisions by perFrame and length.
    if (!(perFrame > 0.0f) || !(length > 0.0f)) return Vector2(0.0f);
    // Look's length is s^2 * perFrame for a stretched deflection s; then undo the dead zone.
    const float s = std::min(std::sqrt(length / perFrame), 1.0f);
    return look * ((DeadZone + s * (1.0f - DeadZone)) / length);
}

}  // namespace pad_mapping
