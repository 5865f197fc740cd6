/*
 * Exercises CMenuMode's input handling and lifecycle against the shared viewState and world from
 * ModeTest. The tests decide hits by placing viewState's pointer relative to startButton, which
 * the constructor lays out, and pass arbitrary x and y. Arrow presses move stageNumber within 1 to
 * 100. Releasing Space, Enter or line feed, or releasing the left button over the button, sets
 * startRequested, and a later Update turns that request into a CTethermoonMode for the chosen
 * stage. Escape is checked in child processes because releasing it ends the program.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "ModeTest.h"
#include "modes/MenuMode.h"
#include "modes/TethermoonMode.h"
#include "shared/KeyCodes.h"
#include "world/Planet.h"

namespace {

// The pointer in the middle of a menu's start button, or off it: a button's height
// below its bottom edge.
void PointOnButton(const CMenuMode& menu) {
  viewState.mouseX = menu.startButton.x + menu.startButton.w * 0.5f;
  viewState.mouseY = menu.startButton.y + menu.startButton.h * 0.5f;
}
// Keeps x at the button's centre and moves only y, so the two helpers differ in one coordinate.
void PointOffButton(const CMenuMode& menu) {
  viewState.mouseX = menu.startButton.x + menu.startButton.w * 0.5f;
  viewState.mouseY = menu.startButton.y + menu.startButton.h * 2.0f;
}

// One HandleInput call on a menu built at stage, with the pointer on or off the button. stageAfter
// and startAfter are the expected stageNumber and startRequested.
struct InputCase {
  const char* name;
  unsigned int stage;  // the menu's stage before the event
  int key;
  bool released;
  bool pointerOnButton;
  unsigned int stageAfter;
  bool startAfter;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class MenuInput : public ModeTest, public ::testing::WithParamInterface<InputCase> {};

// The x and y of 17 and 23 are arbitrary; in these cases a hit comes from the pointer set above.
TEST_P(MenuInput, ChangesStageOrStartsAsTheTableSays) {
  const InputCase& c = GetParam();
  CMenuMode menu(&viewState, world, nullptr, c.stage);
  if (c.pointerOnButton) {
    PointOnButton(menu);
  } else {
    PointOffButton(menu);
  }
  menu.HandleInput(c.key, 17, 23, c.released);
  EXPECT_EQ(menu.stageNumber, c.stageAfter);
  EXPECT_EQ(menu.startRequested, c.startAfter);
}

// Worked edges: LeftAt99 steps from 99 to 100, LeftAt100 stays at 100 and RightAt1 stays at 1.
// OtherKeyReleased has the pointer on the button, which shows that an unrelated key release starts
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Events, MenuInput,
    ::testing::Values(
        // Plain keys start on release only.
        InputCase{"SpaceReleased", 1, KEY_SPACE, true, false, 1, true},
        InputCase{"SpacePressed", 1, KEY_SPACE, false, false, 1, false},
        InputCase{"LineFeedReleased", 3, KEY_LINE_FEED, true, false, 3, true},
        InputCase{"EnterReleased", 3, KEY_ENTER, true, false, 3, true},
        InputCase{"EnterPressed", 3, KEY_ENTER, false, false, 3, false},
        InputCase{"OtherKeyReleased", 3, 'a', true, true, 3, false},
        // The left button starts on a release over the button.
        InputCase{"LeftButtonReleasedOnButton", 2, KEY_MOUSE_LEFT, true, true, 2, true},
        InputCase{"LeftButtonReleasedElsewhere", 2, KEY_MOUSE_LEFT, true, false, 2, false},
        InputCase{"LeftButtonPressedOnButton", 2, KEY_MOUSE_LEFT, false, true, 2, false},
        InputCase{"RightButtonReleasedOnButton", 2, KEY_MOUSE_RIGHT, true, true, 2, false},
        InputCase{"MiddleButtonReleasedOnButton", 2, KEY_MOUSE_MIDDLE, true, true, 2, false},
        InputCase{"PointerMotionOnButton", 2, KEY_MOTION, false, true, 2, false},
        // Left and down raise the stage, right and up lower it, on press, within 1 to 100.
        InputCase{"LeftPressed", 1, KEY_LEFT, false, false, 2, false},
        InputCase{"DownPressed", 1, KEY_DOWN, false, false, 2, false},
        InputCase{"RightPressed", 5, KEY_RIGHT, false, false, 4, false},
        InputCase{"UpPressed", 5, KEY_UP, false, false, 4, false},
        InputCase{"LeftReleased", 5, KEY_LEFT, true, false, 5, false},
        InputCase{"DownReleased", 5, KEY_DOWN, true, false, 5, false},
        InputCase{"RightReleased", 5, KEY_RIGHT, true, false, 5, false},
        InputCase{"UpReleased", 5, KEY_UP, true, false, 5, false},
        InputCase{"LeftAt99", 99, KEY_LEFT, false, false, 100, false},
        InputCase{"LeftAt100", 100, KEY_LEFT, false, false, 100, false},
        InputCase{"DownAt100", 100, KEY_DOWN, false, false, 100, false},
        InputCase{"RightAt100", 100, KEY_RIGHT, false, false, 99, false},
        InputCase{"RightAt2", 2, KEY_RIGHT, false, false, 1, false},
        InputCase{"RightAt1", 1, KEY_RIGHT, false, false, 1, false},
        InputCase{"UpAt1", 1, KEY_UP, false, false, 1, false},
        // A menu made above 100 keeps its stage; only right and up move it, down to 100.
        InputCase{"LeftAt101", 101, KEY_LEFT, false, false, 101, false},
        InputCase{"DownAt101", 101, KEY_DOWN, false, false, 101, false},
        InputCase{"RightAt101", 101, KEY_RIGHT, false, false, 100, false},
        InputCase{"UpAt101", 101, KEY_UP, false, false, 100, false}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

struct ClickCase {
  const char* name;
  float dx, dy;  // added to the button's top-left corner
  bool dxFromWidth, dyFromHeight;  // measure dx from the right edge, dy from the bottom edge
  bool starts;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class MenuClick : public ModeTest, public ::testing::WithParamInterface<ClickCase> {};

// The button counts as half-open: x in [x, x+w) and y in [y, y+h). A point exactly on the right or
// bottom edge misses, and one 0.0001 inside hits. The offsets 0.1 and 0.03 must lie within the
// button's width and height.
TEST_P(MenuClick, StartsOnTheButtonsLeftAndTopEdgesButNotItsRightAndBottom) {
  const ClickCase& c = GetParam();
  CMenuMode menu(&viewState, world, nullptr, 1);
  const MenuRect& b = menu.startButton;
  viewState.mouseX = (c.dxFromWidth ? b.x + b.w : b.x) + c.dx;
  viewState.mouseY = (c.dyFromHeight ? b.y + b.h : b.y) + c.dy;
  menu.HandleInput(KEY_MOUSE_LEFT, 0, 0, true);
  EXPECT_EQ(menu.startRequested, c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MenuClick,
    ::testing::Values(ClickCase{"LeftEdge", 0.0f, 0.03f, false, false, true},
                      ClickCase{"TopEdge", 0.1f, 0.0f, false, false, true},
                      ClickCase{"RightEdge", 0.0f, 0.03f, true, false, false},
                      ClickCase{"BottomEdge", 0.1f, 0.0f, false, true, false},
                      ClickCase{"JustLeft", -0.0001f, 0.03f, false, false, false},
                      ClickCase{"JustAbove", 0.1f, -0.0001f, false, false, false},
                      ClickCase{"JustInsideRight", -0.0001f, 0.03f, true, false, true},
                      ClickCase{"JustInsideBottom", 0.1f, -0.0001f, false, true, true}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

class Menu : public ModeTest {};

// A click can come before the first frame: the button is where the title's layout puts it
// for the view from the menu's start.
TEST_F(Menu, ButtonIsInPlaceBeforeTheFirstDraw) {
  // The constructor sets startButton from StartButtonRect for the current aspect, so a click
  // before the first Draw already hits the right place. startRequested starts false.
  CMenuMode menu(&viewState, world, nullptr, 1);
  const MenuRect laidOut = StartButtonRect(viewState.aspect);
  EXPECT_FLOAT_EQ(menu.startButton.x, laidOut.x);
  EXPECT_FLOAT_EQ(menu.startButton.y, laidOut.y);
  EXPECT_FLOAT_EQ(menu.startButton.w, laidOut.w);
  EXPECT_FLOAT_EQ(menu.startButton.h, laidOut.h);
  EXPECT_FALSE(menu.startRequested);
}

// Only the position at release matters: pressing off and releasing on starts, while pressing on
// and releasing off does not.
TEST_F(Menu, OnlyTheReleaseCountsForAClick) {
  CMenuMode pressOutside(&viewState, world, nullptr, 1);
  PointOffButton(pressOutside);
  pressOutside.HandleInput(KEY_MOUSE_LEFT, 0, 0, false);
  PointOnButton(pressOutside);
  pressOutside.HandleInput(KEY_MOUSE_LEFT, 0, 0, true);
  EXPECT_TRUE(pressOutside.startRequested);

  CMenuMode pressInside(&viewState, world, nullptr, 1);
  PointOnButton(pressInside);
  pressInside.HandleInput(KEY_MOUSE_LEFT, 0, 0, false);
  PointOffButton(pressInside);
  pressInside.HandleInput(KEY_MOUSE_LEFT, 0, 0, true);
  EXPECT_FALSE(pressInside.startRequested);
}

// Five presses from 1 give 6. Then 200 downs stop at kHighestStage and 200 ups stop at
// kLowestStage, with no wrap-around.
TEST_F(Menu, EveryPressOfAnArrowSteps) {
  CMenuMode menu(&viewState, world, nullptr, 1);
  for (int i = 0; i < 5; ++i) menu.HandleInput(KEY_LEFT, 0, 0, false);
  EXPECT_EQ(menu.stageNumber, 6u);
  for (int i = 0; i < 200; ++i) menu.HandleInput(KEY_DOWN, 0, 0, false);
  EXPECT_EQ(menu.stageNumber, kHighestStage);
  for (int i = 0; i < 200; ++i) menu.HandleInput(KEY_UP, 0, 0, false);
  EXPECT_EQ(menu.stageNumber, kLowestStage);
}

// Both run in a child process: an exit in the wrong place must not end the test program
// itself with a status that passes.
TEST_F(Menu, PressingEscapeDoesNothing) {
  // The threadsafe style re-runs the test program in the child instead of only forking. Exit code
  // 3 means the press neither exited nor requested a start. Code 4 would mean it requested one,
  // and an exit of its own would give a different status.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CMenuMode menu(&viewState, world, nullptr, 1);
  EXPECT_EXIT(
      {
        menu.HandleInput(KEY_ESCAPE, 0, 0, false);
        std::exit(menu.startRequested ? 4 : 3);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(Menu, ReleasingEscapeEndsTheProgramWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CMenuMode menu(&viewState, world, nullptr, 1);
  // Passes only if the release itself ends the process with status 0.
  EXPECT_EXIT(menu.HandleInput(KEY_ESCAPE, 0, 0, true), ::testing::ExitedWithCode(0), "");
}

// With no start requested, Update returns nullptr but still moves the stars.
TEST_F(Menu, UpdateMovesTheWorldAndStaysUntilStarted) {
  CMenuMode menu(&viewState, world, nullptr, 4);
  viewState.mouseX = 1.0f;  // the stars drift left, away from the pointer
  const float before = world->stars[3].x;
  EXPECT_EQ(menu.Update(0.1f), nullptr);
  EXPECT_NE(world->stars[3].x, before);
}

// From stage 1, two left presses give stage 3. Space, Enter and a click on the button each request
// a start, yet the world then holds one planet and three refugees, four entities in all, so the
// stage was set up only once.
TEST_F(Menu, StartOpensTheChosenStageOnce) {
  CMenuMode menu(&viewState, world, nullptr, 1);
  menu.HandleInput(KEY_LEFT, 0, 0, false);
  menu.HandleInput(KEY_LEFT, 0, 0, false);
  menu.HandleInput(KEY_SPACE, 0, 0, true);
  menu.HandleInput(KEY_ENTER, 0, 0, true);
  PointOnButton(menu);
  menu.HandleInput(KEY_MOUSE_LEFT, 0, 0, true);

  // The unique_ptr takes ownership of the mode Update returns.
  std::unique_ptr<CGameMode> next(menu.Update(0.016f));
  auto* stage = dynamic_cast<CTethermoonMode*>(next.get());
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->stageNumber, 3u);
  EXPECT_EQ(stage->view, &viewState);
  EXPECT_EQ(stage->world, world);
  EXPECT_EQ(stage->soundSystem, nullptr);
  // One stage was set up: one planet and its three refugees.
  int planets = 0;
  for (CGameEntity* entity : world->entities) planets += dynamic_cast<CPlanet*>(entity) != nullptr;
  EXPECT_EQ(planets, 1);
  EXPECT_EQ(world->entities.size(), 4u);
}

// The three textures are live and distinct after construction. Deleting through a CGameMode
// pointer checks that they are freed when the menu is destroyed as its base type.
TEST_F(Menu, DestructorDeletesItsThreePictures) {
  auto* menu = new CMenuMode(&viewState, world, nullptr, 1);
  const unsigned int textures[] = {menu->logoTexture, menu->copyrightTexture, menu->startTexture};
  for (unsigned int texture : textures) EXPECT_TRUE(glIsTexture(texture));
  EXPECT_NE(textures[0], textures[1]);
  EXPECT_NE(textures[1], textures[2]);
  EXPECT_NE(textures[0], textures[2]);
  delete static_cast<CGameMode*>(menu);
  for (unsigned int texture : textures) EXPECT_FALSE(glIsTexture(texture));
}

}  // namespace
