/*
 * Draws the menus' icons from triangles in a unit square with y upwards, and keeps the trophy
 * marks and the in-game overlay in step with what is shown. Small helpers append triangles to one
 * list, and Build picks the shapes by icon name; a MenuIcon keeps the result until its name
 * changes. The two visibility components look at the state of other objects late in every frame
 * instead of being told of changes. Screens marked CoversOverlay enter and leave a shared list as
 * they are enabled and disabled, and HideUnderMenus asks that list after its own menus.
 */
#include "menus/MenuIcons.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

using Tris = std::vector<Vector2>;

void Tri(Tris& t, Vector2 a, Vector2 b, Vector2 c) { t.insert(t.end(), {a, b, c}); }

// Two triangles that share the diagonal from the lower left to the upper right corner.
void Box(Tris& t, float x0, float y0, float x1, float y1) {
    Tri(t, {x0, y0}, {x1, y0}, {x1, y1});
    Tri(t, {x0, y0}, {x1, y1}, {x0, y1});
}

// A bar of width `w` from a to b.
void Bar(Tris& t, Vector2 a, Vector2 b, float w) {
    Vector2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A bar without length has no direction, and the division by `len` below would give no usable
    // numbers.
    if (len <= 0.0f) return;
    // The bar's direction turned a quarter and cut to half the width. The thumb, from (0.34, 0.26)
    // to (0.14, 0.48) at width 0.1, has length 0.297 and gets n = (-0.037, -0.034).
    const Vector2 n{-d.y / len * w * 0.5f, d.x / len * w * 0.5f};
    Tri(t, a + n, a - n, b - n);
    Tri(t, a + n, b - n, b + n);
}

// A fan of `steps` triangles around the centre; small discs get by with 8 or 10.
void Disc(Tris& t, Vector2 c, float r, int steps = 24) {
    for (int i = 0; i < steps; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(steps);
        Tri(t, c, c + Vector2(std::cos(a0), std::sin(a0)) * r, c + Vector2(std::cos(a1), std::sin(a1)) * r);
    }
}

// A ring between radii r0 and r1, from angle `from` to `to` (radians).
void Arc(Tris& t, Vector2 c, float r0, float r1, float from = 0.0f, float to = 6.2831853f, int steps = 24) {
    // Each step adds one four-sided piece of the ring as two triangles. The default angles close
    // the full circle, while a smaller range leaves it open with straight ends.
    for (int i = 0; i < steps; ++i) {
        const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        const Vector2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        Tri(t, c + d0 * r0, c + d0 * r1, c + d1 * r1);
        Tri(t, c + d0 * r0, c + d1 * r1, c + d1 * r0);
    }
}

// A chevron pointing along `dir` (unit), its tip at `tip`.
void Chevron(Tris& t, Vector2 tip, Vector2 dir, float size, float w) {
    // Both arms run back from the tip at 45 degrees. A tip at (0.5, 0.5) pointing right with size
    // 0.24 has arms starting at (0.26, 0.74) and (0.26, 0.26).
    const Vector2 side{-dir.y, dir.x};
    Bar(t, tip - dir * size + side * size, tip, w);
    Bar(t, tip - dir * size - side * size, tip, w);
    // The arms end square at the tip, which leaves a notch on the outside of the corner; the disc
    // rounds it off.
    Disc(t, tip, w * 0.5f, 8);
}

// Names are compared exactly, and an unknown one leaves the list empty, which Awake reports. A new
// icon needs a branch here and an entry in Names.
Tris Build(const std::string& name) {
    Tris t;
    if (name == "jump") {
        // An arrow up from a line of ground.
        Tri(t, {0.5f, 0.88f}, {0.2f, 0.56f}, {0.8f, 0.56f});
        // The shaft reaches 0.57, just past the head's base at 0.56, so no gap shows between them.
        Box(t, 0.41f, 0.3f, 0.59f, 0.57f);
        Box(t, 0.18f, 0.12f, 0.82f, 0.2f);
    } else if (name == "sprint") {
        // Two chevrons ahead.
        Chevron(t, {0.5f, 0.5f}, {1, 0}, 0.24f, 0.12f);
        Chevron(t, {0.82f, 0.5f}, {1, 0}, 0.24f, 0.12f);
    } else if (name == "crouch") {
        // A chevron down onto a line of ground.
        Chevron(t, {0.5f, 0.36f}, {0, -1}, 0.26f, 0.13f);
        Box(t, 0.18f, 0.12f, 0.82f, 0.2f);
    } else if (name == "use") {
        // An open hand: palm, four fingers and a thumb.
        Box(t, 0.3f, 0.14f, 0.72f, 0.5f);
        const float tops[] = {0.74f, 0.84f, 0.82f, 0.7f};
        for (int i = 0; i < 4; ++i) {
            // Four fingers 0.105 apart fill the palm's width from 0.3 to 0.72. Each is 0.085 wide,
            // so a disc of radius 0.0425 at its middle, x + 0.0525, rounds the fingertip exactly.
            const float x = 0.3f + 0.105f * static_cast<float>(i);
            Box(t, x + 0.01f, 0.46f, x + 0.095f, tops[i]);
            Disc(t, {x + 0.0525f, tops[i]}, 0.0425f, 10);
        }
        Bar(t, {0.34f, 0.26f}, {0.14f, 0.48f}, 0.1f);
        Disc(t, {0.14f, 0.48f}, 0.05f, 10);
    } else if (name == "pause") {
        Box(t, 0.28f, 0.2f, 0.43f, 0.8f);
        Box(t, 0.57f, 0.2f, 0.72f, 0.8f);
    } else if (name == "disruption") {
        // A lightning bolt.
        Tri(t, {0.58f, 0.92f}, {0.24f, 0.44f}, {0.5f, 0.46f});
        Tri(t, {0.58f, 0.92f}, {0.5f, 0.46f}, {0.64f, 0.58f});
        Tri(t, {0.42f, 0.08f}, {0.76f, 0.56f}, {0.5f, 0.54f});
        Tri(t, {0.42f, 0.08f}, {0.5f, 0.54f}, {0.36f, 0.42f});
    } else if (name == "first-try") {
        // A five-pointed star.
        const Vector2 c{0.5f, 0.47f};
        for (int i = 0; i < 5; ++i) {
            // Starts at a quarter turn, so the first tip points straight up, to (0.5, 0.89); the
            // others follow 72 degrees apart. `l` and `r` lie 36 degrees to either side, on the
            // inner radius, where neighbouring points meet.
            const float a = 1.5707963f + 6.2831853f * static_cast<float>(i) / 5.0f;
            const float l = a - 0.6283185f, r = a + 0.6283185f;
            const Vector2 tip = c + Vector2(std::cos(a), std::sin(a)) * 0.42f;
            const Vector2 il = c + Vector2(std::cos(l), std::sin(l)) * 0.17f;
            const Vector2 ir = c + Vector2(std::cos(r), std::sin(r)) * 0.17f;
            Tri(t, tip, il, ir);
            // The five inner triangles fill the pentagon between the points.
            Tri(t, c, ir, il);
        }
    } else if (name == "monster-falls") {
        // Three chevrons falling.
        for (int i = 0; i < 3; ++i) Chevron(t, {0.5f, 0.3f + 0.22f * static_cast<float>(i)}, {0, -1}, 0.2f, 0.09f);
    } else if (name == "scarecrow") {
        // A post with a cross-arm and a round head.
        Box(t, 0.45f, 0.08f, 0.55f, 0.66f);
        Box(t, 0.14f, 0.52f, 0.86f, 0.61f);
        Disc(t, {0.5f, 0.78f}, 0.12f);
    } else if (name == "way-out") {
        // A door frame and an arrow leaving it.
        Box(t, 0.12f, 0.12f, 0.2f, 0.88f);
        Box(t, 0.12f, 0.8f, 0.56f, 0.88f);
        // The frame's right side is in two pieces, leaving an opening from 0.38 to 0.62 for the
        // arrow, whose shaft runs from 0.45 to 0.55.
        Box(t, 0.48f, 0.62f, 0.56f, 0.88f);
        Box(t, 0.48f, 0.12f, 0.56f, 0.38f);
        Box(t, 0.12f, 0.12f, 0.56f, 0.2f);
        Box(t, 0.32f, 0.45f, 0.7f, 0.55f);
        Tri(t, {0.9f, 0.5f}, {0.68f, 0.7f}, {0.68f, 0.3f});
    } else if (name == "locked") {
        // A padlock.
        Box(t, 0.24f, 0.1f, 0.76f, 0.5f);
        // Half a turn from angle 0 makes the shackle's arch, whose ends meet the body's top edge
        // at y = 0.5.
        Arc(t, {0.5f, 0.5f}, 0.14f, 0.22f, 0.0f, 3.1415926f, 16);
        Box(t, 0.28f, 0.44f, 0.36f, 0.5f);
        Box(t, 0.64f, 0.44f, 0.72f, 0.5f);
    }
    return t;
}

}  // namespace

const std::vector<std::string>& MenuIcon::Names() {
    // Kept by hand in step with the branches of Build; being static, the list outlives every
    // reference handed out.
    static const std::vector<std::string> names = {"jump",      "sprint",     "crouch",    "use",
                                                   "pause",     "disruption", "first-try", "monster-falls",
                                                   "scarecrow", "way-out",    "locked"};
    return names;
}

std::vector<Vector2> MenuIcon::Shape(const std::string& name) { return Build(name); }

void MenuIcon::AfterLoad() { BuildTriangles(); }

void MenuIcon::Awake() {
    Graphic::Awake();
    // The picture takes no pointer hits, so they reach the control it decorates.
    raycastTarget = false;
    BuildTriangles();
    if (triangles.empty()) Debug::LogWarning("MenuIcon: '" + icon + "' is no icon of the game");
}

void MenuIcon::BuildTriangles() {
    // Makes the call on waking free when AfterLoad has already built this icon. A changed `icon`
    // shows only after the next call, since setting the field rebuilds nothing.
    if (built_ == icon && !triangles.empty()) return;
    triangles = Build(icon);
    built_ = icon;
}

// ---------------------------------------------------------------- TrophySlot

void TrophySlot::OnEnable() { Apply(); }
void TrophySlot::LateUpdate() { Apply(); }

void TrophySlot::Apply() {
    if (!trophy || !locked) return;
    const bool earned = trophy->activeSelf();
    // The two marks must be opposites, so equal states mean the locked one is stale: trophy on and
    // lock on turns the lock off. Otherwise nothing is set, though this runs every frame.
    if (locked->activeSelf() == earned) locked->SetActive(!earned);
}

// ---------------------------------------------------------------- HideUnderMenus

namespace {
// Weak references: a World torn down takes its screens without disabling them.
std::vector<Ref<CoversOverlay>>& ShownCovers() {
    static std::vector<Ref<CoversOverlay>> list = [] {
        std::vector<Ref<CoversOverlay>> l;
        l.reserve(16);  // a screen shown in play allocates nothing here
        return l;
    }();
    return list;
}
}  // namespace

bool CoversOverlay::AnyShown() {
    auto& list = ShownCovers();
    // Screens that went away without OnDisable leave empty references, which would otherwise count
    // as shown.
    std::erase_if(list, [](const Ref<CoversOverlay>& c) { return !c; });
    return !list.empty();
}

void CoversOverlay::OnEnable() { ShownCovers().emplace_back(this); }

void CoversOverlay::OnDisable() {
    // Removes this screen and, in passing, entries whose screen is gone.
    std::erase_if(ShownCovers(), [&](const Ref<CoversOverlay>& c) { return !c || c.Get() == this; });
}

bool HideUnderMenus::Covered() const {
    // A menu counts only if its parents are active too, since one under a hidden holder is not on
    // screen.
    for (const auto& m : menus)
        if (m && m->activeInHierarchy()) return true;
    return CoversOverlay::AnyShown();
}

void HideUnderMenus::Start() { Apply(); }
void HideUnderMenus::LateUpdate() { Apply(); }

void HideUnderMenus::Apply() {
    auto* group = GetComponent<CanvasGroup>();
    if (!group) return;
    const bool covered = Covered();
    // Only the group changes and the object stays active, so LateUpdate can bring the overlay back
    // when the menu closes.
    group->alpha = covered ? 0.0f : 1.0f;
    group->blocksRaycasts = !covered;
    group->interactable = !covered;
}
