/*
 * Calls the input callbacks and OnReshape directly, then checks what reaches the current mode and
 * the shared viewState. A RecordingMode installed as currentMode logs each HandleInput call
 * together with the pointer the view held at that moment. This lets the tests check the event
 * codes apart from the pointer normalisation done before dispatch. Reshape tests read the GL
 * projection and viewport back to see how the world maps onto the window, including empty sizes.
 * The last test sends real X key events through GLUT's loop to observe auto-repeat.
 */
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "GlContext.h"
#include "XDisplay.h"
#include "app/FrameLoop.h"
#include "app/Input.h"
#include "modes/GameMode.h"
#include "platform/X11Window.h"
#include "shared/KeyCodes.h"
#include "shared/ViewState.h"

namespace {

// One recorded HandleInput call. Equality ignores mouseX and mouseY, so the zeros in the callback
// table never matter; the pointer is checked by separate tests.
struct Seen {
  int key, x, y;
  bool released;
  float mouseX, mouseY;  // the view's pointer when the mode got the event
  bool operator==(const Seen& o) const {
    return key == o.key && x == o.x && y == o.y && released == o.released;
  }
};

class RecordingMode : public CGameMode {
 public:
  RecordingMode() : CGameMode(&viewState, nullptr, nullptr) {}
  void Draw() override {}
  // Reading view->mouseX and mouseY here, at dispatch time, shows whether the pointer was updated
  // before the mode was called.
  void HandleInput(int key, int x, int y, bool released) override {
    events.push_back({key, x, y, released, view->mouseX, view->mouseY});
  }
  CGameMode* Update(float) override { return nullptr; }
  std::vector<Seen> events;
};

class InputRouting : public ::testing::Test {
 protected:
  // Each test gets a fresh recorder installed as the global currentMode, which the callbacks
  // dispatch to.
  void SetUp() override {
    EnsureGlWindow();
    mode = new RecordingMode;
    currentMode = mode;
  }
  // Deletes whatever currentMode is now, so a test that clears it still works (deleting null does
  // nothing). The reshape back to 1024 by 768 restores the view size the next test assumes.
  void TearDown() override {
    delete currentMode;
    currentMode = nullptr;
    OnReshape(1024, 768);
  }
  RecordingMode* mode = nullptr;
};

struct CallbackCase {
  const char* name;
  void (*send)();
  Seen expected;
};

void PrintTo(const CallbackCase& c, std::ostream* out) { *out << c.name; }

// Plain keys arrive as their unsigned byte, so 255 stays 255. GLUT special keys arrive as 1000
// plus the GLUT code (GLUT_KEY_RIGHT, 102, gives 1102), and mouse buttons as 2000 plus the button.
// Motion arrives as key 0 with the raw position, even outside the window.
const CallbackCase kCallbacks[] = {
    {"plainKeyPressed", [] { OnKeyboard('a', 3, 4); }, {97, 3, 4, false, 0, 0}},
    {"plainKeyReleased", [] { OnKeyboardUp('a', 3, 4); }, {97, 3, 4, true, 0, 0}},
    {"highByteIsUnsigned", [] { OnKeyboard(255, 1, 2); }, {255, 1, 2, false, 0, 0}},
    {"escapePressed", [] { OnKeyboard(27, 0, 0); }, {27, 0, 0, false, 0, 0}},
    {"escapeReleased", [] { OnKeyboardUp(27, 0, 0); }, {27, 0, 0, true, 0, 0}},
    {"rightArrowPressed", [] { OnSpecial(GLUT_KEY_RIGHT, 5, 6); }, {1102, 5, 6, false, 0, 0}},
    {"leftArrowReleased", [] { OnSpecialUp(GLUT_KEY_LEFT, 5, 6); }, {1100, 5, 6, true, 0, 0}},
    {"f1Pressed", [] { OnSpecial(GLUT_KEY_F1, 0, 0); }, {1001, 0, 0, false, 0, 0}},
    {"f11PressedReachesTheMode", [] { OnSpecial(GLUT_KEY_F11, 0, 0); }, {1011, 0, 0, false, 0, 0}},
    {"f11ReleasedReachesTheMode", [] { OnSpecialUp(GLUT_KEY_F11, 0, 0); }, {1011, 0, 0, true, 0, 0}},
    {"leftButtonDown", [] { OnMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 7, 8); }, {2000, 7, 8, false, 0, 0}},
    {"leftButtonUp", [] { OnMouse(GLUT_LEFT_BUTTON, GLUT_UP, 7, 8); }, {2000, 7, 8, true, 0, 0}},
    {"rightButtonDown", [] { OnMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 7, 8); }, {2002, 7, 8, false, 0, 0}},
    {"motion", [] { OnMotion(-20, 2000); }, {0, -20, 2000, false, 0, 0}},
};

class Callback : public InputRouting, public ::testing::WithParamInterface<CallbackCase> {};

// Each case must produce exactly one event; the F11 rows show that key still reaches the mode.
TEST_P(Callback, SendsItsKeyCodeAndReleaseFlag) {
  GetParam().send();
  ASSERT_EQ(mode->events.size(), 1u);
  EXPECT_EQ(mode->events[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Callback, ::testing::ValuesIn(kCallbacks),
                         [](const ::testing::TestParamInfo<CallbackCase>& info) { return info.param.name; });

// Both coordinates are divided by the width, not the height: 512/1024 = 0.5 and 384/1024 = 0.375.
TEST_F(InputRouting, PointerIsNormalisedByTheWidthBeforeTheModeSeesIt) {
  OnReshape(1024, 768);
  OnMotion(512, 384);
  ASSERT_EQ(mode->events.size(), 1u);
  EXPECT_EQ(mode->events[0].mouseX, 0.5f);
  EXPECT_EQ(mode->events[0].mouseY, 0.375f);
  // Beyond the window while a button is held: not clamped.
  OnMotion(-512, 1536);
  EXPECT_EQ(viewState.mouseX, -0.5f);
  EXPECT_EQ(viewState.mouseY, 1.5f);
}

// With width 0 the pointer falls back to (0.5, 0.5) rather than dividing by zero, while the raw x
// and y still reach the mode unchanged.
TEST_F(InputRouting, WithoutAWidthThePointerIsTheCentre) {
  viewState.width = 0;
  OnKeyboard('x', 100, 200);
  ASSERT_EQ(mode->events.size(), 1u);
  EXPECT_EQ(mode->events[0].mouseX, 0.5f);
  EXPECT_EQ(mode->events[0].mouseY, 0.5f);
  EXPECT_EQ(mode->events[0].x, 100);
  EXPECT_EQ(mode->events[0].y, 200);
}

// With currentMode null the callbacks still update viewState: 250/1000 = 0.25 and 100/1000 = 0.1.
TEST_F(InputRouting, WithoutAModeThePointerIsStillRefreshed) {
  delete currentMode;
  currentMode = nullptr;
  OnReshape(1000, 500);
  OnMotion(250, 100);
  EXPECT_EQ(viewState.mouseX, 0.25f);
  EXPECT_EQ(viewState.mouseY, 0.1f);
}

// F11 switches only the game's own window; here GLUT's current window is the test's,
// which stays as it is, and the view stays the whole window, unclamped.
TEST_F(InputRouting, F11WithoutTheGamesWindowLeavesTheViewTheWholeWindow) {
  OnSpecial(GLUT_KEY_F11, 0, 0);
  OnSpecialUp(GLUT_KEY_F11, 0, 0);
  OnReshape(1000, 500);
  // The aspect is height over width, so 500/1000 = 0.5.
  EXPECT_EQ(viewState.width, 1000.0f);
  EXPECT_EQ(viewState.height, 500.0f);
  EXPECT_EQ(viewState.aspect, 0.5f);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[1], 0);
  OnMotion(-250, 600);
  EXPECT_EQ(viewState.mouseX, -0.25f);
  EXPECT_EQ(viewState.mouseY, 0.6f);
  EXPECT_EQ(mode->events.back().x, -250);
  EXPECT_EQ(mode->events.back().y, 600);
}

// Where a world point lands in window pixels (origin bottom-left) under the projection.
void Project(float wx, float wy, float* px, float* py) {
  GLfloat m[16];
  GLint viewport[4];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  glGetIntegerv(GL_VIEWPORT, viewport);
  float cx = m[0] * wx + m[4] * wy + m[12];
  float cy = m[1] * wx + m[5] * wy + m[13];
  *px = viewport[0] + (cx + 1) * 0.5f * viewport[2];
  *py = viewport[1] + (cy + 1) * 0.5f * viewport[3];
}

// World x runs from 0 to 1 across the width and y from 0 to aspect downwards. So (1, 0.75) lands
// at pixel (1024, 0) and (0, 0) at (0, 768). OnReshape also leaves GL_PROJECTION as the matrix
// mode.
TEST_F(InputRouting, ReshapeMapsTheWorldOntoTheWindow) {
  OnReshape(1024, 768);
  EXPECT_EQ(viewState.width, 1024.0f);
  EXPECT_EQ(viewState.height, 768.0f);
  EXPECT_EQ(viewState.aspect, 0.75f);
  GLint matrixMode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  EXPECT_EQ(matrixMode, GL_PROJECTION);
  float px, py;
  Project(1.0f, 0.75f, &px, &py);  // bottom-right corner
  EXPECT_NEAR(px, 1024.0f, 1e-3);
  EXPECT_NEAR(py, 0.0f, 1e-3);
  Project(0.0f, 0.0f, &px, &py);  // top-left corner
  EXPECT_NEAR(px, 0.0f, 1e-3);
  EXPECT_NEAR(py, 768.0f, 1e-3);
}

struct EmptySize {
  int w, h;
};

void PrintTo(const EmptySize& s, std::ostream* out) { *out << s.w << "x" << s.h; }

class EmptyWindow : public InputRouting, public ::testing::WithParamInterface<EmptySize> {};

// A zero width or height is ignored. The aspect stays 0.75 from the earlier shape, the projection
// and pointer stay finite and no GL error is raised. The next real size, 800 by 400, then takes
// effect with aspect 0.5.
TEST_P(EmptyWindow, PutsNoNaNOrInfinityAnywhere) {
  OnReshape(1024, 768);
  OnReshape(GetParam().w, GetParam().h);
  EXPECT_EQ(viewState.aspect, 0.75f) << "the last shape is kept";
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  for (float v : m) EXPECT_TRUE(std::isfinite(v));
  OnMotion(10, 10);
  EXPECT_TRUE(std::isfinite(viewState.mouseX));
  EXPECT_TRUE(std::isfinite(viewState.mouseY));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  OnReshape(800, 400);
  EXPECT_EQ(viewState.aspect, 0.5f) << "a size again: play goes on with it";
}

INSTANTIATE_TEST_SUITE_P(Sizes, EmptyWindow,
                         ::testing::Values(EmptySize{0, 0}, EmptySize{0, 768}, EmptySize{1024, 0}));

// Starting from a default ViewState, an empty first shape leaves aspect 0 but still yields a
// finite projection.
TEST_F(InputRouting, BeforeAnyAreaThereIsNoAspect) {
  viewState = ViewState{};
  OnReshape(0, 0);
  EXPECT_EQ(viewState.aspect, 0.0f);
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  for (float v : m) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A key held for a second on a real window, through real X input: the auto-repeat
// arrives as several presses and the key is released once.
TEST_F(InputRouting, AHeldKeyRepeatsAsPressesAndIsReleasedOnce) {
  // The real callbacks are hooked up and repeats are not ignored, so each X auto-repeat reaches
  // OnKeyboard as another press.
  glutKeyboardFunc(OnKeyboard);
  glutKeyboardUpFunc(OnKeyboardUp);
  glutIgnoreKeyRepeat(0);
  ConfigureX11Window();
  glutPositionWindow(0, 0);
  auto pump = [](double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      glutMainLoopEvent();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  pump(0.5);
  // The pointer is put inside the positioned window before the key goes down. Events from setup
  // are then cleared so only the key's own are counted.
  ASSERT_TRUE(MovePointer(200, 200));
  pump(0.3);
  mode->events.clear();
  ASSERT_TRUE(PressKey("x"));
  pump(1.0);
  ASSERT_TRUE(ReleaseKey("x"));
  pump(0.5);
  int presses = 0, releases = 0;
  // Events for other keys and the pointer are skipped; holding the key for one second should give
  // more than three presses and exactly one release.
  for (const Seen& e : mode->events) {
    if (e.key != 'x') continue;
    (e.released ? releases : presses)++;
  }
  EXPECT_GT(presses, 3);
  EXPECT_EQ(releases, 1);
}

}  // namespace
