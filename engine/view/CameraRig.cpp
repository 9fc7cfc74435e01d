/*
 * Picks the live virtual camera, works out its pose and moves the real camera there. Each frame
 * CameraBrain::LateUpdate asks Live for the winning rig, then reads its StatePosition and
 * StateRotation, which add the noise and impulse offsets of components on the same object.
 * Impulses travel through a list kept per World: sources append to it and listeners sum what
 * reaches them. Offsets are computed on demand and never written back to the rig's transform, so
 * shakes do not build up.
 */
#include "engine/view/CameraRig.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/view/Camera.h"

namespace engine {

namespace {

// Shared by all Worlds and only ever rises. It starts at 1, so a stamp of 0 means the rig was
// never enabled.
std::uint64_t nextStamp = 1;

struct ActiveImpulse {
    Vector3 origin;
    Vector3 velocity;
    double start;
    float amplitude, frequency, sustain, decay, radius;
};

// Impulses of the World; they live a few seconds and are dropped once faded.
struct ImpulseState final : WorldExtension {
    explicit ImpulseState(World&) {}
    std::vector<ActiveImpulse> impulses;
};

// Fixed phases per channel and octave, so the shake differs between axes but is repeatable.
float Wave(double t, float frequency, int channel, int octave) {
    // Without the phase, channels with the same octaves would swing together. Channel 1, octave 0
    // starts at 1.7 radians, and channel 0, octave 1 at 2.3.
    const double phase = 1.7 * channel + 2.3 * octave;
    return static_cast<float>(std::sin(2.0 * 3.14159265358979 * frequency * t + phase));
}

}  // namespace

// ---------------------------------------------------------------- virtual cameras

void VirtualCamera::OnEnable() { stamp_ = nextStamp++; }

VirtualCamera* VirtualCamera::Live() {
    // Asked every frame: the World keeps the list of enabled virtual cameras.
    VirtualCamera* best = nullptr;
    // With priorities 10, 10 and 5 and stamps 3, 7 and 9, the rig with stamp 7 wins: the stamp
    // matters only between equal priorities.
    for (VirtualCamera* v : World::Current().LiveComponents<VirtualCamera>())
        if (!best || v->priority > best->priority || (v->priority == best->priority && v->stamp_ > best->stamp_))
            best = v;
    return best;
}

Vector3 VirtualCamera::StatePosition() const {
    Vector3 p = follow ? follow->Position() : transform()->Position();
    // The noise offset is local to the rig and is turned by its rotation; the impulse displacement
    // is already in world space.
    Quaternion q = StateRotation();
    if (auto* n = GetComponent<CameraNoise>(); n && n->isActiveAndEnabled()) p += q * n->PositionOffset();
    if (auto* l = GetComponent<ImpulseListener>(); l && l->isActiveAndEnabled()) p += l->Displacement();
    return p;
}

Quaternion VirtualCamera::StateRotation() const {
    Vector3 p = follow ? follow->Position() : transform()->Position();
    Quaternion q = transform()->Rotation();
    if (lookAt) {
        Vector3 d = lookAt->Position() - p;
        // Aims from the unshaken position, so position noise does not turn the view. A target
        // within about 0.00001 units gives no usable direction, and the rig then keeps its own
        // rotation, even when follow is set.
        if (glm::dot(d, d) > 1e-10f) q = math::LookRotation(d);
    } else if (follow) {
        q = follow->Rotation();
    }
    if (auto* n = GetComponent<CameraNoise>(); n && n->isActiveAndEnabled()) q = q * n->RotationOffset();
    return q;
}

// ---------------------------------------------------------------- noise

NoiseSettings NoiseSettings::HandHeld() {
    NoiseSettings s;
    for (int c = 0; c < 3; ++c) s.channels[c] = {{0.5f, 0.01f}, {1.3f, 0.004f}};
    for (int c = 3; c < 6; ++c) s.channels[c] = {{0.4f, 0.6f}, {1.1f, 0.25f}};
    return s;
}

// Adds up a phase instead of multiplying the clock by the gain, so changing frequencyGain alters
// the speed without a jump.
void CameraNoise::Update() { phase_ += static_cast<double>(Time::DeltaTime()) * frequencyGain; }

Vector3 CameraNoise::PositionOffset() const {
    Vector3 o(0.0f);
    for (int c = 0; c < 3; ++c)
        for (size_t i = 0; i < profile.channels[c].size(); ++i) {
            auto& oct = profile.channels[c][i];
            o[c] += oct.amplitude * Wave(phase_, oct.frequency, c, static_cast<int>(i));
        }
    return o * amplitudeGain;
}

Quaternion CameraNoise::RotationOffset() const {
    Vector3 e(0.0f);
    for (int c = 3; c < 6; ++c)
        for (size_t i = 0; i < profile.channels[c].size(); ++i) {
            auto& oct = profile.channels[c][i];
            e[c - 3] += oct.amplitude * Wave(phase_, oct.frequency, c, static_cast<int>(i));
        }
    return math::Euler(e * amplitudeGain);
}

// ---------------------------------------------------------------- impulses

void ImpulseSource::GenerateImpulse(const Vector3& velocity) {
    auto& state = World::Current().Extension<ImpulseState>();
    double now = Time::TimeSinceStart();
    // Faded impulses are dropped only when a new one is fired, so Displacement has to skip them
    // itself.
    std::erase_if(state.impulses, [&](const ActiveImpulse& i) { return now - i.start > i.sustain + i.decay; });
    state.impulses.push_back({transform()->Position(), velocity, now, amplitudeGain, frequencyGain,
                              std::max(0.0f, sustainTime), std::max(0.0f, decayTime), std::max(radius, 0.0f)});
}

Vector3 ImpulseListener::Displacement() const {
    auto* state = World::Current().FindExtension<ImpulseState>();
    if (!state) return Vector3(0.0f);
    double now = Time::TimeSinceStart();
    Vector3 here = transform()->Position();
    Vector3 sum(0.0f);
    for (auto& i : state->impulses) {
        float t = static_cast<float>(now - i.start);
        if (t < 0 || t > i.sustain + i.decay) continue;
        // With sustain 0.2 and decay 0.7, an impulse 0.55 seconds old has an envelope of 1 - 0.35
        // / 0.7 = 0.5. At distance 25 of radius 100 the falloff is 0.75.
        float envelope = t <= i.sustain ? 1.0f : 1.0f - (t - i.sustain) / std::max(i.decay, 1e-6f);
        float dist = glm::length(here - i.origin);
        float falloff = i.radius > 0 ? math::Clamp01(1.0f - dist / i.radius) : 0.0f;
        // A damped oscillation along the impulse's direction.
        float wave = std::cos(2.0f * 3.14159265f * 6.0f * i.frequency * t);
        sum += i.velocity * (i.amplitude * envelope * falloff * wave);
    }
    return sum * gain;
}

// ---------------------------------------------------------------- brain

CameraBrain::CameraBrain() { UseDeclaredOrder<CameraBrain>(); }

void CameraBrain::LateUpdate() {
    VirtualCamera* live = VirtualCamera::Live();
    Camera* cam = GetComponent<Camera>();
    if (!live) return;
    if (live != live_.Get()) {
        // With no previous rig there is nothing to blend from, so the view cuts. Otherwise the
        // blend starts from the camera's present pose, which keeps a switch in the middle of
        // another blend smooth. A positive defaultBlend also keeps the later division by
        // blendTotal_ valid.
        if (live_ && defaultBlend > 0.0f) {
            fromPos_ = transform()->Position();
            fromRot_ = transform()->Rotation();
            fromFov_ = cam ? cam->fieldOfView : live->fieldOfView;
            blendLeft_ = blendTotal_ = defaultBlend;
        } else {
            blendLeft_ = 0.0f;
        }
        live_ = live;
    }
    // Read anew each frame, so a blend heads for where the rig is now.
    Vector3 p = live->StatePosition();
    Quaternion q = live->StateRotation();
    float fov = live->fieldOfView;
    if (blendLeft_ > 0.0f) {
        blendLeft_ = std::max(0.0f, blendLeft_ - Time::DeltaTime());
        float t = 1.0f - blendLeft_ / blendTotal_;
        // A quarter of the way through, t = 0.25 becomes 0.0625 * 2.5 = 0.156.
        t = t * t * (3.0f - 2.0f * t);  // ease in and out
        p = math::Lerp(fromPos_, p, t);
        q = math::Slerp(fromRot_, q, t);
        fov = math::Lerp(fromFov_, fov, t);
    }
    transform()->SetPositionAndRotation(p, q);
    if (cam) cam->fieldOfView = fov;
}

}  // namespace engine
