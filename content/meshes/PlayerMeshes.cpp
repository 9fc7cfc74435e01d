#include "content/meshes/PlayerMeshes.h"

#include <cmath>

#include "content/meshes/MeshBuilder.h"
#include "engine/math/Math.h"

namespace content {

namespace {

using engine::Vector3;

// Sub-meshes (material slots): sleeve, skin, then the screwdriver's handle and steel.
enum Slot { Sleeve = 0, Skin = 1, Handle = 2, Steel = 3 };

// A finger from its knuckle: three bones, each bent `curl` degrees further down than the one
// before, with rounded joints and a tip. `side` leans it outwards. Returns the tip.
Vector3 AddFinger(MeshBuilder& b, Vector3 knuckle, float length, float radius, float curl, float side) {
    Vector3 at = knuckle;
    float pitch = 0.0f;
    const float share[3] = {0.45f, 0.32f, 0.23f};
    for (int bone = 0; bone < 3; ++bone) {
        pitch += curl;
        float p = glm::radians(pitch);
        Vector3 dir(std::sin(side), -std::sin(p), std::cos(p) * std::cos(side));
        Vector3 next = at + glm::normalize(dir) * (length * share[bone]);
        float r0 = radius * (1.0f - 0.1f * static_cast<float>(bone)),
              r1 = radius * (0.9f - 0.1f * static_cast<float>(bone));
        b.Tube(at, next, r0, r1, 6);
        b.Ellipsoid(next, Vector3(r1 * 1.05f), 0);
        at = next;
    }
    return at;
}

// A sleeve from the elbow to the wrist with the folds of cloth bunched along it and a cuff.
void AddSleeve(MeshBuilder& b) {
    b.Use(Sleeve);
    b.Tube(Vector3(0, 0, -0.02f), Vector3(0, 0.005f, 0.36f), 0.062f, 0.048f, 12);
    // Folds: flattened rings a little proud of the sleeve, each tipped its own way.
    const float folds[][3] = {
        {0.05f, 8.0f, 0.064f}, {0.12f, -12.0f, 0.061f}, {0.19f, 6.0f, 0.058f}, {0.26f, -9.0f, 0.054f}};
    for (const auto& f : folds)
        b.Ellipsoid(Vector3(0, 0.002f, f[0]), Vector3(f[2], f[2] * 0.95f, 0.018f), 1, 0.15f,
                    static_cast<std::uint32_t>(f[0] * 1000.0f),
                    glm::quat(glm::radians(Vector3(f[1], 0.0f, f[1] * 0.5f))));
    b.Tube(Vector3(0, 0.005f, 0.335f), Vector3(0, 0.005f, 0.375f), 0.054f, 0.053f, 12);  // cuff
}

// An open hand held palm down, fingers a little curled. `mirror` -1 makes a left hand.
void AddOpenHand(MeshBuilder& b, float mirror) {
    b.Use(Skin);
    b.Tube(Vector3(0, 0.006f, 0.35f), Vector3(0, 0.008f, 0.395f), 0.033f, 0.036f, 10);  // wrist
    b.Ellipsoid(Vector3(0, 0.006f, 0.43f), Vector3(0.042f, 0.017f, 0.045f), 1);         // palm
    // Four fingers from the knuckles, the middle one longest.
    const float fingers[][3] = {
        {-0.027f, 0.068f, 0.0085f}, {-0.009f, 0.076f, 0.009f}, {0.009f, 0.071f, 0.0085f}, {0.026f, 0.058f, 0.0075f}};
    for (int i = 0; i < 4; ++i) {
        float x = fingers[i][0] * mirror;
        Vector3 knuckle(x, 0.012f, 0.468f - std::abs(fingers[i][0]) * 0.25f);
        b.Ellipsoid(knuckle, Vector3(0.0095f), 0);
        AddFinger(b, knuckle, fingers[i][1], fingers[i][2], 14.0f, x * 2.0f);
    }
    // The thumb leaves the palm's inner side and points forward and in.
    Vector3 root(-0.036f * mirror, 0.0f, 0.41f);
    b.Ellipsoid(root, Vector3(0.013f, 0.011f, 0.02f), 0);
    Vector3 mid = root + Vector3(-0.012f * mirror, -0.006f, 0.028f);
    b.Tube(root, mid, 0.0115f, 0.0105f, 6);
    b.Ellipsoid(mid, Vector3(0.0108f), 0);
    Vector3 tip = mid + Vector3(0.006f * mirror, -0.008f, 0.026f);
    b.Tube(mid, tip, 0.0105f, 0.009f, 6);
    b.Ellipsoid(tip, Vector3(0.009f), 0);
}

void BuildForearm(engine::Mesh& mesh, float mirror) {
    MeshBuilder b(2);
    AddSleeve(b);
    AddOpenHand(b, mirror);
    b.Build(mesh);
}

// The right forearm with its fist round a screwdriver standing up out of it: four fingers wrap
// the handle's front, the thumb lies across their middle bones.
void BuildScrewdriverHand(engine::Mesh& mesh) {
    MeshBuilder b(4);
    AddSleeve(b);
    b.Use(Skin);
    b.Tube(Vector3(0, 0.006f, 0.35f), Vector3(0, 0.008f, 0.395f), 0.033f, 0.036f, 10);
    b.Ellipsoid(Vector3(0.008f, 0.01f, 0.425f), Vector3(0.04f, 0.035f, 0.035f), 1);  // the back of the fist
    const Vector3 axis(0.0f, 0.0f, 0.45f);
    for (int i = 0; i < 4; ++i) {
        float y = 0.034f - 0.017f * static_cast<float>(i);
        float r = i == 3 ? 0.0075f : 0.0088f;
        // Round the handle in three bones: across its right side, its front and back to the left.
        Vector3 a = axis + Vector3(0.03f, y, -0.012f), c = axis + Vector3(0.014f, y, 0.03f);
        Vector3 d = axis + Vector3(-0.018f, y, 0.028f), e = axis + Vector3(-0.03f, y, 0.006f);
        b.Tube(a, c, r * 1.1f, r, 6);
        b.Ellipsoid(c, Vector3(r * 1.05f), 0);
        b.Tube(c, d, r, r * 0.95f, 6);
        b.Ellipsoid(d, Vector3(r), 0);
        b.Tube(d, e, r * 0.95f, r * 0.85f, 6);
        b.Ellipsoid(e, Vector3(r * 0.9f), 0);
    }
    Vector3 thumbRoot = axis + Vector3(-0.034f, 0.03f, -0.02f), thumbMid = axis + Vector3(-0.028f, 0.036f, 0.02f);
    b.Tube(thumbRoot, thumbMid, 0.012f, 0.0105f, 6);
    b.Ellipsoid(thumbMid, Vector3(0.0105f), 0);
    b.Tube(thumbMid, axis + Vector3(0.0f, 0.034f, 0.036f), 0.0105f, 0.009f, 6);
    b.Ellipsoid(axis + Vector3(0.0f, 0.034f, 0.036f), Vector3(0.009f), 0);
    b.Use(Handle);
    b.Tube(Vector3(0, -0.03f, 0.45f), Vector3(0, 0.08f, 0.45f), 0.018f, 0.022f, 8);  // handle
    b.Use(Steel);
    b.Tube(Vector3(0, 0.08f, 0.45f), Vector3(0, 0.22f, 0.45f), 0.005f, 0.004f, 6);  // shaft
    b.Box(Vector3(0, 0.225f, 0.45f), Vector3(0.012f, 0.01f, 0.003f));               // blade
    b.Build(mesh);
}

}  // namespace
// The whole body, only ever drawn into the shadow map so that the first-person player throws a
// shadow: the origin is at the eyes (as the body models are), the feet 1.6 m below, facing +z.
static void BuildShadowBody(engine::Mesh& mesh) {
    MeshBuilder b;
    for (float sx : {-1.0f, 1.0f}) {
        b.Tube(Vector3(sx * 0.11f, -0.75f, 0), Vector3(sx * 0.12f, -1.58f, 0.02f), 0.09f, 0.06f, 6);   // leg
        b.Tube(Vector3(sx * 0.24f, -0.28f, 0), Vector3(sx * 0.28f, -0.95f, 0.06f), 0.06f, 0.045f, 6);  // arm
    }
    b.Ellipsoid(Vector3(0, -0.5f, 0), Vector3(0.22f, 0.32f, 0.13f), 1);              // torso
    b.Tube(Vector3(0, -0.2f, -0.02f), Vector3(0, -0.08f, -0.03f), 0.05f, 0.05f, 6);  // neck
    b.Ellipsoid(Vector3(0, 0.02f, -0.04f), Vector3(0.1f, 0.12f, 0.11f), 1);          // head
    b.Build(mesh);
}

void AppendPlayerMeshes(std::vector<MeshSource>& sources) {
    sources.push_back({"Meshes/PlayerShadowBody", &BuildShadowBody});
    sources.push_back({"Meshes/PlayerForearm", [](engine::Mesh& m) { BuildForearm(m, 1.0f); }});
    sources.push_back({"Meshes/PlayerForearmLeft", [](engine::Mesh& m) { BuildForearm(m, -1.0f); }});
    sources.push_back({"Meshes/PlayerScrewdriverHand", &BuildScrewdriverHand});
}

}  // namespace content
