#include "content/textures/TextureSources.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr int Size = 512;

struct Rgb {
    float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb FromHex(std::uint32_t h) { return {((h >> 16) & 255) / 255.0f, ((h >> 8) & 255) / 255.0f, (h & 255) / 255.0f}; }

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float Rand(int x, int y, std::uint32_t seed) { return (Hash(x, y, seed) & 0xffffff) / 16777215.0f; }
int Wrap(int v, int p) { return ((v % p) + p) % p; }
float Smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise on a lattice of `px` x `py` cells over the unit square, so it tiles.
float ValueNoise(float u, float v, int px, int py, std::uint32_t seed) {
    float x = u * px, y = v * py;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = Smooth(x - x0), fy = Smooth(y - y0);
    auto at = [&](int i, int j) { return Rand(Wrap(i, px), Wrap(j, py), seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Fractal sum of octaves, 0 to 1.
float Fbm(float u, float v, int px, int py, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += ValueNoise(u, v, px << o, py << o, seed + o * 101) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Distance to the nearest of one random point per cell (cells tile), in cell units.
float Cells(float u, float v, int cells, std::uint32_t seed, float* id = nullptr, float* ox = nullptr, float* oy = nullptr) {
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

// `gain` lifts dark recipes to the brightness a lit surface needs.
TextureImage Paint(const std::function<Rgb(float u, float v)>& f, float gain = 1.0f) {
    TextureImage img{Size, Size, std::vector<std::uint8_t>(static_cast<std::size_t>(Size) * Size * 4)};
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            Rgb c = Scale(f((x + 0.5f) / Size, (y + 0.5f) / Size), gain);
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * Size + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            p[3] = 255;
        }
    return img;
}

TextureImage Bark() {
    return Paint([](float u, float v) {
        // Deep vertical furrows that wander: noise stretched along the trunk.
        float warp = Fbm(u, v, 4, 2, 3, 11) * 0.15f;
        float ridge = std::abs(std::sin((u + warp) * 3.14159f * 14));
        float grain = Fbm(u, v, 32, 4, 4, 12);
        float moss = std::clamp((Fbm(u, v, 3, 3, 4, 13) - 0.55f) * 4, 0.0f, 1.0f);
        Rgb c = Mix(FromHex(0x1e1813), FromHex(0x5a4b3c), std::pow(ridge, 0.6f) * (0.6f + 0.6f * grain));
        c = Mix(c, FromHex(0x3a4a2a), moss * 0.6f);
        return c;
    }, 1.8f);
}

TextureImage Leaves() {
    return Paint([](float u, float v) {
        Rgb c = Mix(FromHex(0x1d1610), FromHex(0x33281b), Fbm(u, v, 8, 8, 4, 21));
        // Three layers of fallen leaves: the top one hides those under it.
        for (int layer = 0; layer < 3; ++layer) {
            float id = 0, ox = 0, oy = 0;
            Cells(u, v, 10 + layer * 3, 22 + layer, &id, &ox, &oy);
            // An elongated leaf turned by its cell's own angle, with a darker midrib.
            float a = id * 6.28318f, lx = ox * std::cos(a) + oy * std::sin(a), ly = -ox * std::sin(a) + oy * std::cos(a);
            float shape = std::hypot(lx / 0.5f, ly / (0.22f * (1.0f - 0.6f * std::abs(lx) / 0.5f) + 0.01f));
            if (shape < 1.0f) {
                Rgb leaf = Mix(Mix(FromHex(0x5e3b1c), FromHex(0x7a5a24), id), FromHex(0x3d4520), Rand(layer, int(id * 1000), 23) * 0.6f);
                float vein = std::abs(ly) < 0.012f ? 0.2f : 0.0f;
                c = Scale(leaf, 0.7f + 0.3f * (1 - shape) - vein + 0.1f * layer);
            }
        }
        return c;
    }, 1.8f);
}

TextureImage Grass() {
    return Paint([](float u, float v) {
        float soil = Fbm(u, v, 6, 6, 4, 31);
        Rgb c = Mix(FromHex(0x1f1a12), FromHex(0x2f2a1a), soil);
        // Blades: thin streaks leaning one way, lighter at their tips.
        float blades = Fbm(u, v, 96, 8, 2, 32);
        float dense = Fbm(u, v, 4, 4, 3, 33);
        float t = std::clamp((blades - 0.45f) * 3.0f + dense * 0.6f - 0.2f, 0.0f, 1.0f);
        Rgb grass = Mix(FromHex(0x1f2b14), FromHex(0x4d5a2a), Fbm(u, v, 48, 48, 2, 34));
        grass = Mix(grass, FromHex(0x6b6338), std::clamp((Fbm(u, v, 5, 5, 3, 35) - 0.6f) * 3, 0.0f, 1.0f));
        return Mix(c, grass, t);
    }, 1.8f);
}

TextureImage Earth() {
    return Paint([](float u, float v) {
        float n = Fbm(u, v, 8, 8, 5, 41);
        Rgb c = Mix(FromHex(0x1c150f), FromHex(0x4a3a28), n);
        float id = 0;
        float d = Cells(u, v, 24, 42, &id);
        if (d < 0.18f && id > 0.6f) c = Mix(c, Mix(FromHex(0x4f4a44), FromHex(0x7a736a), id), 0.8f * (1 - d / 0.18f));
        float wet = std::clamp((Fbm(u, v, 3, 3, 3, 43) - 0.6f) * 3, 0.0f, 1.0f);
        return Scale(c, 1.0f - 0.35f * wet);
    }, 1.8f);
}

TextureImage Cement() {
    return Paint([](float u, float v) {
        float n = Fbm(u, v, 8, 8, 5, 51);
        Rgb c = Mix(FromHex(0x5b5a56), FromHex(0x8a8880), n);
        float speck = Rand(static_cast<int>(u * Size), static_cast<int>(v * Size), 52);
        c = Scale(c, speck > 0.93f ? 0.75f : speck < 0.05f ? 1.12f : 1.0f);
        float id = 0;
        float d = Cells(u, v, 40, 53, &id);
        if (d < 0.12f && id > 0.7f) c = Scale(c, 0.8f);
        // Water stains running down and a crack.
        float stain = std::clamp((Fbm(u, v, 6, 1, 4, 54) - 0.55f) * 3, 0.0f, 1.0f);
        c = Mix(c, FromHex(0x3e3a33), stain * 0.5f);
        float crack = std::abs(u - 0.3f - 0.15f * std::sin(v * 6.28318f * 2) - 0.05f * Fbm(u, v, 16, 16, 3, 55));
        if (crack < 0.003f) c = Scale(c, 0.4f);
        return c;
    });
}

TextureImage Wood() {
    return Paint([](float u, float v) {
        // Four planks across, their grain along v, seams dark.
        int plank = static_cast<int>(u * 4);
        float local = u * 4 - plank;
        float offset = Rand(plank, 0, 61);
        float rings = std::sin((local * 6 + Fbm(u, v + offset, 4, 2, 4, 62) * 6) * 6.28318f);
        float grain = Fbm(u * 4, v, 64, 4, 3, 63 + plank);
        Rgb c = Mix(FromHex(0x3a2818), FromHex(0x6e4d2e), 0.5f + 0.3f * rings + 0.3f * (grain - 0.5f));
        c = Scale(c, 0.8f + 0.3f * offset);
        if (local < 0.015f || local > 0.985f) c = Scale(c, 0.3f);
        float knotD = std::hypot((local - 0.5f) * 2, (std::fmod(v + offset, 1.0f) - 0.5f) * 6);
        if (knotD < 0.25f) c = Mix(c, FromHex(0x24170d), 1 - knotD / 0.25f);
        float grime = Fbm(u, v, 4, 4, 3, 64);
        return Scale(c, 0.7f + 0.4f * grime);
    }, 1.8f);
}

TextureImage RustedMetal() {
    return Paint([](float u, float v) {
        float brushed = Fbm(u, v, 128, 4, 2, 71);
        Rgb metal = Mix(FromHex(0x4a4d50), FromHex(0x7d8286), brushed);
        float rust = Fbm(u, v, 6, 6, 6, 72);
        float pits = Fbm(u, v, 48, 48, 2, 73);
        Rgb rc = Mix(FromHex(0x4a2211), FromHex(0x9a5424), pits);
        rc = Mix(rc, FromHex(0x2b160c), std::clamp((pits - 0.6f) * 4, 0.0f, 1.0f));
        float t = std::clamp((rust - 0.42f) * 6.0f, 0.0f, 1.0f);
        // Rust runs down from rivets along the top rows.
        float streak = std::clamp((Fbm(u, v, 16, 1, 3, 74) - 0.6f) * 4, 0.0f, 1.0f) * (0.5f + 0.5f * std::cos(v * 6.28318f));
        return Mix(metal, rc, std::max(t, streak * 0.7f));
    });
}

TextureImage PaintedWall() {
    return Paint([](float u, float v) {
        Rgb paint = Mix(FromHex(0x6f7f6a), FromHex(0x8a9882), Fbm(u, v, 8, 8, 4, 81));
        Rgb plaster = Mix(FromHex(0x9a9080), FromHex(0xb8ad98), Fbm(u, v, 16, 16, 3, 82));
        float peel = Fbm(u, v, 5, 5, 5, 83);
        Rgb c = peel > 0.62f ? plaster : paint;
        if (std::abs(peel - 0.62f) < 0.012f) c = Scale(paint, 0.6f);  // the edge of a flake casts a line
        // Grime gathers in a band (the foot of a wall once it repeats) and in drips.
        float band = std::pow(0.5f - 0.5f * std::cos(v * 6.28318f), 3.0f);
        float grime = std::clamp(band * 0.8f + (Fbm(u, v, 12, 2, 3, 84) - 0.5f) * 0.6f, 0.0f, 1.0f);
        return Mix(c, FromHex(0x2e2b22), grime * 0.7f);
    });
}


TextureImage TrodPath() {
    return Paint([](float u, float v) {
        // Packed earth, paler than the forest floor where feet have worn it bare.
        float n = Fbm(u, v, 6, 6, 5, 91);
        Rgb c = Mix(FromHex(0x4a3c2c), FromHex(0x7a6850), n);
        // Grit and small stones pressed into it.
        float id = 0;
        float d = Cells(u, v, 36, 92, &id);
        if (d < 0.22f && id > 0.55f) c = Mix(c, Mix(FromHex(0x6a645a), FromHex(0x9a9284), id), 0.7f * (1 - d / 0.22f));
        // Boot prints: elongated hollows along the way, darker and damp.
        float pid = 0, ox = 0, oy = 0;
        Cells(u, v, 5, 93, &pid, &ox, &oy);
        float print = std::hypot(ox / 0.16f, oy / 0.34f);
        if (pid > 0.45f && print < 1.0f) c = Scale(c, 0.72f + 0.2f * print);
        // A few leaves blown onto it.
        float lid = 0;
        float ld = Cells(u, v, 14, 94, &lid);
        if (lid > 0.85f && ld < 0.25f) c = Mix(c, Mix(FromHex(0x5e3b1c), FromHex(0x7a5a24), lid), 0.8f);
        return c;
    }, 1.6f);
}

TextureImage HazardStripes() {
    return Paint([](float u, float v) {
        // Yellow and black bands at 45 degrees, four to a tile, the paint worn through to steel.
        float band = std::fmod((u + v) * 4.0f, 1.0f);
        Rgb paint = band < 0.5f ? FromHex(0xd8a818) : FromHex(0x1c1a16);
        paint = Scale(paint, 0.85f + 0.2f * Fbm(u, v, 16, 16, 3, 101));
        float wear = Fbm(u, v, 10, 10, 5, 102);
        Rgb steel = Mix(FromHex(0x4a4844), FromHex(0x6e5a44), Fbm(u, v, 40, 40, 2, 103));
        return wear > 0.68f ? steel : paint;
    });
}


TextureImage PaintedSteel() {
    return Paint([](float u, float v) {
        // Pale paint (materials tint it) flaking off rusty steel: the flakes' edges are lifted and
        // catch a dark line, rust bleeds from them in runs down the sheet.
        Rgb paint = Mix(FromHex(0xc8c4b8), FromHex(0xe4e0d4), Fbm(u, v, 12, 12, 3, 111));
        float flake = Fbm(u, v, 6, 6, 5, 112);
        Rgb rust = Mix(FromHex(0x4a2211), FromHex(0x8a4a20), Fbm(u, v, 40, 40, 2, 113));
        Rgb c = flake > 0.64f ? rust : paint;
        if (std::abs(flake - 0.64f) < 0.01f) c = Scale(paint, 0.45f);
        float run = std::clamp((Fbm(u, v, 24, 2, 3, 114) - 0.58f) * 3.0f, 0.0f, 1.0f);
        c = Mix(c, FromHex(0x6a3a1a), run * 0.25f);
        return Scale(c, 0.9f + 0.1f * Fbm(u, v, 4, 4, 2, 115));
    });
}

}  // namespace

std::vector<TextureSource> AllTextureSources() {
    return {
        {"Textures/Bark", Bark},
        {"Textures/Leaves", Leaves},
        {"Textures/Grass", Grass},
        {"Textures/Earth", Earth},
        {"Textures/Cement", Cement},
        {"Textures/Wood", Wood},
        {"Textures/RustedMetal", RustedMetal},
        {"Textures/PaintedWall", PaintedWall},
        {"Textures/TrodPath", TrodPath},
        {"Textures/HazardStripes", HazardStripes},
        {"Textures/PaintedSteel", PaintedSteel},
    };
}

}  // namespace content
