/*
 * Checks how CTethermoonMode::HandleInput turns key and pointer events into walls, drags and a
 * quit request. The Event helper writes the pointer position into viewState before each call.
 * Walls come out at those coordinates even though the two integer arguments stay 123 and 456, so
 * the stage reads the pointer from viewState. A left press opens a drag at the pointer, and a left
 * release closes it into a wall with life 5. The tests also pin down which events change nothing,
 * how Escape released mid-drag leads to the menu, and that a drag survives StartStage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "ModeTest.h"
#include "modes/MenuMode.h"
#include "modes/TethermoonMode.h"
#include "shared/KeyCodes.h"

namespace {

class StageInput : public StageTest {
 protected:
  void Event(CTethermoonMode& stage, int key, bool released, float x, float y) {
    viewState.mouseX = x;
    viewState.mouseY = y;
    stage.HandleInput(key, 123, 456, released);
  }
};

TEST_F(StageInput, ALeftButtonDragMakesAWallFromPressToRelease) {
  auto stage = MakeStage(1, false);
  Event(*stage, KEY_MOUSE_LEFT, false, 0.2f, 0.3f);
  EXPECT_TRUE(stage->dragging);
  EXPECT_EQ(stage->dragStartX, 0.2f);
  EXPECT_EQ(stage->dragStartY, 0.3f);
  // Motion during a drag makes no wall; the wall is built at the release, from the release
  // position.
  Event(*stage, KEY_MOTION, false, 0.4f, 0.35f);
  EXPECT_TRUE(stage->dragging);
  EXPECT_TRUE(stage->walls.empty());
  Event(*stage, KEY_MOUSE_LEFT, true, 0.6f, 0.4f);
  EXPECT_FALSE(stage->dragging);
  ASSERT_EQ(stage->walls.size(), 1u);
  const Wall& wall = stage->walls[0];
  EXPECT_EQ(wall.x1, 0.2f);
  EXPECT_EQ(wall.y1, 0.3f);
  EXPECT_EQ(wall.x2, 0.6f);
  EXPECT_EQ(wall.y2, 0.4f);
  EXPECT_EQ(wall.life, 5.0f);

  // A click without moving makes a wall of no length; there is no limit on walls.
  for (int i = 0; i < 200; ++i) {
    Event(*stage, KEY_MOUSE_LEFT, false, 0.5f, 0.5f);
    Event(*stage, KEY_MOUSE_LEFT, true, 0.5f, 0.5f);
  }
  ASSERT_EQ(stage->walls.size(), 201u);
  EXPECT_EQ(stage->walls.back().x1, stage->walls.back().x2);
  EXPECT_EQ(stage->walls.back().y1, stage->walls.back().y2);
  EXPECT_EQ(stage->walls.back().life, 5.0f);
  EXPECT_EQ(stage->walls[0].x2, 0.6f);  // the oldest stays first
}

// An event that must leave the drag, the walls and the quit request as they were, sent with or
// without a drag already open.
struct IgnoredCase {
  const char* name;
  bool dragging;  // before the event
  int key;
  bool released;
};

void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }

class StageIgnoredInput : public StageInput, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(StageIgnoredInput, ChangesNothing) {
  const IgnoredCase& c = GetParam();
  auto stage = MakeStage(1, false);
  // When wanted, the drag opens at (0.2, 0.3); the event then comes at (0.7, 0.6), which must not
  // move the drag start.
  if (c.dragging) Event(*stage, KEY_MOUSE_LEFT, false, 0.2f, 0.3f);
  Event(*stage, c.key, c.released, 0.7f, 0.6f);
  EXPECT_EQ(stage->dragging, c.dragging);
  EXPECT_TRUE(stage->walls.empty());
  EXPECT_FALSE(stage->quitRequested);
  if (c.dragging) {
    EXPECT_EQ(stage->dragStartX, 0.2f);
    EXPECT_EQ(stage->dragStartY, 0.3f);
  }
}

// Only a left press opens a drag, and only a left release during one closes it. Escape quits only
// on release, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Events, StageIgnoredInput,
    ::testing::Values(IgnoredCase{"LeftReleasedWithoutDrag", false, KEY_MOUSE_LEFT, true},
                      IgnoredCase{"LeftPressedDuringDrag", true, KEY_MOUSE_LEFT, false},
                      IgnoredCase{"RightPressed", false, KEY_MOUSE_RIGHT, false},
                      IgnoredCase{"RightReleasedDuringDrag", true, KEY_MOUSE_RIGHT, true},
                      IgnoredCase{"MiddleReleasedDuringDrag", true, KEY_MOUSE_MIDDLE, true},
                      IgnoredCase{"EscapePressed", false, KEY_ESCAPE, false},
                      IgnoredCase{"EscapePressedDuringDrag", true, KEY_ESCAPE, false},
                      IgnoredCase{"SpaceReleased", false, KEY_SPACE, true},
                      IgnoredCase{"LeftArrowPressed", true, KEY_LEFT, false},
                      IgnoredCase{"PointerMotion", true, KEY_MOTION, false}),
    [](const ::testing::TestParamInfo<IgnoredCase>& info) { return std::string(info.param.name); });

TEST_F(StageInput, ReleasingEscapeDuringADragLeavesWithoutTheWall) {
  auto stage = MakeStage(3);
  Event(*stage, KEY_MOUSE_LEFT, false, 0.2f, 0.3f);
  Event(*stage, KEY_ESCAPE, true, 0.4f, 0.3f);
  EXPECT_TRUE(stage->quitRequested);
  // After a quit request, Update returns the next mode, here a menu, and the caller owns it.
  std::unique_ptr<CGameMode> next(stage->Update(0.0625f));
  ASSERT_NE(dynamic_cast<CMenuMode*>(next.get()), nullptr);
  EXPECT_TRUE(stage->walls.empty());
}

TEST_F(StageInput, ADragBegunInOneStageMakesItsWallInTheNext) {
  auto stage = MakeStage(1, false);
  stage->walls.push_back(Wall{0.1f, 0.1f, 0.2f, 0.1f, 5.0f});
  Event(*stage, KEY_MOUSE_LEFT, false, 0.2f, 0.3f);
  // StartStage clears the old stage's walls but keeps the open drag and its start point.
  stage->StartStage(2);
  EXPECT_TRUE(stage->walls.empty());
  EXPECT_TRUE(stage->dragging);
  Event(*stage, KEY_MOUSE_LEFT, true, 0.6f, 0.4f);
  ASSERT_EQ(stage->walls.size(), 1u);
  EXPECT_EQ(stage->walls[0].x1, 0.2f);
  EXPECT_EQ(stage->walls[0].y2, 0.4f);
}

}  // namespace
