#pragma once
// Virtual cameras: placements of the view that scenes switch between. The CameraBrain on the
// real camera shows the live virtual camera: the enabled one (on an active object) with the
// highest priority, the most recently enabled winning ties. Switching blends over
// CameraBrain::defaultBlend seconds (0 cuts). Noise shakes a rig by its profile scaled by its
// amplitude and frequency gains; impulses from ImpulseSources shake every rig with a listener.
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;

class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    float fieldOfView = 60.0f;  // vertical, degrees
    // When set, the rig stands at the follow target's position and/or looks at the look target;
    // otherwise it uses its own Transform.
    Ref<Transform> follow;
    Ref<Transform> lookAt;

    // The rig's pose this frame, noise and impulses included.
    Vector3 StatePosition() const;
    Quaternion StateRotation() const;
    // Highest-priority live rig of the loaded scenes, or null.
    static VirtualCamera* Live();
    std::uint64_t ActivationStamp() const { return stamp_; }

    void OnEnable() override;

private:
    std::uint64_t stamp_ = 0;
};

// A shake profile: for each of the six channels (position x, y, z, rotation x, y, z in degrees),
// octaves of (frequency in Hz, amplitude).
struct NoiseSettings {
    struct Octave {
        float frequency;
        float amplitude;
    };
    std::array<std::vector<Octave>, 6> channels;
    // A gentle hand-held shake, used when a rig has no profile of its own.
    static NoiseSettings HandHeld();
};

// Shakes the VirtualCamera on its object.
class CameraNoise : public Behaviour {
public:
    NoiseSettings profile = NoiseSettings::HandHeld();
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    // Position offset (local to the rig) and rotation offset now.
    Vector3 PositionOffset() const;
    Quaternion RotationOffset() const;
    void Update() override;

private:
    double phase_ = 0.0;  // advances by frame time x frequency gain
};

// Fires a shake that every ImpulseListener within `radius` picks up.
class ImpulseSource : public Behaviour {
public:
    Vector3 defaultVelocity{0.0f, -1.0f, 0.0f};
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    float sustainTime = 0.2f;  // seconds at full strength
    float decayTime = 0.7f;    // seconds to fade out after the sustain
    float radius = 100.0f;     // listeners farther away feel nothing; strength falls off linearly
    void GenerateImpulse() { GenerateImpulse(defaultVelocity); }
    void GenerateImpulse(const Vector3& velocity);
};

// Applies impulses to the VirtualCamera on its object.
class ImpulseListener : public Behaviour {
public:
    float gain = 1.0f;
    Vector3 Displacement() const;
};

// On the real camera: moves it to the live rig every frame (after the game's scripts).
class CameraBrain : public Behaviour {
public:
    // After every game script's LateUpdate: cameras that follow heads have moved by then.
    static constexpr int Order = order::CameraBrain;
    CameraBrain();
    float defaultBlend = 0.0f;  // seconds
    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blendLeft_ > 0.0f; }
    void LateUpdate() override;

private:
    Ref<VirtualCamera> live_;
    Vector3 fromPos_{0.0f};
    Quaternion fromRot_{1, 0, 0, 0};
    float fromFov_ = 60.0f;
    float blendLeft_ = 0.0f, blendTotal_ = 0.0f;
};

}  // namespace engine
