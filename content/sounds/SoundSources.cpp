/*
 * Synthesises sound effects, ambiences and music as float samples from seeded noise, sines and
 * sawtooths, and encodes samples as WAV bytes. A recipe builds its layers with FilteredNoise, Tone
 * or Saw, gives them an envelope, sums them with Mix, may pass the sum through Echo or Loop, and
 * ends in Normalise. AllSoundSources lists the recipes as functions that synthesise nothing until
 * they are called. The helpers share the mutable sample rate Rate, which the wrapper around a
 * recipe sets and restores, so two recipes must not run at the same time. Seeds are fixed, so a
 * recipe's noise repeats from run to run.
 */
#include "content/sounds/SoundSources.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace content {

namespace {

constexpr float Pi = 3.14159265358979f;
// The rate of the clip being synthesised; every helper reads it. AllSoundSources' build
// functions set it for the time of their own clip.
float Rate = static_cast<float>(SoundRate);

// Sets Rate for the lifetime of the object and restores the previous value in the destructor, so
// the rate comes back even if a recipe throws. Copying is deleted because a copy would restore the
// rate a second time, at the wrong moment.
struct RateScope {
    float saved;
    explicit RateScope(int rate) : saved(Rate) { Rate = static_cast<float>(rate); }
    ~RateScope() { Rate = saved; }
    RateScope(const RateScope&) = delete;
    RateScope& operator=(const RateScope&) = delete;
};

using Buffer = std::vector<float>;

// A small deterministic noise source (the same numbers on every platform).
class Noise {
public:
    // The generator is an xorshift, which would stay at zero for good once its state is zero. The
    // added 1 keeps seed 0 usable: it starts from state 1.
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float operator()() {  // uniform in [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and subtracting 1 centres it on zero.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    // Rescales one draw to 0..1. It advances the same sequence as operator(), so adding or
    // removing a call shifts the later values of that generator.
    float Unit() { return 0.5f * ((*this)() + 1.0f); }

private:
    std::uint32_t state_;
};

// The length is cut to whole samples at the current Rate, so the same number of seconds gives a
// different size under another rate.
Buffer Silence(float seconds) { return Buffer(static_cast<std::size_t>(seconds * Rate), 0.0f); }
float T(std::size_t i) { return static_cast<float>(i) / Rate; }

// A state-variable filter: low, band and high outputs of one two-pole section. It runs twice per
// sample, which keeps it stable up to high cutoffs.
struct Svf {
    // The filter's memory between samples. A signal needs its own Svf, fed in time order; sharing
    // one would let one sound ring into another.
    float low = 0, band = 0;
    float Step(float in, float cutoff, float q, int mode) {
        // The divisor is 2 * Rate because the section runs twice per sample. The clamp to 0.45 *
        // Rate keeps the sine's argument at or below 0.225 * Pi, so f stays under about 1.3; a
        // higher cutoff is quietly lowered to that limit.
        float f = 2.0f * std::sin(Pi * std::clamp(cutoff, 20.0f, Rate * 0.45f) / (2.0f * Rate));
        // Higher q means less damping and a sharper resonance. The floor of 0.5 caps damp at 2 and
        // avoids dividing by zero.
        float damp = 1.0f / std::max(q, 0.5f);
        float high = 0;
        for (int pass = 0; pass < 2; ++pass) {
            // The order matters: low uses the band of the previous pass, high uses the new low,
            // and band then uses the new high.
            low += f * band;
            high = in - low - damp * band;
            band += f * high;
        }
        return mode == 0 ? low : mode == 1 ? band : high;
    }
};

// The values must match the tests at the end of Svf::Step, which takes the mode as a plain int: 0
// is low, 1 is band, anything else is high.
enum Mode { Low = 0, Band = 1, High = 2 };

// Noise through a filter whose cutoff may move over time.
Buffer FilteredNoise(float seconds, std::uint32_t seed, Mode mode, const std::function<float(float)>& cutoff,
                     float q = 0.7f) {
    Buffer b = Silence(seconds);
    Noise n(seed);
    Svf f;
    // The cutoff is evaluated once per sample, with time rising from 0, so it can sweep without a
    // step in the filter's state.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = f.Step(n(), cutoff(T(i)), q, mode);
    return b;
}

// Attack then exponential decay; `decay` is the time to fall to about 1/1000.
float Env(float t, float attack, float decay) {
    if (t < 0) return 0;
    // With an attack of 0 this branch is not reached, since t is at least 0 here, so there is no
    // division by zero.
    if (t < attack) return t / attack;
    // exp(-6.9) is about 0.001. Env(t, 0.004, 0.12) therefore peaks at 4 ms and is down to a
    // thousandth at 0.124 s.
    return std::exp(-6.9f * (t - attack) / std::max(decay, 1e-4f));
}

// Calls the gain once per sample in time order, so a gain may keep state or draw from a Noise, as
// the crunch in EarthStep does.
void Shape(Buffer& b, const std::function<float(float)>& gain) {
    for (std::size_t i = 0; i < b.size(); ++i) b[i] *= gain(T(i));
}

// Adds `src` into `dst` from `at` seconds on, scaled; `dst` grows as needed.
void Mix(Buffer& dst, const Buffer& src, float at = 0.0f, float gain = 1.0f) {
    // A negative start is treated as 0, and the offset is cut to a whole sample.
    std::size_t start = static_cast<std::size_t>(std::max(at, 0.0f) * Rate);
    // Growing with zeros lets recipes start from an empty Buffer, and lets them append a pause by
    // mixing Silence at the end.
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

// Scales to a peak level.
Buffer Normalise(Buffer b, float peak) {
    // Finds the largest magnitude first, then scales by one factor, so the layers keep their
    // balance. Gains within a recipe are thus relative; the final peak sets the level. An empty or
    // silent buffer is returned unchanged.
    float m = 0;
    for (float s : b) m = std::max(m, std::abs(s));
    if (m > 0)
        for (float& s : b) s *= peak / m;
    return b;
}

// A sine (or a sum of partials) gliding from f0 to f1, shaped by an envelope.
Buffer Tone(float seconds, const std::function<float(float)>& freq, const std::function<float(float)>& env,
            const std::vector<std::pair<float, float>>& partials = {{1.0f, 1.0f}}) {
    Buffer b = Silence(seconds);
    // Phases are accumulated per partial instead of computing sin(2 * Pi * f * t), because a
    // changing f would make that expression jump and click.
    std::vector<float> phase(partials.size(), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = T(i), f = freq(t), s = 0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            phase[p] += 2 * Pi * f * partials[p].first / Rate;
            // One subtraction is enough while a partial stays below Rate, since its step is then
            // under a full turn. Keeping the phase small preserves float precision in long clips.
            if (phase[p] > 2 * Pi) phase[p] -= 2 * Pi;
            s += std::sin(phase[p]) * partials[p].second;
        }
        b[i] = s * env(t);
    }
    return b;
}

// A band-limited-enough sawtooth (soft edges from a gentle filter) for voices and strings.
Buffer Saw(float seconds, const std::function<float(float)>& freq, float cutoff, std::uint32_t seed = 1,
           float jitter = 0.0f) {
    Buffer b = Silence(seconds);
    Noise n(seed);
    Svf f;
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // The phase is counted in cycles, not radians. Jitter varies the step per sample by up to
        // that fraction, which roughens the pitch.
        phase += freq(T(i)) * (1.0f + jitter * n()) / Rate;
        // floor wraps the phase into one cycle whatever the size or sign of the step; the next
        // line maps it to -1..1 and filters it.
        phase -= std::floor(phase);
        b[i] = f.Step(2.0f * phase - 1.0f, cutoff, 0.7f, Low);
    }
    return b;
}

// Passes a buffer through a band filter (formants, resonances).
Buffer Filter(Buffer b, Mode mode, float cutoff, float q) {
    // Filters its own copy from a state at rest. The length does not change, so ringing past the
    // last sample is cut off.
    Svf f;
    for (float& s : b) s = f.Step(s, cutoff, q, mode);
    return b;
}

// A few damped echoes, for the sense of a space around a sound.
Buffer Echo(Buffer b, float delay, float feedback, int taps) {
    // Tap k is taken from the dry sound, not from earlier echoes: delayed by k * delay, scaled by
    // feedback^k and dulled to 3000 / k Hz. With 0.045, 0.25 and 3 the echoes fall at 0.045, 0.09
    // and 0.135 s with gains 0.25, 0.0625 and about 0.016. The result is longer by up to delay *
    // taps.
    Buffer out = b;
    for (int k = 1; k <= taps; ++k) Mix(out, Filter(b, Low, 3000.0f / k, 0.7f), delay * k, std::pow(feedback, k));
    return out;
}

// Makes a clip repeat without a click: the tail beyond `seconds` is faded into the head.
Buffer Loop(Buffer b, float seconds) {
    std::size_t n = static_cast<std::size_t>(seconds * Rate);
    // Without extra material there is nothing to blend, so the clip comes back as it is. Looping
    // recipes therefore render more than `seconds`.
    if (b.size() <= n) return b;
    // The fade covers the whole surplus but no more than the loop itself, which keeps both b[i]
    // and b[n + i] in range.
    std::size_t fade = std::min(b.size() - n, n);
    for (std::size_t i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / fade;
        // At i = 0 the output is b[n], the sample that naturally follows b[n - 1], so the jump
        // from end to start is continuous. The weight then moves to the original head by the end
        // of the fade.
        b[i] = b[i] * w + b[n + i] * (1.0f - w);
    }
    b.resize(n);
    return b;
}

// ---- recipes

Buffer EarthStep(std::uint32_t seed) {
    // This generator supplies the grain of the crunch, one draw per sample, and afterwards the
    // crunch's delay. Changing the crunch's length therefore also changes its timing.
    Noise n(seed);
    Buffer thud = Tone(
        0.25f, [&](float t) { return 70.0f + 40.0f * std::exp(-t * 30); },
        [](float t) { return Env(t, 0.004f, 0.12f); });
    Buffer crunch = FilteredNoise(
        0.28f, seed, Band, [&](float t) { return 900.0f + 500.0f * std::sin(t * 40); }, 1.2f);
    // Leaves and soil: many small grains, denser at the heel strike.
    Shape(crunch, [&](float t) { return Env(t, 0.01f, 0.22f) * (0.6f + 0.4f * n()); });
    // The seed offset gives the heel different noise from the crunch, so the two layers do not add
    // up as copies of one signal.
    Buffer heel = FilteredNoise(0.08f, seed + 7, Low, [](float) { return 500.0f; });
    Shape(heel, [](float t) { return Env(t, 0.002f, 0.06f); });
    Buffer b;
    Mix(b, thud, 0, 0.7f);
    Mix(b, heel, 0, 0.8f);
    // The crunch starts 15 to 25 ms after the thud, depending on the seed, which makes the
    // numbered steps differ in rhythm as well as in texture.
    Mix(b, crunch, 0.015f + 0.01f * n.Unit(), 0.9f);
    return Normalise(b, 0.7f);
}

// Layers a bright click, a 140 Hz knock and a scuff that follows 30 to 50 ms later. Normalise
// comes after Echo because the echoes change the peak.
Buffer CementStep(std::uint32_t seed) {
    Noise n(seed);
    Buffer click = FilteredNoise(0.12f, seed, High, [](float) { return 2500.0f; });
    Shape(click, [](float t) { return Env(t, 0.001f, 0.05f); });
    Buffer scuff = FilteredNoise(
        0.2f, seed + 3, Band, [](float) { return 3200.0f; }, 1.5f);
    Shape(scuff, [](float t) { return Env(t, 0.02f, 0.12f) * 0.5f; });
    Buffer knock = Tone(
        0.15f, [](float) { return 140.0f; }, [](float t) { return Env(t, 0.002f, 0.07f); },
        {{1.0f, 1.0f}, {2.7f, 0.3f}});
    Buffer b;
    Mix(b, click, 0, 0.9f);
    Mix(b, knock, 0, 0.6f);
    Mix(b, scuff, 0.03f + 0.02f * n.Unit(), 0.7f);
    return Normalise(Echo(b, 0.045f, 0.25f, 3), 0.7f);
}

// One breath: an inhale and a longer exhale of shaped, band-limited air.
Buffer Breath(float inhale, float exhale, float pause, float brightness, float rasp, std::uint32_t seed) {
    float len = inhale + pause + exhale;
    Buffer air = FilteredNoise(
        len, seed, Band,
        [&](float t) { return t < inhale ? 1400.0f * brightness + 600.0f * t / inhale : 900.0f * brightness; }, 0.9f);
    // Two half-sine swells with silence between them. A negative e means the exhale has not begun,
    // and the min stops the sine from going below zero past its end. The exhale also loses 30% of
    // its gain along the way.
    Shape(air, [&](float t) {
        if (t < inhale) return 0.6f * std::sin(Pi * t / inhale);
        float e = t - inhale - pause;
        return e < 0 ? 0.0f : std::sin(Pi * std::min(e / exhale, 1.0f)) * (1.0f - 0.3f * e / exhale);
    });
    // The rasp is a jittered sawtooth near 110 Hz through a 700 Hz resonance, gated to the exhale;
    // the inhale stays pure air.
    if (rasp > 0) {
        Buffer voice = Filter(Saw(
                                  len, [](float t) { return 110.0f + 10.0f * std::sin(t * 3); }, 900.0f, seed, 0.05f),
                              Band, 700.0f, 2.0f);
        Shape(voice, [&](float t) {
            float e = t - inhale - pause;
            return e < 0 ? 0.0f : rasp * std::sin(Pi * std::min(e / exhale, 1.0f));
        });
        Mix(air, voice, 0, 1.0f);
    }
    return air;
}

Buffer CalmBreath() {
    Buffer b = Breath(1.1f, 1.5f, 0.15f, 1.0f, 0.0f, 11);
    // Mixing silence at the buffer's own end appends 0.6 s of rest, for 1.1 + 0.15 + 1.5 + 0.6 =
    // 3.35 s. The breath starts and ends at zero, so it repeats without Loop.
    Mix(b, Silence(0.6f), static_cast<float>(b.size()) / Rate);
    return Normalise(b, 0.35f);
}

Buffer TiredBreath() {
    Buffer b;
    // One breath lasts 0.28 + 0.03 + 0.38 = 0.69 s and the next starts after 0.72 s, leaving a gap
    // of 0.03 s.
    for (int k = 0; k < 3; ++k) Mix(b, Breath(0.28f, 0.38f, 0.03f, 1.4f, 0.35f, 20 + k), k * 0.72f);
    return Normalise(b, 0.6f);
}

Buffer Jump() {
    Buffer effort = Breath(0.05f, 0.22f, 0.0f, 1.6f, 0.5f, 31);
    Buffer cloth = FilteredNoise(0.3f, 32, High, [](float t) { return 1500.0f + 3000.0f * t; });
    Shape(cloth, [](float t) { return Env(t, 0.05f, 0.2f) * 0.4f; });
    Buffer b;
    Mix(b, effort);
    Mix(b, cloth, 0.02f);
    return Normalise(b, 0.6f);
}

// Two differently seeded footsteps 30 ms apart read as two feet, and a 55 Hz thump adds weight.
Buffer Land() {
    Buffer b = EarthStep(41);
    Mix(b, EarthStep(42), 0.03f, 0.8f);
    Mix(b,
        Tone(
            0.3f, [](float) { return 55.0f; }, [](float t) { return Env(t, 0.003f, 0.2f); }),
        0, 0.8f);
    return Normalise(b, 0.8f);
}

// A wooden creak: a buzzing, slowly wandering pitch through the resonances of a board.
Buffer Creak(float seconds, float f0, float f1, std::uint32_t seed) {
    Noise n(seed);
    // A random walk that bends the pitch. It relies on Saw calling the frequency function once per
    // sample in order, and its drift per second depends on Rate.
    float stick = 0;
    Buffer raw = Saw(
        seconds,
        [&](float t) {
            stick += 0.02f * n();
            return (f0 + (f1 - f0) * t / seconds) * (1.0f + 0.15f * std::sin(t * 23) + stick * 0.2f);
        },
        2500.0f, seed, 0.02f);
    Buffer b;
    Mix(b, Filter(raw, Band, 650.0f, 4.0f));
    Mix(b, Filter(raw, Band, 1700.0f, 5.0f), 0, 0.6f);
    // The half sine brings the creak to zero at both ends, so it can be mixed in anywhere without
    // a click. The result is not normalised; callers' gains act on its raw level.
    Shape(b, [&](float t) { return std::sin(Pi * t / seconds) * (0.6f + 0.4f * std::sin(t * 9)); });
    return b;
}

Buffer DoorOpen() {
    Buffer b = Creak(1.4f, 180.0f, 320.0f, 51);
    Buffer latch = FilteredNoise(0.05f, 52, High, [](float) { return 3000.0f; });
    Shape(latch, [](float t) { return Env(t, 0.001f, 0.03f); });
    // The creak starts from zero, so the latch at time 0 is heard first and the hinge after it.
    Mix(b, latch, 0, 1.5f);
    return Normalise(Echo(b, 0.06f, 0.3f, 3), 0.7f);
}

Buffer DoorClose() {
    Buffer b = Creak(0.5f, 300.0f, 200.0f, 61);
    Buffer slam = Tone(
        0.5f, [](float t) { return 75.0f - 20.0f * t; }, [](float t) { return Env(t, 0.002f, 0.35f); },
        {{1.0f, 1.0f}, {2.3f, 0.4f}, {4.1f, 0.15f}});
    Buffer knock = FilteredNoise(0.2f, 62, Low, [](float) { return 1200.0f; });
    Shape(knock, [](float t) { return Env(t, 0.001f, 0.1f); });
    // Slam and knock share the start at 0.45 s, so they fuse into one impact just before the 0.5 s
    // creak dies out.
    Mix(b, slam, 0.45f, 1.2f);
    Mix(b, knock, 0.45f, 1.0f);
    return Normalise(Echo(b, 0.07f, 0.35f, 4), 0.85f);
}

// Small metal: inharmonic partials ringing down.
Buffer Clink(float pitch, float decay, std::uint32_t seed) {
    // The tone runs 1.2 times the decay, by which point the envelope is near exp(-8.3), about
    // 0.00025, so the cut at the end is inaudible.
    return Tone(
        decay * 1.2f, [&](float) { return pitch; }, [&](float t) { return Env(t, 0.0005f, decay); },
        {{1.0f, 1.0f}, {2.76f, 0.6f}, {5.4f, 0.35f}, {8.93f, 0.2f}});
}

Buffer Screwdriver() {
    Buffer b;
    Noise n(71);
    for (int k = 0; k < 9; ++k) {
        Buffer scrape = FilteredNoise(
            0.12f, 72 + k, Band, [](float t) { return 2800.0f + 4000.0f * t; }, 2.0f);
        // The 0.12 here must equal the length of the scrape, or the half sine would not reach zero
        // at its end.
        Shape(scrape, [](float t) { return std::sin(Pi * t / 0.12f); });
        Mix(b, scrape, k * 0.17f + 0.02f * n.Unit(), 0.6f);
        Mix(b, Clink(2100.0f + 200.0f * n(), 0.04f, 80 + k), k * 0.17f + 0.1f, 0.2f);
    }
    return Normalise(b, 0.6f);
}

Buffer Screw() {
    Buffer b = Clink(3100.0f, 0.35f, 91);
    Mix(b, Clink(3300.0f, 0.2f, 92), 0.12f, 0.6f);
    Mix(b, Clink(3250.0f, 0.12f, 93), 0.2f, 0.4f);
    return Normalise(b, 0.5f);
}

Buffer Lock() {
    Buffer b;
    for (float at : {0.0f, 0.09f}) {
        // The seed is derived from the start time, giving 101 and 110, so the two clicks use
        // different noise.
        Buffer c = FilteredNoise(
            0.06f, 101 + static_cast<int>(at * 100), Band, [](float) { return 2400.0f; }, 3.0f);
        Shape(c, [](float t) { return Env(t, 0.0005f, 0.04f); });
        Mix(b, c, at, 1.0f);
        Mix(b, Clink(1400.0f, 0.08f, 103), at, 0.4f);
    }
    return Normalise(b, 0.7f);
}

Buffer WireConnect() {
    Noise n(111);
    Buffer crackle = FilteredNoise(0.5f, 112, High, [](float) { return 4000.0f; });
    // About 15% of the samples pass at full gain and the rest at 0.15, which breaks the hiss into
    // a crackle.
    Shape(crackle, [&](float t) { return Env(t, 0.001f, 0.4f) * (n.Unit() > 0.85f ? 1.0f : 0.15f); });
    Buffer hum = Tone(
        0.6f, [](float) { return 60.0f; }, [](float t) { return Env(t, 0.01f, 0.5f); },
        {{1.0f, 1.0f}, {2.0f, 0.5f}, {3.0f, 0.4f}, {5.0f, 0.2f}});
    Buffer b;
    Mix(b, crackle, 0, 0.9f);
    Mix(b, hum, 0, 0.5f);
    Mix(b, Clink(1800.0f, 0.1f, 113), 0, 0.5f);
    return Normalise(b, 0.7f);
}

// A live wire held in the hand: a buzzing 100 Hz mains hum rich in harmonics, with a sparse
// crackle of small sparks. Loops.
Buffer WireHum() {
    // One loop holds 100 whole cycles of the 50 Hz base and one swell of the envelope, so the
    // extra 0.5 s matches the head when Loop blends them. The second partial is the strongest,
    // hence the 100 Hz character.
    constexpr float len = 2.0f;
    Buffer b = Tone(
        len + 0.5f, [](float) { return 50.0f; }, [](float t) { return 0.85f + 0.15f * std::sin(t * 2 * Pi / len); },
        {{1.0f, 0.3f}, {2.0f, 1.0f}, {3.0f, 0.5f}, {4.0f, 0.45f}, {6.0f, 0.3f}, {8.0f, 0.2f}, {10.0f, 0.12f}});
    Noise n(115);
    for (int k = 0; k < 9; ++k) {
        Buffer spark = FilteredNoise(0.03f, 116 + k, High, [](float) { return 3500.0f; });
        Shape(spark, [](float t) { return Env(t, 0.0005f, 0.025f); });
        // Sparks start between 0.1 and 1.9 s, so none straddles the loop point. Those in the first
        // 0.5 s are also softened by Loop's fade.
        Mix(b, spark, 0.1f + (len - 0.2f) * n.Unit(), 0.25f + 0.2f * n.Unit());
    }
    return Normalise(Loop(b, len), 0.6f);
}

Buffer Lever() {
    Buffer b;
    for (int k = 0; k < 5; ++k) {
        Buffer tick = FilteredNoise(
            0.03f, 121 + k, Band, [](float) { return 1800.0f; }, 3.0f);
        Shape(tick, [](float t) { return Env(t, 0.0005f, 0.025f); });
        // The five ticks fall at 0 to 0.28 s, and the clunk follows at 0.38 s as the lever's end
        // stop.
        Mix(b, tick, k * 0.07f, 0.6f);
    }
    Buffer clunk = Tone(
        0.8f, [](float) { return 90.0f; }, [](float t) { return Env(t, 0.002f, 0.6f); },
        {{1.0f, 1.0f}, {2.4f, 0.5f}, {3.9f, 0.4f}, {6.3f, 0.2f}});
    Mix(b, clunk, 0.38f, 1.0f);
    return Normalise(Echo(b, 0.08f, 0.3f, 3), 0.8f);
}

Buffer Alarm() {
    // Two tones alternating, a harsh square-ish wave; one cycle repeats seamlessly.
    Buffer b = Tone(
        2.25f, [](float t) { return std::fmod(t, 1.0f) < 0.5f ? 740.0f : 988.0f; }, [](float) { return 1.0f; },
        {{1.0f, 1.0f}, {3.0f, 0.33f}, {5.0f, 0.2f}, {7.0f, 0.14f}});
    // Half a second holds 370 cycles of 740 Hz or 494 of 988 Hz, so the phase at 2 s lines up with
    // the start. The last 0.25 s of the tone is there for the fade.
    return Normalise(Loop(b, 2.0f), 0.6f);
}

Buffer AntennaCrash() {
    Buffer b;
    Noise n(131);
    // The mast bending, then falling metal hitting the ground several times.
    Mix(b, Creak(1.2f, 60.0f, 40.0f, 132), 0, 0.8f);
    for (int k = 0; k < 6; ++k) {
        // The ring and the thud of one impact share this time. Impacts are 0.13 s apart with up to
        // 50 ms of scatter, starting as the creak ends; their rings climb from 120 to 1420 Hz and
        // get quieter.
        float at = 1.1f + k * 0.13f + 0.05f * n.Unit();
        Mix(b,
            Tone(
                2.5f, [&](float) { return 120.0f + 260.0f * k; }, [](float t) { return Env(t, 0.001f, 1.8f); },
                {{1.0f, 1.0f}, {2.41f, 0.7f}, {3.77f, 0.5f}, {6.1f, 0.3f}}),
            at, 0.5f / (1 + k * 0.3f));
        Buffer hit = FilteredNoise(0.8f, 140 + k, Low, [](float t) { return 3000.0f - 2500.0f * t; });
        Shape(hit, [](float t) { return Env(t, 0.001f, 0.6f); });
        Mix(b, hit, at, 0.8f);
    }
    return Normalise(Echo(b, 0.23f, 0.35f, 4), 0.9f);
}

// A crow's caw: a rough, nasal voice with a falling pitch.
Buffer Caw(float pitch, float len, std::uint32_t seed) {
    Buffer raw = Saw(
        len, [&](float t) { return pitch * (1.1f - 0.25f * t / len); }, 5000.0f, seed, 0.08f);
    Buffer b;
    Mix(b, Filter(raw, Band, 1300.0f, 3.0f));
    Mix(b, Filter(raw, Band, 2600.0f, 4.0f), 0, 0.5f);
    // The rasp: the voice's upper harmonics, which reach past 11 kHz.
    Buffer rasp = Saw(
        len, [&](float t) { return pitch * (1.1f - 0.25f * t / len); }, 16000.0f, seed + 50, 0.08f);
    // Svf::Step caps cutoffs at 0.45 * Rate, so the 16000 Hz used for this voice takes full effect
    // only from a rate of about 35600 upwards. The calls are listed with BrightSoundRate for this
    // reason.
    Mix(b, Filter(rasp, High, 9000.0f, 0.7f), 0, 0.6f);
    // The 38 Hz tremolo swings the gain between 0.4 and 1, fast enough to be heard as roughness,
    // inside a half sine that ends at zero.
    Shape(b, [&](float t) { return std::sin(Pi * t / len) * (0.7f + 0.3f * std::sin(t * 2 * Pi * 38)); });
    return b;
}

Buffer CrowCall(int calls, float pitch, std::uint32_t seed) {
    Buffer b;
    // Successive caws drop by 3% of the base pitch and start 0.45 s apart, longer than their 0.32
    // s, so they do not overlap before the echo.
    for (int k = 0; k < calls; ++k) Mix(b, Caw(pitch * (1.0f - 0.03f * k), 0.32f, seed + k), k * 0.45f);
    Mix(b, Silence(0.3f), static_cast<float>(b.size()) / Rate);
    return Normalise(Echo(b, 0.31f, 0.25f, 3), 0.7f);
}

Buffer WingBeats() {
    Buffer b;
    for (int k = 0; k < 7; ++k) {
        Buffer flap = FilteredNoise(0.12f, 151 + k, Low, [](float t) { return 600.0f + 2500.0f * t; });
        Shape(flap, [](float t) { return std::sin(Pi * t / 0.12f); });
        // Flaps weaken from gain 1 to 0.4, as if the bird were flying away.
        Mix(b, flap, k * 0.15f, 1.0f - 0.1f * k);
    }
    return Normalise(b, 0.6f);
}

Buffer LoonCall() {
    // A long rising wail with a shiver, carried over water.
    Buffer b = Tone(
        2.6f, [](float t) { return 620.0f + 260.0f * std::min(t / 0.8f, 1.0f) + 12.0f * std::sin(t * 2 * Pi * 6); },
        [](float t) { return std::min(t / 0.3f, 1.0f) * std::max(0.0f, 1.0f - std::max(0.0f, t - 1.8f) / 0.8f); },
        {{1.0f, 1.0f}, {2.0f, 0.25f}, {3.0f, 0.08f}});
    // The answer begins at 2.7 s, after the wail has faded out at 2.6 s. It starts at 880 Hz, the
    // height the wail had reached, and falls to 520 Hz.
    Mix(b,
        Tone(
            1.2f, [](float t) { return 880.0f - 300.0f * t; }, [](float t) { return std::sin(Pi * t / 1.2f); },
            {{1.0f, 1.0f}, {2.0f, 0.2f}}),
        2.7f, 0.7f);
    return Normalise(Echo(b, 0.42f, 0.4f, 4), 0.6f);
}

Buffer Wind() {
    // The modulations complete 1, 2 or 3 whole cycles in this length, so the extra second moves
    // like the head it is blended into. Changing one to a fractional count would make the wind
    // lurch at the seam.
    constexpr float len = 8.0f;
    Buffer b = FilteredNoise(
        len + 1.0f, 161, Band,
        [](float t) {
            return 350.0f + 250.0f * std::sin(t * 2 * Pi / len) + 120.0f * std::sin(t * 2 * Pi * 3 / len + 1.0f);
        },
        1.5f);
    Shape(b, [](float t) { return 0.6f + 0.4f * std::sin(t * 2 * Pi * 2 / len + 0.5f); });
    Buffer whistle = FilteredNoise(
        len + 1.0f, 162, Band, [](float t) { return 1200.0f + 300.0f * std::sin(t * 2 * Pi / len); }, 8.0f);
    Mix(b, whistle, 0, 0.3f);
    return Normalise(Loop(b, len), 0.8f);
}

Buffer Drone() {
    constexpr float len = 8.0f;
    // Slowly beating low partials: 55 Hz against a fifth a few cents off.
    Buffer b = Tone(
        len + 1.0f, [](float) { return 55.0f; }, [](float t) { return 0.8f + 0.2f * std::sin(t * 2 * Pi / len); },
        {{1.0f, 1.0f}, {1.5f + 0.0025f, 0.5f}, {2.0f, 0.35f}, {3.01f, 0.15f}});
    Buffer air = FilteredNoise(len + 1.0f, 171, Low, [](float) { return 180.0f; });
    Mix(b, air, 0, 0.6f);
    // The detuned partials do not complete whole cycles in 8 s, so the one-second crossfade is
    // what hides their phase mismatch.
    return Normalise(Loop(b, len), 0.8f);
}

// The tower's bed: the transmitter cabinets' mains hum (50 Hz and its odd harmonics, slowly
// swelling), a thin electric hiss and the mast's metal creaking in the wind twice a loop.
Buffer TowerHum() {
    constexpr float len = 8.0f;
    Buffer b = Tone(
        len + 1.0f, [](float) { return 50.0f; }, [](float t) { return 0.7f + 0.3f * std::sin(t * 2 * Pi / len); },
        {{1.0f, 0.6f}, {3.0f, 0.35f}, {5.0f, 0.2f}, {7.0f, 0.1f}});
    Mix(b,
        FilteredNoise(
            len + 1.0f, 183, Band, [](float) { return 2500.0f; }, 2.0f),
        0, 0.04f);
    // The two creaks span 1.5 to 3.1 s and 5.2 to 6.4 s, clear of the first second, which Loop
    // fades, and of the loop point.
    Mix(b, Filter(Creak(1.6f, 90.0f, 70.0f, 181), Band, 900.0f, 3.0f), 1.5f, 0.9f);
    Mix(b, Filter(Creak(1.2f, 120.0f, 95.0f, 182), Band, 1400.0f, 4.0f), 5.2f, 0.7f);
    return Normalise(Loop(b, len), 0.8f);
}

// A note of a plucked, decaying string-like tone.
Buffer Pluck(float freq, float decay) {
    return Tone(
        decay, [&](float) { return freq; }, [&](float t) { return Env(t, 0.003f, decay); },
        {{1.0f, 1.0f}, {2.0f, 0.4f}, {3.0f, 0.2f}, {4.0f, 0.1f}});
}

// Equal temperament around 220 Hz: Note(12) is 440 Hz and Note(-24) is 55 Hz.
float Note(int semitonesFromA) { return 220.0f * std::pow(2.0f, semitonesFromA / 12.0f); }

Buffer ChaseMusic() {
    // 150 beats a minute, two bars: a driving low ostinato, hits and a shrill cluster.
    constexpr float beat = 60.0f / 150.0f;
    // 0.4 s a beat gives a loop of 3.2 s. The bass plays 16 half-beat notes of 0.36 s; the last
    // starts at 3.0 s and its end is carried into the head by Loop.
    constexpr float len = beat * 8;
    Buffer b;
    const int bass[16] = {0, 0, 1, 0, 0, 0, 1, 3, 0, 0, 1, 0, 6, 5, 3, 1};
    for (int k = 0; k < 16; ++k)
        Mix(b, Filter(Pluck(Note(bass[k] - 24), beat * 0.9f), Low, 700.0f, 1.0f), k * beat / 2, 0.9f);
    for (int k = 0; k < 8; ++k) {
        Buffer hit = FilteredNoise(0.25f, 181 + k, Low, [](float) { return 220.0f; });
        Shape(hit, [](float t) { return Env(t, 0.001f, 0.2f); });
        // Even beats are hit harder than odd ones, and the bright tick lands halfway to the next
        // beat.
        Mix(b, hit, k * beat, k % 2 == 0 ? 1.2f : 0.7f);
        Buffer tick = FilteredNoise(0.05f, 191 + k, High, [](float) { return 6000.0f; });
        Shape(tick, [](float t) { return Env(t, 0.0005f, 0.04f); });
        Mix(b, tick, k * beat + beat / 2, 0.3f);
    }
    Buffer cluster;
    for (int s : {12, 13, 18})
        Mix(cluster,
            Saw(
                len + 0.5f, [&](float t) { return Note(s) * (1.0f + 0.004f * std::sin(t * 5)); }, 3000.0f, 200 + s),
            0, 0.2f);
    // The cluster swells from 0.3 to 1 across the loop. fmod restarts the ramp at len, so the
    // surplus used for the fade has the same level as the head.
    Shape(cluster, [&](float t) { return 0.3f + 0.7f * std::fmod(t, len) / len; });
    Mix(b, cluster, 0, 0.5f);
    return Normalise(Loop(b, len), 0.7f);
}

Buffer MonsterScream() {
    constexpr float len = 1.8f;
    Buffer raw = Saw(
        len, [](float t) { return t < 0.4f ? 200.0f + 1200.0f * t : 680.0f - 150.0f * (t - 0.4f); }, 6000.0f, 211,
        0.12f);
    Buffer b;
    Mix(b, Filter(raw, Band, 900.0f, 2.0f));
    Mix(b, Filter(raw, Band, 2400.0f, 3.0f), 0, 0.7f);
    Mix(b,
        FilteredNoise(
            len, 212, Band, [](float) { return 1800.0f; }, 1.0f),
        0, 0.6f);
    // Overdriven: a soft clipper makes it raw.
    for (float& s : b) s = std::tanh(s * 4.0f);
    // The envelope follows the clipper so that the fade lowers the loudness without cleaning up
    // the distortion. It rises in 0.08 s, holds until 1.2 s and reaches zero at 1.8 s.
    Shape(b,
          [](float t) { return std::min(t / 0.08f, 1.0f) * std::max(0.0f, 1.0f - std::max(0.0f, t - 1.2f) / 0.6f); });
    return Normalise(Echo(b, 0.19f, 0.3f, 3), 0.9f);
}

Buffer MonsterStep() {
    Buffer b = Tone(
        0.7f, [](float t) { return 45.0f - 15.0f * t; }, [](float t) { return Env(t, 0.003f, 0.5f); },
        {{1.0f, 1.0f}, {2.1f, 0.3f}});
    Buffer crunch = EarthStep(221);
    // Reuses a footstep, 10 ms late, so the low thud leads and the ground's crunch gives it an
    // audible surface.
    Mix(b, crunch, 0.01f, 0.8f);
    return Normalise(b, 0.9f);
}

// The monster climbing the ladder: heavy hands and feet striking the rungs, a ringing clang and
// a scrape, three times a loop, a little off the beat. Loops.
Buffer MonsterClimb() {
    constexpr float len = 2.4f;
    Buffer b;
    // The gaps are 0.74, 0.88 and, across the loop point, 0.78 s, which makes the climb uneven.
    const float at[3] = {0.0f, 0.74f, 1.62f};
    for (int k = 0; k < 3; ++k) {
        Mix(b,
            Tone(
                0.9f, [&](float) { return 210.0f + 35.0f * k; }, [](float t) { return Env(t, 0.002f, 0.7f); },
                {{1.0f, 1.0f}, {2.63f, 0.5f}, {4.1f, 0.3f}}),
            at[k], 0.5f);
        Mix(b,
            Tone(
                0.5f, [](float t) { return 48.0f - 12.0f * t; }, [](float t) { return Env(t, 0.003f, 0.35f); },
                {{1.0f, 1.0f}, {2.1f, 0.3f}}),
            at[k], 0.9f);
        Buffer scrape = FilteredNoise(
            0.35f, 231 + k, Band, [](float t) { return 1400.0f - 900.0f * t; }, 2.0f);
        Shape(scrape, [](float t) { return std::sin(Pi * t / 0.35f); });
        Mix(b, scrape, at[k] + 0.12f, 0.35f);
    }
    // Extends the buffer to 2.6 s so that Loop has 0.2 s to blend. The last clang ends at 2.52 s,
    // and its end is heard in the next round's head.
    Mix(b, Silence(0.2f), len);
    return Normalise(Loop(b, len), 0.8f);
}

Buffer MenuHover() {
    return Normalise(Tone(
                         0.08f, [](float) { return 1320.0f; }, [](float t) { return Env(t, 0.002f, 0.06f); },
                         {{1.0f, 1.0f}, {2.0f, 0.2f}}),
                     0.3f);
}

Buffer MenuClick() {
    Buffer b = Tone(
        0.15f, [](float t) { return 880.0f - 1500.0f * t; }, [](float t) { return Env(t, 0.001f, 0.1f); });
    Buffer c = FilteredNoise(0.02f, 231, High, [](float) { return 4000.0f; });
    Shape(c, [](float t) { return Env(t, 0.0005f, 0.015f); });
    Mix(b, c, 0, 0.6f);
    return Normalise(b, 0.5f);
}

Buffer MenuMusic() {
    // A slow minor pad (A minor, F, C, E) with a sparse bell line; 16 seconds that repeat.
    constexpr float bar = 4.0f;
    // Semitones from A, played an octave lower by the n - 12 below: {0, 3, 7} becomes A, C and E
    // starting at 110 Hz. Each note sounds twice, 0.3% flat and sharp, so the pair beats slowly.
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-5, -1, 2}};
    Buffer b;
    for (int c = 0; c < 4; ++c) {
        Buffer pad;
        for (int n : chords[c])
            for (float detune : {-0.003f, 0.003f})
                Mix(pad,
                    Saw(
                        bar + 1.0f, [&](float) { return Note(n - 12) * (1.0f + detune); }, 700.0f, 240 + n),
                    0, 0.15f);
        // A pad lasts 5 s in a 4 s bar. It fades out over the second in which the next fades in,
        // and the two gains add up to 1.
        Shape(pad, [&](float t) {
            return std::min(t / 1.0f, 1.0f) * std::max(0.0f, 1.0f - std::max(0.0f, t - bar) / 1.0f);
        });
        Mix(b, pad, c * bar);
    }
    const int melody[8] = {12, 10, 7, 8, 7, 3, 5, 2};
    for (int k = 0; k < 8; ++k)
        Mix(b,
            Tone(
                1.8f, [&](float) { return Note(melody[k]); }, [](float t) { return Env(t, 0.004f, 1.6f); },
                {{1.0f, 1.0f}, {2.76f, 0.2f}, {5.4f, 0.08f}}),
            k * 2.0f + 0.5f, 0.25f);
    // Echo has to run before Loop, so that the last pad's release and the echoes past 16 s flow
    // into the start. In the other order the echoes would lengthen the clip and break the repeat.
    return Normalise(Loop(Echo(b, 0.37f, 0.35f, 4), bar * 4), 0.6f);
}

}  // namespace

std::vector<SoundSource> AllSoundSources() {
    std::vector<SoundSource> sources = {
        {"Sounds/Step1", false, [] { return EarthStep(1); }},
        {"Sounds/Step2", false, [] { return EarthStep(2); }},
        {"Sounds/Step3", false, [] { return EarthStep(3); }},
        {"Sounds/Step4", false, [] { return EarthStep(4); }},
        {"Sounds/CementStep1", false, [] { return CementStep(1); }},
        {"Sounds/CementStep2", false, [] { return CementStep(2); }},
        {"Sounds/CementStep3", false, [] { return CementStep(3); }},
        {"Sounds/Breath1", true, CalmBreath},
        {"Sounds/TiredBreath1", true, TiredBreath},
        {"Sounds/Jump1", false, Jump},
        {"Sounds/Land1", false, Land},
        {"Sounds/DoorOpen", false, DoorOpen},
        {"Sounds/DoorClose", false, DoorClose},
        {"Sounds/Screwdriver", false, Screwdriver},
        {"Sounds/Screw", false, Screw},
        {"Sounds/Lock", false, Lock},
        {"Sounds/WireConnect", false, WireConnect, BrightSoundRate},
        {"Sounds/WireHum", true, WireHum},
        {"Sounds/Lever", false, Lever},
        {"Sounds/Alarm", true, Alarm},
        {"Sounds/AntennaCrash", false, AntennaCrash},
        {"Sounds/TowerHum", true, TowerHum},
        {"Sounds/CrowCall1", false, [] { return CrowCall(2, 560.0f, 141); }, BrightSoundRate},
        {"Sounds/CrowCall2", false, [] { return CrowCall(3, 500.0f, 145); }, BrightSoundRate},
        {"Sounds/WingBeats", false, WingBeats},
        {"Sounds/LoonCall", false, LoonCall},
        {"Sounds/Wind", true, Wind},
        {"Sounds/Drone", true, Drone},
        {"Sounds/ChaseMusic", true, ChaseMusic},
        {"Sounds/MonsterScream", false, MonsterScream, BrightSoundRate},
        {"Sounds/MonsterStep", false, MonsterStep},
        {"Sounds/MonsterClimb", true, MonsterClimb},
        {"Sounds/MenuHover", false, MenuHover},
        {"Sounds/MenuClick", false, MenuClick},
        {"Sounds/MenuMusic", true, MenuMusic},
    };
    // Replaces the build functions with wrappers that set the clip's rate first. The original is
    // moved into the wrapper, which would otherwise call itself, and the rate is captured by value
    // because `sources` does not outlive this function as a local.
    for (SoundSource& s : sources)
        s.build = [inner = std::move(s.build), rate = s.rate] {
            RateScope scope(rate);
            return inner();
        };
    return sources;
}

// Writes a 44-byte header followed by 16-bit mono samples. Bytes are emitted low end first by
// shifting, so the result does not depend on the machine's byte order.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int frequency) {
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v)), out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    // Two bytes per sample. The format stores sizes in 32 bits, so the data must stay below 4 GiB.
    std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + data);
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(frequency));
    // Bytes per second, then below it bytes per frame and bits per sample; the three must agree
    // with 16-bit mono.
    u32(static_cast<std::uint32_t>(frequency) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    // Clamping first keeps louder samples from wrapping to the opposite sign. For example -0.5
    // becomes -16383.5, rounds to -16384 and is stored as the bytes 00 C0.
    for (float s : samples)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return out;
}

}  // namespace content
