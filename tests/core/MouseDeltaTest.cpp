/*
 * Checks that mouse motion reported between frames is summed, becomes readable in the next step
 * and is back to zero a step later.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

TEST_F(WorldTest, MouseMotionAddsUpBetweenFramesAndLastsOneFrame) {
    world().AddMouseDelta({3, -1});
    world().AddMouseDelta({2, 4});
    EXPECT_EQ(Input::MouseDelta(), Vector2(0, 0));  // not before the frame that takes it
    Step();
    EXPECT_EQ(Input::MouseDelta(), Vector2(5, 3));
    Step();
    EXPECT_EQ(Input::MouseDelta(), Vector2(0, 0));
}
