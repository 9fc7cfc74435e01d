/*
 * Checks three scene files against the terrain function without starting a game world. ReadScene
 * parses a scene's JSON, and the test first finds the object named Ground, whose position anchors
 * the terrain. It then walks the named groups, and Coordinate supplies the offsets that are added
 * up into a world position for comparison with the terrain height there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/meshes/StoryMeshes.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A file that cannot be opened leaves the text empty, and json::parse throws on empty text, so a
// missing scene fails the test instead of passing as an empty one.
json ReadScene(const std::string& name) {
    std::ifstream in(fs::path(murel::test::AssetsDir()) / "Scenes" / (name + ".scene"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

float Coordinate(const json& o, int axis) {
    if (!o.contains("transform") || !o["transform"].contains("position")) return 0.0f;
    return o["transform"]["position"][axis].get<float>();
}

}  // namespace

// Trees and props stand on the generated ground: none floats above the hills or is buried in
// them. Each group's children are placed relative to the group, the ground relative to its own
// position.
TEST(ForestGround, PropsStandOnTheTerrain) {
    for (const char* scene : {"ForestScene", "IntroScene", "DisruptEndingScene"}) {
        SCOPED_TRACE(scene);
        json doc = ReadScene(scene);
        float groundX = 0, groundY = 0, groundZ = 0;
        bool found = false;
        for (const auto& o : doc["objects"])
            if (o.value("name", "") == "Ground") {
                groundX = Coordinate(o, 0), groundY = Coordinate(o, 1), groundZ = Coordinate(o, 2);
                found = true;
            }
        ASSERT_TRUE(found);
        int checked = 0;
        for (const auto& group : doc["objects"]) {
            std::string name = group.value("name", "");
            if (name != "Trees" && name != "Crows" && name != "Forest Shadows" && name != "Cabin" &&
                name != "Scarecrow")
                continue;
            float gx = Coordinate(group, 0), gy = Coordinate(group, 1), gz = Coordinate(group, 2);
            // Captures gx, gy and gz by reference, so the zeroing in the branch for single props
            // below takes effect inside it.
            auto check = [&](const json& o, const std::string& label) {
                float x = gx + Coordinate(o, 0), y = gy + Coordinate(o, 1), z = gz + Coordinate(o, 2);
                // TerrainHeight takes coordinates relative to the ground: with the ground at x 10,
                // a prop at x 12 is sampled at 2.
                float ground = groundY + content::TerrainHeight(x - groundX, z - groundZ);
                EXPECT_NEAR(y, ground, 0.25f) << label << " at (" << x << ", " << z << ") should stand at y " << ground;
                ++checked;
            };
            if (name == "Trees" || name == "Crows" || name == "Forest Shadows") {
                int i = 0;
                for (const auto& child : group["children"]) check(child, name + "[" + std::to_string(i++) + "]");
            } else {
                // The Cabin and the Scarecrow are checked themselves, so their own position must
                // not count twice: one at x 5 would be tested at x 10.
                gx = gy = gz = 0;
                check(group, name);
            }
        }
        EXPECT_GT(checked, 0);
    }
}
