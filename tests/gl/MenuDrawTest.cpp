#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ModeTestSupport.h"
#include "modes/MenuMode.h"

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

  srand(11);
  std::vector<float> u;
  for (int i = 0; i < 5; ++i) u.push_back(UnitOf(rand()));
  srand(11);
  FeedbackCapture frame = Frame(menu);
  const float fifth = UnitOf(rand());

  ASSERT_EQ(frame.quads.size(), 1 + kFirstMarker + 1);
  const FeedbackQuad* q = &frame.quads[1];  // after the one star in view
  ExpectGlow(frame.quads[0], 0.1f, 0.4f, 0.005f);

  ExpectPicture(q[kLogo], 0.3f, 0.05f, 0.4f, 0.1f);
  ExpectColour(q[kLogo], 1, 1, 1);
  ExpectPicture(q[kCorner], 0.0f, viewState.aspect - 0.05f, 0.2f, 0.05f);
  ExpectColour(q[kCorner], 1, 1, 1);
  ExpectPicture(q[kButton], 0.35f, (viewState.aspect - 0.1f) * 0.5f, 0.3f, 0.075f);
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

  ExpectGlow(q[kFirstMarker], 0.99f, viewState.aspect - 0.01f, 0.01f);
  ExpectColour(q[kFirstMarker], 1, 1, 0);

  // Four random numbers a frame away from the button, and the beam texture bound again.
  EXPECT_EQ(fifth, u[4]);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), beam);
  viewState.beamTexture = 0;
  glDeleteTextures(1, &beam);
}

struct PointerCase {
  const char* name;
  float x, y;
  bool white;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class MenuButtonColour : public MenuDraw, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(MenuButtonColour, IsWhiteUnderThePointerAndFlickersNearWhiteElsewhere) {
  const PointerCase& c = GetParam();
  CMenuMode menu(&viewState, world, nullptr, 1);
  viewState.mouseX = c.x;
  viewState.mouseY = c.y;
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
    ::testing::Values(PointerCase{"Middle", 0.5f, 0.36f, true},
                      PointerCase{"LeftEdge", 0.35f, 0.36f, true},
                      PointerCase{"TopEdge", 0.5f, 0.325f, true},
                      PointerCase{"RightEdge", 0.65f, 0.36f, false},
                      PointerCase{"BottomEdge", 0.5f, 0.4f, false},
                      PointerCase{"Elsewhere", 0.2f, 0.6f, false}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(MenuDraw, ButtonFollowsTheShapeOfTheWindow) {
  CMenuMode menu(&viewState, world, nullptr, 1);
  EnsureGlWindow(800, 800);
  BeginTestFrame();
  viewState.mouseX = 0.5f;
  viewState.mouseY = 0.47f;  // on the button only once it has moved down
  FeedbackCapture capture = Frame(menu);
  ASSERT_EQ(capture.quads.size(), kFirstMarker + 1);
  ExpectPicture(capture.quads[kButton], 0.35f, 0.45f, 0.3f, 0.075f);
  ExpectColour(capture.quads[kButton], 1, 1, 1);
  EXPECT_FLOAT_EQ(menu.startButton.y, 0.45f);
  EXPECT_FLOAT_EQ(menu.startButton.h, 0.075f);
  ExpectPicture(capture.quads[kCorner], 0.0f, 0.95f, 0.2f, 0.05f);
  ExpectGlow(capture.quads[kFirstMarker], 0.99f, 0.99f, 0.01f);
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
    ExpectGlow(marker, 1.0f - 0.01f * i, viewState.aspect - 0.01f, 0.01f);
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

TEST_F(MenuDraw, PicturesFillTheirRectanglesAndNothingBeyond) {
  CMenuMode menu(&viewState, world, nullptr, 1);
  FillTexture(menu.logoTexture, 255, 0, 0);
  FillTexture(menu.copyrightTexture, 0, 255, 0);
  FillTexture(menu.startTexture, 0, 0, 255);
  viewState.mouseX = 0.36f;  // on the button, so that it is white, far from the probes
  viewState.mouseY = 0.33f;
  viewState.trailX = viewState.mouseX;
  viewState.trailY = viewState.mouseY;
  BeginTestFrame();
  menu.Draw();
  glFinish();

  const float a = viewState.aspect;
  const float in = 3.0f / 1024, out = 3.0f / 1024;  // three pixels either side of an edge
  struct Probe {
    const char* where;
    float x, y;
    Pixel colour;
  };
  const Pixel red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, black{0, 0, 0};
  const float by = (a - 0.1f) * 0.5f;
  const Probe probes[] = {
      {"logo middle", 0.5f, 0.1f, red},
      {"logo left", 0.3f + in, 0.1f, red},
      {"logo right", 0.7f - in, 0.1f, red},
      {"logo top", 0.5f, 0.05f + in, red},
      {"logo bottom", 0.5f, 0.15f - in, red},
      {"left of logo", 0.3f - out, 0.1f, black},
      {"right of logo", 0.7f + out, 0.1f, black},
      {"above logo", 0.5f, 0.05f - out, black},
      {"below logo", 0.5f, 0.15f + out, black},
      {"corner middle", 0.1f, a - 0.025f, green},
      {"corner left", in, a - 0.025f, green},
      {"corner right", 0.2f - in, a - 0.025f, green},
      {"corner top", 0.1f, a - 0.05f + in, green},
      {"right of corner", 0.2f + out, a - 0.025f, black},
      {"above corner", 0.1f, a - 0.05f - out, black},
      {"button middle", 0.5f, by + 0.0375f, blue},
      {"button right", 0.65f - in, by + 0.0375f, blue},
      {"button top", 0.5f, by + in, blue},
      {"button bottom", 0.5f, by + 0.075f - in, blue},
      {"right of button", 0.65f + out, by + 0.0375f, black},
      {"above button", 0.5f, by - out, black},
      {"below button", 0.5f, by + 0.075f + out, black},
  };
  for (const Probe& p : probes) {
    const Pixel got = ReadPixel(p.x, p.y);
    EXPECT_EQ(got.r, p.colour.r) << p.where;
    EXPECT_EQ(got.g, p.colour.g) << p.where;
    EXPECT_EQ(got.b, p.colour.b) << p.where;
  }
}

}  // namespace
