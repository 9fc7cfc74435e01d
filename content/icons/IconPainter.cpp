/*
 * Computes the icon pixel by pixel from distance tests on shapes laid out in unit coordinates, y
 * growing downwards. PaintIcon takes 16 samples per pixel, drops those outside the frame and
 * layers sky, forest, tower and warning light in that order, so later shapes hide earlier ones.
 * The average of the kept samples becomes the colour and their share becomes the alpha. Only the
 * line width and the light's radius depend on the pixel size.
 */
#include "content/icons/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Distance from (x, y) to the segment from (ax, ay) to (bx, by).
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // Clamping t makes a point beyond either end measure its distance to that end. The two ends
    // must differ, or this divides by zero.
    const float t = Clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// Inside the rounded square that frames the icon (coordinates 0..1 from the top left).
bool InsideFrame(float x, float y) {
    const float radius = 0.2f;
    // Nearest point of the inner square 0.2..0.8. Beside an edge only one axis differs, at a
    // corner both do, which rounds it: (0, 0) lies 0.283 from (0.2, 0.2) and falls outside.
    const float cx = std::clamp(x, radius, 1.0f - radius), cy = std::clamp(y, radius, 1.0f - radius);
    return std::hypot(x - cx, y - cy) <= radius;
}

// The tower's steel: two legs narrowing upwards, braced by crossed struts, and a mast on top.
bool OnTower(float x, float y, float width) {
    const float top = 0.24f, bottom = 0.9f;
    const float leftBottom = 0.36f, rightBottom = 0.64f, leftTop = 0.465f, rightTop = 0.535f;
    if (SegmentDistance(x, y, leftBottom, bottom, leftTop, top) < width) return true;
    if (SegmentDistance(x, y, rightBottom, bottom, rightTop, top) < width) return true;
    if (SegmentDistance(x, y, 0.5f, top, 0.5f, 0.1f) < width * 0.8f) return true;
    const int bays = 4;
    for (int i = 0; i < bays; ++i) {
        // Bays climb from the bottom in steps of 0.66 / 4 = 0.165, the first from 0.9 to 0.735.
        // leftAt and rightAt give the legs' x at a height, so the struts end on the legs.
        const float y0 = bottom - (bottom - top) * i / bays, y1 = bottom - (bottom - top) * (i + 1) / bays;
        auto leftAt = [&](float yy) { return leftBottom + (leftTop - leftBottom) * (bottom - yy) / (bottom - top); };
        auto rightAt = [&](float yy) {
            return rightBottom + (rightTop - rightBottom) * (bottom - yy) / (bottom - top);
        };
        if (SegmentDistance(x, y, leftAt(y0), y0, rightAt(y1), y1) < width * 0.6f) return true;
        if (SegmentDistance(x, y, rightAt(y0), y0, leftAt(y1), y1) < width * 0.6f) return true;
        if (SegmentDistance(x, y, leftAt(y1), y1, rightAt(y1), y1) < width * 0.6f) return true;
    }
    return false;
}

// Pines along the bottom edge, their tips at different heights.
bool InForest(float x, float y) {
    static const float tips[][2] = {{0.02f, 0.7f}, {0.14f, 0.62f}, {0.25f, 0.74f}, {0.76f, 0.72f},
                                    {0.86f, 0.6f}, {0.98f, 0.7f},  {0.5f, 0.86f}};
    if (y > 0.9f) return true;
    for (const auto& tip : tips) {
        // Each pine widens downwards from its tip: one with its tip at 0.7 reaches 0.042 to either
        // side at y = 0.8. Above the tip the width is negative and nothing matches.
        const float halfWidth = (y - tip[1]) * 0.42f;
        if (y >= tip[1] && std::fabs(x - tip[0]) <= halfWidth) return true;
    }
    return false;
}

Rgb Sky(float x, float y) {
    const Rgb top{0.07f, 0.11f, 0.24f}, horizon{0.16f, 0.2f, 0.3f};
    Rgb c = Mix(top, horizon, Clamp01(y));
    // The moon behind the tower, with a soft glow around it.
    const float moon = std::hypot(x - 0.7f, y - 0.3f);
    const Rgb moonLight{0.93f, 0.91f, 0.78f};
    if (moon < 0.13f) return moonLight;
    // The glow starts at a 0.35 share of moonlight on the moon's rim and fades to nothing at
    // distance 0.13 + 0.22 = 0.35.
    c = Mix(c, moonLight, 0.35f * Clamp01(1.0f - (moon - 0.13f) / 0.22f));
    return c;
}

}  // namespace

const std::vector<int>& IconSizes() {
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

TextureImage PaintIcon(int size) {
    TextureImage img;
    img.width = img.height = size;
    img.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    const int samples = 4;  // per axis: smooth edges at small sizes
    // OnTower compares this with the distance to either side of a line, so 0.6 / size draws a leg
    // 1.2 pixels wide. That term wins up to 42 pixels; from 43 on the fixed 0.014 does.
    const float lineWidth = std::max(0.014f, 0.6f / size);
    const Rgb steel{0.015f, 0.02f, 0.03f}, pine{0.02f, 0.045f, 0.05f}, warning{1.0f, 0.16f, 0.1f};
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const float x = (px + (sx + 0.5f) / samples) / size, y = (py + (sy + 0.5f) / samples) / size;
                    if (!InsideFrame(x, y)) continue;
                    Rgb c = Sky(x, y);
                    if (InForest(x, y)) c = pine;
                    if (OnTower(x, y, lineWidth)) c = steel;
                    const float light = std::hypot(x - 0.5f, y - 0.09f);
                    // The light's radius is at least one pixel: 0.0625 at size 16, and 0.035 from
                    // size 29 up.
                    const float lightRadius = std::max(0.035f, 1.0f / size);
                    if (light < lightRadius)
                        c = warning;
                    else
                        c = Mix(c, warning, 0.5f * Clamp01(1.0f - (light - lightRadius) / 0.08f));
                    r += c.r, g += c.g, b += c.b, covered += 1;
                }
            }
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            const float n = static_cast<float>(samples * samples);
            // Dividing by the covered samples, not all 16, keeps edge colours undarkened, as
            // straight alpha needs: with 8 covered, the colour is their plain average and alpha is
            // 128. With none covered the division is skipped and the pixel keeps the zeros from
            // resize.
            if (covered > 0) {
                p[0] = static_cast<std::uint8_t>(std::lround(Clamp01(r / covered) * 255));
                p[1] = static_cast<std::uint8_t>(std::lround(Clamp01(g / covered) * 255));
                p[2] = static_cast<std::uint8_t>(std::lround(Clamp01(b / covered) * 255));
            }
            p[3] = static_cast<std::uint8_t>(std::lround(covered / n * 255));
        }
    }
    return img;
}

}  // namespace content
