#include "content/meshes/PlayerMeshes.h"

#include "content/meshes/MeshBuilder.h"
#include "engine/math/Math.h"

namespace content {

namespace {

using engine::Vector3;

// Sub-meshes (material slots): sleeve, skin, then the screwdriver's handle and steel.
enum Slot { Sleeve = 0, Skin = 1, Handle = 2, Steel = 3 };

// Sleeve from the elbow to the wrist, then a flat hand with a thumb.
void AddForearm(MeshBuilder& b) {
    b.Use(Sleeve);
    b.Tube(Vector3(0, 0, -0.02f), Vector3(0, 0.005f, 0.38f), 0.06f, 0.045f, 10);
    b.Use(Skin);
    b.Ellipsoid(Vector3(0, 0.01f, 0.45f), Vector3(0.045f, 0.025f, 0.06f), 1);
    b.Tube(Vector3(-0.035f, 0.01f, 0.42f), Vector3(-0.055f, 0.015f, 0.48f), 0.014f, 0.011f, 6);
}

void BuildForearm(engine::Mesh& mesh) {
    MeshBuilder b(2);
    AddForearm(b);
    b.Build(mesh);
}

// The forearm with a fist around a screwdriver standing up out of it.
void BuildScrewdriverHand(engine::Mesh& mesh) {
    MeshBuilder b(4);
    AddForearm(b);
    b.Use(Handle);
    b.Tube(Vector3(0, -0.03f, 0.45f), Vector3(0, 0.08f, 0.45f), 0.018f, 0.022f, 8);  // handle
    b.Use(Steel);
    b.Tube(Vector3(0, 0.08f, 0.45f), Vector3(0, 0.22f, 0.45f), 0.005f, 0.004f, 6);   // shaft
    b.Box(Vector3(0, 0.225f, 0.45f), Vector3(0.012f, 0.01f, 0.003f));                 // blade
    b.Build(mesh);
}

}  // namespace

// The whole body, only ever drawn into the shadow map so that the first-person player throws a
// shadow: the origin is at the eyes (as the body models are), the feet 1.6 m below, facing +z.
static void BuildShadowBody(engine::Mesh& mesh) {
    MeshBuilder b;
    for (float sx : {-1.0f, 1.0f}) {
        b.Tube(Vector3(sx * 0.11f, -0.75f, 0), Vector3(sx * 0.12f, -1.58f, 0.02f), 0.09f, 0.06f, 6);       // leg
        b.Tube(Vector3(sx * 0.24f, -0.28f, 0), Vector3(sx * 0.28f, -0.95f, 0.06f), 0.06f, 0.045f, 6);      // arm
    }
    b.Ellipsoid(Vector3(0, -0.5f, 0), Vector3(0.22f, 0.32f, 0.13f), 1);  // torso
    b.Tube(Vector3(0, -0.2f, -0.02f), Vector3(0, -0.08f, -0.03f), 0.05f, 0.05f, 6);  // neck
    b.Ellipsoid(Vector3(0, 0.02f, -0.04f), Vector3(0.1f, 0.12f, 0.11f), 1);  // head
    b.Build(mesh);
}

void AppendPlayerMeshes(std::vector<MeshSource>& sources) {
    sources.push_back({"Meshes/PlayerShadowBody", &BuildShadowBody});
    sources.push_back({"Meshes/PlayerForearm", &BuildForearm});
    sources.push_back({"Meshes/PlayerScrewdriverHand", &BuildScrewdriverHand});
}

}  // namespace content
