#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ModeTest.h"
#include "modes/MenuMode.h"
#include "modes/Overlay.h"

namespace {

// Expects `quad` to be DrawTexturedRect's picture over (x, y, w, h): corners top-left,
// bottom-left, bottom-right, top-right, the picture upright.
void ExpectPicture(const FeedbackQuad& quad, float x, float y, float w, float h) {
  const float corners[4][4] = {
      {x, y, 0, 1}, {x, y + h, 0, 0}, {x + w, y + h, 1, 0}, {x + w, y, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad.v[i].x, corners[i][0], kMarginTolerance) << "vertex " << i;
    EXPECT_NEAR(quad.v[i].y, corners[i][1], kMarginTolerance) << "vertex " << i;
    EXPECT_NEAR(quad.v[i].s, corners[i][2], 1e-6f) << "vertex " << i;
    EXPECT_NEAR(quad.v[i].t, corners[i][3], 1e-6f) << "vertex " << i;
  }
}
void ExpectPicture(const FeedbackQuad& quad, const MenuRect& rect) { ExpectPicture(quad, rect.x, rect.y, rect.w, rect.h); }

// The quads of one menu frame, with no star in view: logo, corner picture, button,
// cursor glow, two of trail, then the markers.
const size_t kLogo = 0, kCorner = 1, kButton = 2, kCursor = 3, kTrail = 4, kFirstMarker = 6;

class MenuDraw : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    ParkStars(world);
    BeginTestFrame();
  }

  FeedbackCapture Frame(CMenuMode& menu) {
    FeedbackCapture capture = CaptureWithMargin([&] { menu.Draw(); });
    EXPECT_TRUE(capture.allQuads);
    return capture;
  }
};

TEST_F(MenuDraw, DrawsTheWorldThenPicturesButtonCursorTrailAndMarkers) {
  CMenuMode menu(&viewState, world, nullptr, 1);
  world->stars[7] = Star{0.1f, 0.4f};
  GLuint beam = 0;
  glGenTextures(1, &beam);
  viewState.beamTexture = beam;
  viewState.mouseX = 0.8f;
  viewState.mouseY = 0.6f;
  viewState.trailX = 0.7f;
  viewState.trailY = 0.55f;
  ASSERT_FALSE(RectContains(StartButtonRect(viewState.aspect), viewState.mouseX, viewState.mouseY))
      << "the button flickers only away from the pointer";

  srand(11);
  std::vector<float> u;
  for (int i = 0; i < 5; ++i) u.push_back(UnitOf(rand()));
  srand(11);
  FeedbackCapture frame = Frame(menu);
  const float fifth = UnitOf(rand());

  ASSERT_EQ(frame.quads.size(), 1 + kFirstMarker + 1);
  const FeedbackQuad* q = &frame.quads[1];  // after the one star in view
  ExpectGlow(frame.quads[0], 0.1f, 0.4f, 0.005f);

  ExpectPicture(q[kLogo], kLogoRect);
  ExpectColour(q[kLogo], 1, 1, 1);
  ExpectPicture(q[kCorner], CornerPictureRect(viewState.aspect));
  ExpectColour(q[kCorner], 1, 1, 1);
  ExpectPicture(q[kButton], StartButtonRect(viewState.aspect));
  // Drawn blue first, then green, then red.
  const float swing = 1.0f - 0.8f;
  ExpectColour(q[kButton], 0.8f + swing * u[2], 0.8f + swing * u[1], 0.8f + swing * u[0]);

  ExpectGlow(q[kCursor], 0.8f, 0.6f, 0.01f + 0.01f * u[3]);
  ExpectColour(q[kCursor], 1, 1, 0);
  // The trail's body: yellow at the pointer, black where the pointer was; a black cap.
  const FeedbackQuad& body = q[kTrail];
  EXPECT_NEAR((body.v[0].x + body.v[1].x) * 0.5f, 0.8f, kMarginTolerance);
  EXPECT_NEAR((body.v[0].y + body.v[1].y) * 0.5f, 0.6f, kMarginTolerance);
  EXPECT_NEAR((body.v[2].x + body.v[3].x) * 0.5f, 0.7f, kMarginTolerance);
  EXPECT_NEAR((body.v[2].y + body.v[3].y) * 0.5f, 0.55f, kMarginTolerance);
  for (int i : {0, 1}) EXPECT_EQ(body.v[i].r + body.v[i].g + body.v[i].b, 2.0f);
  for (int i : {2, 3}) EXPECT_EQ(body.v[i].r + body.v[i].g + body.v[i].b, 0.0f);
  ExpectColour(q[kTrail + 1], 0, 0, 0);
  EXPECT_EQ(viewState.trailX, 0.8f);
  EXPECT_EQ(viewState.trailY, 0.6f);

  ExpectGlow(q[kFirstMarker], 1.0f - kMarkerSpacing, viewState.aspect - kMarkerSize, kMarkerSize);
  ExpectColour(q[kFirstMarker], 1, 1, 0);

  // Four random numbers a frame away from the button, and the beam texture bound again.
  EXPECT_EQ(fifth, u[4]);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), beam);
  viewState.beamTexture = 0;
  glDeleteTextures(1, &beam);
}

// The pointer's place as a share of the button's width and height from its top-left
// corner: 0 and 1 lie on its edges.
struct PointerCase {
  const char* name;
  float acrossButton, downButton;
  bool white;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class MenuButtonColour : public MenuDraw, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(MenuButtonColour, IsWhiteUnderThePointerAndFlickersNearWhiteElsewhere) {
  const PointerCase& c = GetParam();
  CMenuMode menu(&viewState, world, nullptr, 1);
  const MenuRect button = StartButtonRect(viewState.aspect);
  viewState.mouseX = button.x + c.acrossButton * button.w;
  viewState.mouseY = button.y + c.downButton * button.h;
  std::vector<FeedbackVertex> colours;
  for (int frame = 0; frame < 20; ++frame) {
    srand(100 + frame);
    FeedbackCapture capture = Frame(menu);
    ASSERT_EQ(capture.quads.size(), kFirstMarker + 1);
    const FeedbackVertex& v = capture.quads[kButton].v[0];
    colours.push_back(v);
    // Under the pointer the button takes no random number; the glow takes the first.
    const int next = rand();
    srand(100 + frame);
    const int drawsTaken = c.white ? 1 : 4;
    for (int i = 0; i < drawsTaken; ++i) rand();
    EXPECT_EQ(next, rand());
  }
  bool changed = false;
  for (const FeedbackVertex& v : colours) {
    if (c.white) {
      EXPECT_EQ(v.r, 1.0f);
      EXPECT_EQ(v.g, 1.0f);
      EXPECT_EQ(v.b, 1.0f);
    } else {
      for (float channel : {v.r, v.g, v.b}) {
        EXPECT_GE(channel, 0.8f);
        EXPECT_LE(channel, 1.0f);
      }
    }
    changed = changed || v.r != colours[0].r || v.g != colours[0].g || v.b != colours[0].b;
  }
  EXPECT_EQ(changed, !c.white);
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, MenuButtonColour,
    ::testing::Values(PointerCase{"Middle", 0.5f, 0.5f, true},
                      PointerCase{"LeftEdge", 0.0f, 0.5f, true},
                      PointerCase{"TopEdge", 0.5f, 0.0f, true},
                      PointerCase{"RightEdge", 1.0f, 0.5f, false},
                      PointerCase{"BottomEdge", 0.5f, 1.0f, false},
                      PointerCase{"Elsewhere", -0.5f, 3.5f, false}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(MenuDraw, ButtonFollowsTheShapeOfTheWindow) {
  CMenuMode menu(&viewState, world, nullptr, 1);
  const MenuRect before = menu.startButton;
  EnsureGlWindow(800, 800);
  BeginTestFrame();
  const MenuRect square = StartButtonRect(1.0f);
  // On the button only once it has moved down.
  viewState.mouseX = square.x + square.w * 0.5f;
  viewState.mouseY = square.y + square.h * 0.5f;
  ASSERT_FALSE(RectContains(before, viewState.mouseX, viewState.mouseY));
  FeedbackCapture capture = Frame(menu);
  ASSERT_EQ(capture.quads.size(), kFirstMarker + 1);
  ExpectPicture(capture.quads[kButton], square);
  ExpectColour(capture.quads[kButton], 1, 1, 1);
  EXPECT_FLOAT_EQ(menu.startButton.y, square.y);
  EXPECT_FLOAT_EQ(menu.startButton.h, square.h);
  ExpectPicture(capture.quads[kCorner], CornerPictureRect(1.0f));
  ExpectGlow(capture.quads[kFirstMarker], 1.0f - kMarkerSpacing, 1.0f - kMarkerSize, kMarkerSize);
}

class MenuMarkers : public MenuDraw, public ::testing::WithParamInterface<unsigned int> {};

TEST_P(MenuMarkers, OneYellowMarkerPerStageLeftwardsFromTheBottomRightCorner) {
  const unsigned int stage = GetParam();
  CMenuMode menu(&viewState, world, nullptr, stage);
  FeedbackCapture capture = Frame(menu);
  ASSERT_EQ(capture.quads.size(), kFirstMarker + stage);
  for (unsigned int i = 1; i <= stage; ++i) {
    SCOPED_TRACE("marker " + std::to_string(i));
    const FeedbackQuad& marker = capture.quads[kFirstMarker + i - 1];
    ExpectGlow(marker, 1.0f - kMarkerSpacing * i, viewState.aspect - kMarkerSize, kMarkerSize);
    ExpectColour(marker, 1, 1, 0);
  }
}

// 7: the menu after leaving stage 7; 100 reaches the left edge; 101 lies past it.
INSTANTIATE_TEST_SUITE_P(Stages, MenuMarkers, ::testing::Values(1u, 2u, 7u, 100u, 101u));

// Fills `texture` with one colour.
void FillTexture(unsigned int texture, unsigned char r, unsigned char g, unsigned char b) {
  const unsigned char pixel[3] = {r, g, b};
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

struct Pixel {
  unsigned char r, g, b;
};

// The colour drawn at world position (x, y) of the 1024 by 768 view.
Pixel ReadPixel(float x, float y) {
  const int column = static_cast<int>(x * viewState.width);
  const int row = static_cast<int>(viewState.height) - 1 - static_cast<int>(y * viewState.width);
  unsigned char rgba[4] = {};
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(column, row, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return Pixel{rgba[0], rgba[1], rgba[2]};
}

// Which edges of a picture's rectangle are probed.
struct Edges {
  bool left, right, top, bottom;
};

struct Probe {
  std::string where;
  float x, y;
  Pixel colour;
};

// Probes of the picture `name` over `rect` in `colour`: its middle and three pixels in
// from each edge of `inside`, and black three pixels out from each edge of `outside`.
void AddProbes(std::vector<Probe>* probes, const std::string& name, const MenuRect& rect, Pixel colour,
               Edges inside, Edges outside) {
  const float px = 3.0f / viewState.width;  // three pixels, in world units
  const float midX = rect.x + rect.w * 0.5f, midY = rect.y + rect.h * 0.5f;
  const float right = rect.x + rect.w, bottom = rect.y + rect.h;
  const Pixel black{0, 0, 0};
  probes->push_back({name + " middle", midX, midY, colour});
  if (inside.left) probes->push_back({name + " left", rect.x + px, midY, colour});
  if (inside.right) probes->push_back({name + " right", right - px, midY, colour});
  if (inside.top) probes->push_back({name + " top", midX, rect.y + px, colour});
  if (inside.bottom) probes->push_back({name + " bottom", midX, bottom - px, colour});
  if (outside.left) probes->push_back({"left of " + name, rect.x - px, midY, black});
  if (outside.right) probes->push_back({"right of " + name, right + px, midY, black});
  if (outside.top) probes->push_back({"above " + name, midX, rect.y - px, black});
  if (outside.bottom) probes->push_back({"below " + name, midX, bottom + px, black});
}

TEST_F(MenuDraw, PicturesFillTheirRectanglesAndNothingBeyond) {
  CMenuMode menu(&viewState, world, nullptr, 1);
  FillTexture(menu.logoTexture, 255, 0, 0);
  FillTexture(menu.copyrightTexture, 0, 255, 0);
  FillTexture(menu.startTexture, 0, 0, 255);
  const MenuRect button = StartButtonRect(viewState.aspect);
  // On the button's top-left corner, so that it is white, far from the probes.
  viewState.mouseX = button.x + 0.01f;
  viewState.mouseY = button.y + 0.005f;
  viewState.trailX = viewState.mouseX;
  viewState.trailY = viewState.mouseY;
  BeginTestFrame();
  menu.Draw();
  glFinish();

  // The corner picture's left and bottom edges are the view's, and the button's left
  // edge lies by the cursor.
  std::vector<Probe> probes;
  AddProbes(&probes, "logo", kLogoRect, Pixel{255, 0, 0}, {true, true, true, true}, {true, true, true, true});
  AddProbes(&probes, "corner", CornerPictureRect(viewState.aspect), Pixel{0, 255, 0}, {true, true, true, false},
            {false, true, true, false});
  AddProbes(&probes, "button", button, Pixel{0, 0, 255}, {false, true, true, true}, {false, true, true, true});
  for (const Probe& p : probes) {
    const Pixel got = ReadPixel(p.x, p.y);
    EXPECT_EQ(got.r, p.colour.r) << p.where;
    EXPECT_EQ(got.g, p.colour.g) << p.where;
    EXPECT_EQ(got.b, p.colour.b) << p.where;
  }
}

}  // namespace
