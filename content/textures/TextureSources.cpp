#include "content/textures/TextureSources.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr int Size = 512;

struct Rgb {
    float r, g, b;
};
// Clamping t lets recipes pass raw weights: Bark's can reach 1.2, which would otherwise overshoot
// b.
Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb FromHex(std::uint32_t h) { return {((h >> 16) & 255) / 255.0f, ((h >> 8) & 255) / 255.0f, (h & 255) / 255.0f}; }

// One texel of a recipe: its colour and its height (0 deepest, 1 highest).
struct Texel {
    Rgb colour;
    float height;
};

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float Rand(int x, int y, std::uint32_t seed) { return (Hash(x, y, seed) & 0xffffff) / 16777215.0f; }
int Wrap(int v, int p) { return ((v % p) + p) % p; }
float Smooth(float t) { return t * t * (3 - 2 * t); }
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float SmoothStep(float a, float b, float x) { return Smooth(Clamp01((x - a) / (b - a))); }

// Value noise on a lattice of `px` x `py` cells over the unit square, so it tiles.
float ValueNoise(float u, float v, int px, int py, std::uint32_t seed) {
    float x = u * px, y = v * py;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    // Smoothing flattens the slope at lattice points, so cell borders don't show as creases.
    float fx = Smooth(x - x0), fy = Smooth(y - y0);
    auto at = [&](int i, int j) { return Rand(Wrap(i, px), Wrap(j, py), seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Fractal sum of octaves, 0 to 1.
float Fbm(float u, float v, int px, int py, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    // Doubling whole-number cell counts keeps each octave periodic over the unit square. Dividing
    // by the summed weights (0.875 for three octaves) restores the range, so octaves must be at
    // least 1.
    for (int o = 0; o < octaves; ++o) {
        sum += ValueNoise(u, v, px << o, py << o, seed + o * 101) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Distance to the nearest of one random point per cell (cells tile), in cell units.
float Cells(float u, float v, int cells, std::uint32_t seed, float* id = nullptr, float* ox = nullptr,
            float* oy = nullptr) {
    float x = u * cells, y = v * cells;
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    float best = 9;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gx = cx + i, gy = cy + j;
            float px = gx + Rand(Wrap(gx, cells), Wrap(gy, cells), seed);
            float py = gy + Rand(Wrap(gx, cells), Wrap(gy, cells), seed + 7);
            float d = std::hypot(x - px, y - py);
            if (d < best) {
                best = d;
                if (id) *id = Rand(Wrap(gx, cells), Wrap(gy, cells), seed + 13);
                if (ox) *ox = x - px;
                if (oy) *oy = y - py;
            }
        }
    return best;
}

// The nearest and second-nearest of one random point per cell (cells tile), in cell units, with
// the ids of their cells: `f2 - f1` is 0 on the border between the two cells and grows inside.
void Cells2(float u, float v, int cells, std::uint32_t seed, float& f1, float& f2, float& id1, float& id2) {
    float x = u * cells, y = v * cells;
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    f1 = f2 = 9;
    id1 = id2 = 0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gx = Wrap(cx + i, cells), gy = Wrap(cy + j, cells);
            float d = std::hypot(x - (cx + i + Rand(gx, gy, seed)), y - (cy + j + Rand(gx, gy, seed + 7)));
            float id = Rand(gx, gy, seed + 13);
            if (d < f1) {
                f2 = f1, id2 = id1;
                f1 = d, id1 = id;
            } else if (d < f2) {
                f2 = d, id2 = id;
            }
        }
}

// A coat of paint broken into flakes `cells` to the tile across. Where `loose` (0 to 1) is high
// most flakes have come away, where it is low only a few: so the paint peels in clusters of
// small flakes that thin out at their edges, not in single blobs. The flakes' edges wander a
// little, as torn paint does.
struct Flake {
    bool gone;     // this point's flake has come away
    bool older;    // a gone flake that shows the coat under it rather than the bare ground
    float lifted;  // 1 on the torn edge of a flake still on, next to a gone one; 0 away from it
    float shadow;  // 1 on the bare ground under such an edge
    float crack;   // 1 on the hairline between two flakes still on
};
Flake Flaking(float u, float v, int cells, float loose, std::uint32_t seed) {
    const float jitter = 0.8f / static_cast<float>(cells);
    float wu = u + (Fbm(u, v, cells / 2, cells / 2, 2, seed + 1) - 0.5f) * jitter;
    float wv = v + (Fbm(u, v, cells / 2, cells / 2, 2, seed + 2) - 0.5f) * jitter;
    wu -= std::floor(wu), wv -= std::floor(wv);
    float f1, f2, id1, id2;
    Cells2(wu, wv, cells, seed, f1, f2, id1, id2);
    Flake f{};
    f.gone = id1 < loose;
    const bool otherGone = id2 < loose;
    const float edge = f2 - f1;
    if (!f.gone && otherGone) f.lifted = 1.0f - SmoothStep(0.0f, 0.35f, edge);
    if (f.gone && !otherGone) f.shadow = 1.0f - SmoothStep(0.0f, 0.3f, edge);
    if (!f.gone && !otherGone) f.crack = (1.0f - SmoothStep(0.0f, 0.1f, edge)) * SmoothStep(0.15f, 0.5f, loose);
    f.older = f.gone && Rand(static_cast<int>(id1 * 65536.0f), 3, seed + 17) < 0.2f;
    return f;
}

// Paints a recipe into its colours and its normal map. `gain` lifts dark recipes to the
// brightness a lit surface needs; `depth` is how deep (in texels) the recipe's relief is.
TextureSet Paint(const std::function<Texel(float u, float v)>& f, float gain, float depth) {
    TextureSet set;
    set.albedo = {Size, Size, std::vector<std::uint8_t>(static_cast<std::size_t>(Size) * Size * 4)};
    std::vector<float> heights(static_cast<std::size_t>(Size) * Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            Texel t = f((x + 0.5f) / Size, (y + 0.5f) / Size);
            Rgb c = Scale(t.colour, gain);
            std::size_t i = static_cast<std::size_t>(y) * Size + x;
            std::uint8_t* p = &set.albedo.rgba[i * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
            p[3] = 255;
            heights[i] = Clamp01(t.height);
        }
    set.normal = NormalMapFromHeights(heights, Size, Size, depth);
    return set;
}

Texel Bark(float u, float v) {
    // Deep vertical furrows that wander: noise stretched along the trunk, moss in the cracks.
    float warp = Fbm(u, v, 4, 2, 3, 11) * 0.15f;
    float ridge = std::abs(std::sin((u + warp) * 3.14159f * 14));
    float grain = Fbm(u, v, 32, 4, 4, 12);
    float moss = Clamp01((Fbm(u, v, 3, 3, 4, 13) - 0.55f) * 4) * (1.0f - ridge);
    float plate = std::pow(ridge, 0.6f) * (0.6f + 0.6f * grain);
    Rgb c = Mix(FromHex(0x241c15), FromHex(0x5a4b3c), plate);
    c = Mix(c, FromHex(0x3e5228), moss * 0.8f);
    return Texel{c, plate * 0.85f + moss * 0.25f + grain * 0.1f};
}

Texel Leaves(float u, float v) {
    float soil = Fbm(u, v, 8, 8, 4, 21);
    Rgb c = Mix(FromHex(0x1d1610), FromHex(0x33281b), soil);
    float h = soil * 0.2f;
    // Three layers of fallen leaves: the top one hides those under it.
    for (int layer = 0; layer < 3; ++layer) {
        float id = 0, ox = 0, oy = 0;
        Cells(u, v, 10 + layer * 3, 22 + layer, &id, &ox, &oy);
        // An elongated leaf turned by its cell's own angle, with a darker midrib.
        float a = id * 6.28318f, lx = ox * std::cos(a) + oy * std::sin(a), ly = -ox * std::sin(a) + oy * std::cos(a);
        float shape = std::hypot(lx / 0.5f, ly / (0.22f * (1.0f - 0.6f * std::abs(lx) / 0.5f) + 0.01f));
        if (shape < 1.0f) {
            Rgb leaf = Mix(Mix(FromHex(0x5e3b1c), FromHex(0x7a5a24), id), FromHex(0x3d4520),
                           Rand(layer, int(id * 1000), 23) * 0.6f);
            float vein = std::abs(ly) < 0.012f ? 0.2f : 0.0f;
            c = Scale(leaf, 0.7f + 0.3f * (1 - shape) - vein + 0.1f * layer);
            h = 0.35f + 0.2f * layer + 0.15f * (1 - shape) - vein * 0.5f;
        }
    }
    return Texel{c, h};
}

Texel Grass(float u, float v) {
    float soil = Fbm(u, v, 6, 6, 4, 31);
    Rgb c = Mix(FromHex(0x1f1a12), FromHex(0x2f2a1a), soil);
    // Blades: thin streaks leaning one way, lighter at their tips.
    float blades = Fbm(u, v, 96, 8, 2, 32);
    float dense = Fbm(u, v, 4, 4, 3, 33);
    float t = Clamp01((blades - 0.45f) * 3.0f + dense * 0.6f - 0.2f);
    Rgb grass = Mix(FromHex(0x1f2b14), FromHex(0x4d5a2a), Fbm(u, v, 48, 48, 2, 34));
    grass = Mix(grass, FromHex(0x6b6338), Clamp01((Fbm(u, v, 5, 5, 3, 35) - 0.6f) * 3));
    return Texel{Mix(c, grass, t), soil * 0.25f + t * 0.7f};
}

// Soil: dark earth with pebbles and wet patches.
Texel Earth(float u, float v) {
    float n = Fbm(u, v, 8, 8, 5, 41);
    Rgb c = Mix(FromHex(0x1c150f), FromHex(0x4a3a28), n);
    float h = n * 0.45f;
    float id = 0;
    float d = Cells(u, v, 24, 42, &id);
    if (d < 0.18f && id > 0.6f) {
        float k = 1 - d / 0.18f;
        c = Mix(c, Mix(FromHex(0x4f4a44), FromHex(0x7a736a), id), 0.8f * k);
        h = std::max(h, 0.45f + 0.5f * std::sqrt(k));
    }
    float wet = Clamp01((Fbm(u, v, 3, 3, 3, 43) - 0.6f) * 3);
    return Texel{Scale(c, 1.0f - 0.35f * wet), h * (1.0f - 0.3f * wet)};
}

Texel Cement(float u, float v) {
    float n = Fbm(u, v, 8, 8, 5, 51);
    Rgb c = Mix(FromHex(0x62615c), FromHex(0x84827a), n);
    float h = 0.5f + 0.2f * Fbm(u, v, 32, 32, 3, 56);
    // Pores of the aggregate: small sunk pits, rare and soft-edged.
    float id = 0;
    float d = Cells(u, v, 40, 53, &id);
    if (d < 0.14f && id > 0.75f) c = Scale(c, 0.86f), h -= 0.25f * (1 - d / 0.14f);
    // Water stains running down and a crack.
    float stain = Clamp01((Fbm(u, v, 6, 1, 4, 54) - 0.55f) * 3);
    c = Mix(c, FromHex(0x45413a), stain * 0.45f);
    float crack = std::abs(u - 0.3f - 0.15f * std::sin(v * 6.28318f * 2) - 0.05f * Fbm(u, v, 16, 16, 3, 55));
    if (crack < 0.003f) c = Scale(c, 0.45f), h = 0.0f;
    return Texel{c, h};
}

// Weathered boards of uneven width running along v, each with its own tone, long grain streaks
// that flow around a knot, sunk dark seams and two nails near each end.
Texel Wood(float u, float v) {
    // The boards start a little way into the tile, so no seam lies on its edge.
    u = u + 0.11f - std::floor(u + 0.11f);
    static constexpr float edges[] = {0.0f, 0.22f, 0.47f, 0.71f, 1.0f};
    int plank = 0;
    while (plank < 3 && u >= edges[plank + 1]) ++plank;
    float width = edges[plank + 1] - edges[plank];
    float local = (u - edges[plank]) / width;
    float tone = Rand(plank, 0, 61);
    // The knot: the grain bends around it.
    float knotV = Rand(plank, 1, 62), knotU = 0.3f + 0.4f * Rand(plank, 2, 63);
    float dv = v - knotV;
    dv -= std::round(dv);
    float kx = (local - knotU) * width * 9.0f, ky = dv * 2.2f;
    float kd = std::hypot(kx, ky);
    float bend = 0.03f * std::exp(-kd * kd * 2.0f) * (kx < 0 ? -1.0f : 1.0f);
    float g = u + bend;
    float streaks = Fbm(g, v, 160, 3, 3, 64 + plank);
    float figure = 0.5f + 0.5f * std::sin((g * 38.0f + Fbm(u, v, 4, 2, 3, 68) * 3.0f) * 6.28318f);
    Rgb c = Mix(FromHex(0x4a3424), FromHex(0x7a5a3c), 0.45f + 0.5f * (streaks - 0.5f) + 0.12f * figure);
    c = Scale(c, 0.82f + 0.32f * tone);
    // Grey weathering where rain runs down.
    float weather = Clamp01((Fbm(u, v, 3, 6, 4, 69) - 0.5f) * 2.5f);
    c = Mix(c, FromHex(0x6b655c), weather * 0.4f);
    float h = 0.6f + 0.25f * (streaks - 0.5f) + 0.05f * figure;
    if (kd < 0.45f) {
        float k = 1.0f - kd / 0.45f;
        float rings = 0.5f + 0.5f * std::sin(kd * 60.0f);
        c = Mix(c, Mix(FromHex(0x2a1a10), FromHex(0x4a3020), rings), k * 0.9f);
        h -= 0.15f * k;
    }
    // Nails near both ends of every board (the tile's top and middle).
    for (float nv : {0.06f, 0.56f}) {
        float nd = std::hypot((local - 0.5f) * width * 512.0f, (v - nv) * 512.0f);
        if (nd < 4.0f) c = Mix(FromHex(0x2e2a26), FromHex(0x5a5048), nd / 4.0f), h = 0.75f;
    }
    if (local < 0.012f || local > 0.988f) c = Scale(c, 0.35f), h = 0.0f;
    return Texel{c, h};
}

// Steel painted dark grey long ago: the paint is worn, rust comes through in patches and runs.
Texel RustedMetal(float u, float v) {
    Rgb paint = Mix(FromHex(0x3e4246), FromHex(0x5a5f63), Fbm(u, v, 8, 8, 3, 71));
    float brushed = Fbm(u, v, 96, 3, 2, 72);
    paint = Scale(paint, 0.94f + 0.12f * brushed);
    float patches = SmoothStep(0.5f, 0.62f, Fbm(u, v, 5, 5, 5, 73));
    float pits = Fbm(u, v, 32, 32, 3, 74);
    Rgb rust = Mix(FromHex(0x5a2a12), FromHex(0x8a4a22), pits);
    rust = Mix(rust, FromHex(0x2e170c), Clamp01((pits - 0.62f) * 4));
    float runs = Clamp01((Fbm(u, v, 20, 1, 3, 75) - 0.6f) * 3) * 0.5f;
    float t = std::max(patches, runs);
    float h = 0.5f + 0.03f * brushed + patches * (0.2f + 0.15f * pits) - Clamp01((pits - 0.62f) * 4) * 0.15f;
    return Texel{Mix(paint, rust, t), h};
}

// Green paint over plaster, a room's wall for years: it has cracked into flakes a few
// centimetres across (the tile is about 3 m of wall), which have come away in clusters, the
// flakes round them lifting at their torn edges and casting a thin shadow on the plaster; some
// show an older cream coat. Grime gathers in a band and in drips.
TextureSet PaintedWall() {
    return Paint(
        [](float u, float v) {
            Rgb paint = Mix(FromHex(0x6f7f6a), FromHex(0x8a9882), Fbm(u, v, 8, 8, 4, 81));
            paint = Scale(paint, 0.96f + 0.08f * Fbm(u, v, 96, 96, 2, 86));  // the roller's stipple
            float plasterNoise = Fbm(u, v, 24, 24, 3, 82);
            Rgb plaster = Mix(FromHex(0x9a9080), FromHex(0xb8ad98), plasterNoise);
            // Damp patches loosen the paint most; elsewhere a flake is off here and there.
            float loose = 0.006f + 0.85f * SmoothStep(0.48f, 0.72f, Fbm(u, v, 4, 4, 4, 83));
            Flake f = Flaking(u, v, 56, loose, 87);
            Rgb c = paint;
            float h = 0.7f + 0.05f * Fbm(u, v, 48, 48, 2, 85);
            if (f.gone) {
                c = f.older ? Mix(FromHex(0xb0a27a), FromHex(0xc4b890), plasterNoise) : plaster;
                h = f.older ? 0.55f : 0.3f + 0.15f * plasterNoise;
                c = Scale(c, 1.0f - 0.45f * f.shadow);
            } else {
                c = Mix(c, FromHex(0xa8b49c), 0.5f * f.lifted);  // the curled edge catches the light
                h += 0.25f * f.lifted;
                c = Scale(c, 1.0f - 0.5f * f.crack);
                h -= 0.2f * f.crack;
            }
            float band = std::pow(0.5f - 0.5f * std::cos(v * 6.28318f), 3.0f);
            float grime = Clamp01(band * 0.8f + (Fbm(u, v, 12, 2, 3, 84) - 0.5f) * 0.6f);
            return Texel{Mix(c, FromHex(0x2e2b22), grime * 0.7f), h};
        },
        1.0f, 8.0f);
}

Texel TrodPath(float u, float v) {
    // Packed earth, paler than the forest floor where feet have worn it bare.
    float n = Fbm(u, v, 6, 6, 5, 91);
    Rgb c = Mix(FromHex(0x4a3c2c), FromHex(0x7a6850), n);
    float h = 0.4f + 0.2f * n;
    // Grit and small stones pressed into it.
    float id = 0;
    float d = Cells(u, v, 36, 92, &id);
    if (d < 0.22f && id > 0.55f) {
        float k = 1 - d / 0.22f;
        c = Mix(c, Mix(FromHex(0x6a645a), FromHex(0x9a9284), id), 0.7f * k);
        h += 0.3f * std::sqrt(k);
    }
    // Boot prints: elongated hollows along the way, darker and damp.
    float pid = 0, ox = 0, oy = 0;
    Cells(u, v, 5, 93, &pid, &ox, &oy);
    float print = std::hypot(ox / 0.16f, oy / 0.34f);
    if (pid > 0.45f && print < 1.0f) c = Scale(c, 0.72f + 0.2f * print), h -= 0.25f * (1 - print);
    // A few leaves blown onto it.
    float lid = 0;
    float ld = Cells(u, v, 14, 94, &lid);
    if (lid > 0.85f && ld < 0.25f) c = Mix(c, Mix(FromHex(0x5e3b1c), FromHex(0x7a5a24), lid), 0.8f), h += 0.1f;
    return Texel{c, h};
}

Texel HazardStripes(float u, float v) {
    // Yellow and black bands at 45 degrees, four to a tile, the paint worn through to steel.
    float band = std::fmod((u + v) * 4.0f, 1.0f);
    Rgb paint = band < 0.5f ? FromHex(0xd8a818) : FromHex(0x1c1a16);
    paint = Scale(paint, 0.85f + 0.2f * Fbm(u, v, 16, 16, 3, 101));
    float wear = Fbm(u, v, 10, 10, 5, 102);
    Rgb steel = Mix(FromHex(0x4a4844), FromHex(0x6e5a44), Fbm(u, v, 40, 40, 2, 103));
    bool worn = wear > 0.68f;
    return Texel{worn ? steel : paint, (worn ? 0.3f : 0.7f) + 0.1f * Fbm(u, v, 48, 48, 2, 104)};
}

// Pale paint (materials tint it) chipping off rusty steel: chips a centimetre or two across (the
// tile is under a metre of sheet), gone in clusters where the sheet has been knocked or stayed
// wet, each with a dark torn edge and rust in it; rust bleeds from them in runs down the sheet.
Texel PaintedSteel(float u, float v) {
    Rgb paint = Mix(FromHex(0xc8c4b8), FromHex(0xe4e0d4), Fbm(u, v, 12, 12, 3, 111));
    float grain = Fbm(u, v, 40, 40, 2, 113);
    Rgb rust = Mix(FromHex(0x4a2211), FromHex(0x8a4a20), grain);
    float loose = 0.004f + 0.75f * SmoothStep(0.55f, 0.75f, Fbm(u, v, 4, 4, 4, 112));
    Flake f = Flaking(u, v, 48, loose, 117);
    Rgb c = paint;
    float h = 0.65f + 0.08f * Fbm(u, v, 48, 48, 2, 116);
    if (f.gone) {
        // A chip that went down to a primer coat, or to the steel, rusting.
        c = f.older ? Mix(FromHex(0x6a5a4a), FromHex(0x7e6a56), grain) : rust;
        h = f.older ? 0.5f : 0.25f + 0.2f * grain;
        c = Scale(c, 1.0f - 0.4f * f.shadow);
    } else {
        c = Scale(c, 1.0f - 0.55f * f.lifted);  // the torn edge, dark with dirt and rust
        h += 0.15f * f.lifted;
        c = Scale(c, 1.0f - 0.3f * f.crack);
    }
    float run = Clamp01((Fbm(u, v, 24, 2, 3, 114) - 0.58f) * 3.0f) * (0.3f + 0.7f * SmoothStep(0.3f, 0.7f, loose));
    c = Mix(c, FromHex(0x6a3a1a), run * 0.3f);
    return Texel{Scale(c, 0.9f + 0.1f * Fbm(u, v, 4, 4, 2, 115)), h};
}

// Cushions of moss over dark soil: rounded clumps of fine fibres, their tips paler.
Texel Moss(float u, float v) {
    Rgb c = Mix(FromHex(0x1a160e), FromHex(0x2a2416), Fbm(u, v, 8, 8, 3, 121));
    float h = 0.1f;
    float fibres = Fbm(u, v, 128, 128, 2, 122);
    for (int layer = 0; layer < 2; ++layer) {
        float id = 0;
        float d = Cells(u, v, 8 + layer * 6, 123 + layer, &id);
        float dome = Clamp01(1.0f - d / (0.8f - 0.15f * layer));
        if (dome <= 0.0f || id < 0.15f) continue;
        float top = 0.3f + 0.25f * layer + 0.45f * std::sqrt(dome);
        if (top < h) continue;
        Rgb moss = Mix(FromHex(0x263414), Mix(FromHex(0x4e6224), FromHex(0x6a7a2c), id),
                       std::sqrt(dome) * 0.7f + fibres * 0.3f);
        c = Mix(moss, FromHex(0x8a8a3e), Clamp01((fibres - 0.68f) * 3) * dome);
        h = top;
    }
    return Texel{c, h * 0.85f + fibres * 0.15f};
}

// A console's display in green phosphor: a trace running across a grid at the top, a bar graph,
// and rows of readings below, all behind scan lines and a bulging glass in a dark bezel round the
// edge (so the tile's edges meet).
Texel Screen(float u, float v) {
    Rgb dark = FromHex(0x03100a), glow = FromHex(0x58f090), dim = FromHex(0x1a5a34);
    float edge = std::min({u, v, 1.0f - u, 1.0f - v});
    if (edge < 0.04f) return Texel{FromHex(0x0c0e0e), 0.45f};
    Rgb c = Mix(dark, FromHex(0x06180e), Fbm(u, v, 4, 4, 2, 131));
    float x = (u - 0.04f) / 0.92f, y = (v - 0.04f) / 0.92f;
    float ink = 0.0f;
    if (y < 0.42f) {
        // The grid and the trace: a carrier with a slow swell and noise on it.
        if (std::fmod(x * 10.0f, 1.0f) < 0.02f || std::fmod(y / 0.42f * 5.0f, 1.0f) < 0.03f) ink = 0.3f;
        float trace = 0.21f + 0.12f * std::sin(x * 6.28318f * 3.0f) * (0.6f + 0.4f * std::sin(x * 6.28318f * 0.7f)) +
                      0.03f * (Fbm(x, 0.5f, 64, 1, 2, 132) - 0.5f);
        if (std::abs(y - trace) < 0.008f) ink = 1.0f;
        if (x > 0.78f) {
            // Bars at the right.
            int bar = static_cast<int>((x - 0.78f) / 0.055f);
            float height = 0.1f + 0.28f * Rand(bar, 0, 133);
            if (std::fmod(x - 0.78f, 0.055f) < 0.04f && y > 0.4f - height) ink = 0.8f;
        }
    } else if (y > 0.48f) {
        // Rows of readings: blocks of character cells of random widths, some columns brighter.
        int row = static_cast<int>((y - 0.48f) / 0.075f);
        float inRow = std::fmod(y - 0.48f, 0.075f) / 0.075f;
        int cell = static_cast<int>(x * 40.0f);
        float inCell = std::fmod(x * 40.0f, 1.0f);
        bool word = Rand(cell / 4 + row * 3, row, 134) > 0.3f && Rand(cell, row, 135) > 0.15f;
        if (word && inRow > 0.2f && inRow < 0.75f && inCell > 0.12f && inCell < 0.82f) {
            // A character: a few strokes of a 3 x 5 grid.
            int gx = static_cast<int>((inCell - 0.12f) / 0.7f * 3.0f),
                gy = static_cast<int>((inRow - 0.2f) / 0.55f * 5.0f);
            if (Rand(cell * 16 + gx, row * 8 + gy, 136) > 0.45f) ink = cell < 12 ? 0.6f : 0.9f;
        }
    }
    c = Mix(c, ink > 0.5f ? glow : dim, ink);
    float scan = 0.8f + 0.2f * std::sin(v * 6.28318f * 128.0f);
    // The glass bulges a little, as a tube's face does.
    float bulge = 0.75f * (1.0f - 2.0f * ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)));
    return Texel{Scale(c, scan), bulge};
}

}  // namespace

TextureImage NormalMapFromHeights(const std::vector<float>& heights, int width, int height, float depth) {
    TextureImage img{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    auto at = [&](int x, int y) { return heights[static_cast<std::size_t>(Wrap(y, height)) * width + Wrap(x, width)]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Slopes across two texels, wrapping at the edges so the map tiles like its texture.
            float dx = (at(x + 1, y) - at(x - 1, y)) * 0.5f * depth;
            float dy = (at(x, y + 1) - at(x, y - 1)) * 0.5f * depth;
            float len = std::sqrt(dx * dx + dy * dy + 1.0f);
            float n[3] = {-dx / len, -dy / len, 1.0f / len};
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::lround((n[c] * 0.5f + 0.5f) * 255));
            p[3] = 255;
        }
    return img;
}

std::vector<TextureSource> AllTextureSources() {
    // A recipe painted with its gain and relief depth (see Paint).
    auto Painted = [](Texel (*recipe)(float u, float v), float gain, float depth) {
        return [=] { return Paint(recipe, gain, depth); };
    };
    return {
        {"Textures/Bark", Painted(Bark, 1.7f, 10.0f)},
        {"Textures/Leaves", Painted(Leaves, 1.8f, 6.0f)},
        {"Textures/Grass", Painted(Grass, 1.8f, 5.0f)},
        {"Textures/Earth", Painted(Earth, 1.8f, 7.0f)},
        {"Textures/Cement", Painted(Cement, 1.0f, 4.0f)},
        {"Textures/Wood", Painted(Wood, 1.6f, 6.0f)},
        {"Textures/RustedMetal", Painted(RustedMetal, 1.0f, 4.0f)},
        {"Textures/PaintedWall", PaintedWall},
        {"Textures/TrodPath", Painted(TrodPath, 1.6f, 6.0f)},
        {"Textures/HazardStripes", Painted(HazardStripes, 1.0f, 8.0f)},
        {"Textures/PaintedSteel", Painted(PaintedSteel, 1.0f, 4.0f)},
        {"Textures/Moss", Painted(Moss, 1.6f, 8.0f)},
        {"Textures/Screen", Painted(Screen, 1.0f, 200.0f)},
    };
}

}  // namespace content
