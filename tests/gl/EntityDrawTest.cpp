/*
 * Draws planets, refugees, aliens and a whole world in GL feedback mode, then reads the captured
 * quads back as beams to check ring shape, colour and draw order. ReadBeams turns each run of
 * three quads into one beam, taken from the middle quad's corners. The parameterised Rings cases
 * compare all sixteen beams with an ellipse built from each case's radii factors, phase and
 * half-width. WorldDraw reuses the Rings fixture's 1024 by 768 window. It checks that the star
 * glows come first, then each entity's ring in the order it was added, and that the beam texture
 * is left bound.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Feedback.h"
#include "GlContext.h"
#include "shared/ViewState.h"
#include "world/Alien.h"
#include "world/GameWorld.h"
#include "world/Planet.h"
#include "world/Refugee.h"

namespace {

const double kTwoPiDouble = 6.283185307179586;
const float kColourTolerance = 1e-5f;

// One beam read back from feedback: a beam is three quads (start cap, body, end cap),
// and the body's first two corners sit across the start point, its last two across
// the end point.
struct Beam {
  double startX, startY, endX, endY, halfWidth;
  float r, g, b;
};

// Sums in double, so the midpoint of two float corners takes on no float rounding of its own.
double Mid(float a, float b) { return (static_cast<double>(a) + b) / 2.0; }

// Reads from firstQuad onward, three quads at a time, and leaves out any tail of fewer than three.
// Start and end are the midpoints of the body's two corner pairs. The half-width is half the
// distance across its first pair, and the colour is its first corner's.
std::vector<Beam> ReadBeams(const FeedbackCapture& capture, size_t firstQuad) {
  std::vector<Beam> beams;
  for (size_t q = firstQuad; q + 2 < capture.quads.size(); q += 3) {
    const FeedbackQuad& body = capture.quads[q + 1];
    const FeedbackVertex* v = body.v;
    beams.push_back(Beam{Mid(v[0].x, v[1].x), Mid(v[0].y, v[1].y), Mid(v[2].x, v[3].x),
                         Mid(v[2].y, v[3].y), std::hypot(v[0].x - v[1].x, v[0].y - v[1].y) / 2.0,
                         v[0].r, v[0].g, v[0].b});
  }
  return beams;
}

struct RingCase {
  std::string name;
  std::function<CGameEntity*(CGameWorld*)> make;  // at (0.5, 0.375), radius 0.05
  float age;
  float fadeTimer, fadeDuration;  // fadeTimer -1: not vanishing
  float r, g, b;                  // the colour the ring is drawn in
  double radiusX, radiusY;        // the drawn ring's radii, in units of the radius
  double phase;                   // the angle of the first corner, radians
  double halfWidth;               // of its beams, world units
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class Rings : public ::testing::TestWithParam<RingCase> {
 protected:
  void SetUp() override {
    EnsureGlWindow(1024, 768);
    BeginTestFrame();
  }
};

TEST_P(Rings, SixteenBeamsRoundTheEllipse) {
  const RingCase& c = GetParam();
  const double x = 0.5;
  const double y = 0.375;
  const double radius = 0.05;
  CGameWorld world(&viewState);
  std::unique_ptr<CGameEntity> entity(c.make(&world));
  entity->age = c.age;
  entity->fadeTimer = c.fadeTimer;
  entity->fadeDuration = c.fadeDuration;

  const FeedbackCapture capture = CaptureFeedback([&] { entity->Draw(&viewState); });
  ASSERT_TRUE(capture.allQuads);
  ASSERT_EQ(capture.quads.size(), 48u);  // 16 beams of three quads
  const std::vector<Beam> beams = ReadBeams(capture, 0);

  for (int i = 0; i < 16; ++i) {
    const Beam& beam = beams[i];
    // Corner i and corner i + 1; corner 16 falls on corner 0 and closes the ring.
    const double a0 = i * kTwoPiDouble / 16 + c.phase;
    // For i = 15, a1 is 2 pi plus the phase, the same point as corner 0, so the last beam must end
    // where the first began.
    const double a1 = (i + 1) * kTwoPiDouble / 16 + c.phase;
    // The expected corner is the centre plus the unit circle scaled by the radius and the case's
    // factors: for PlanetAtAgeZero, corner 0 is (0.55, 0.375).
    EXPECT_NEAR(beam.startX, x + std::cos(a0) * radius * c.radiusX, kFeedbackTolerance) << i;
    EXPECT_NEAR(beam.startY, y + std::sin(a0) * radius * c.radiusY, kFeedbackTolerance) << i;
    EXPECT_NEAR(beam.endX, x + std::cos(a1) * radius * c.radiusX, kFeedbackTolerance) << i;
    EXPECT_NEAR(beam.endY, y + std::sin(a1) * radius * c.radiusY, kFeedbackTolerance) << i;
    EXPECT_NEAR(beam.halfWidth, c.halfWidth, kFeedbackTolerance) << i;
    EXPECT_NEAR(beam.r, c.r, kColourTolerance) << i;
    EXPECT_NEAR(beam.g, c.g, kColourTolerance) << i;
    EXPECT_NEAR(beam.b, c.b, kColourTolerance) << i;
  }
}

CGameEntity* MakePlanet(CGameWorld* w) { return new CPlanet(w, 0.5f, 0.375f, 0.05f, 0.1f); }
CGameEntity* MakeRefugee(CGameWorld* w) { return new CRefugee(w, 0.5f, 0.375f, 0.05f); }
CGameEntity* MakeAlien(CGameWorld* w) { return new CAlien(w, 0.5f, 0.375f, 0.05f); }

const float kQuarterThrob = 0.15707964f;  // s: 10 * age = pi / 2

INSTANTIATE_TEST_SUITE_P(
    Cases, Rings,
    ::testing::Values(
        //       name              kind         age   fade          colour              radii        phase  width
        RingCase{"PlanetAtAgeZero", MakePlanet, 0.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.5f, 1.0, 1.0, 0.0, 0.01},
        RingCase{"PlanetTurnsClockwise", MakePlanet, 0.5f, -1.0f, 0.0f, 1.0f, 1.0f, 0.5f, 1.0, 1.0, 0.5, 0.01},
        RingCase{"PlanetVanishing", MakePlanet, 0.0f, 0.25f, 1.0f, 0.25f, 0.25f, 0.125f, 1.75, 1.75, 0.0, 0.01},
        RingCase{"RefugeeAtAgeZero", MakeRefugee, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0, 0.5, 0.0, 0.003},
        RingCase{"RefugeeTurnsAnticlockwise", MakeRefugee, 0.5f, -1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0, 0.5, -0.5, 0.003},
        RingCase{"RefugeeHalfWayThroughItsVanish", MakeRefugee, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 0.5f, 1.5, 0.75, 0.0, 0.003},
        // 2R wide and 1.5R tall at age 0; a quarter throb later 1.5R wide and 2R tall.
        RingCase{"AlienAtAgeZero", MakeAlien, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0, 0.75, 0.0, 0.005},
        RingCase{"AlienAQuarterThrobLater", MakeAlien, kQuarterThrob, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.75, 1.0, 0.0, 0.005},
        RingCase{"AlienDoesNotTurn", MakeAlien, 0.6283185f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0, 0.75, 0.0, 0.005}),
    [](const ::testing::TestParamInfo<RingCase>& info) { return info.param.name; });

// With phase 0 the corners include i = 0, 4, 8 and 12, at 0, 90, 180 and 270 degrees, so the
// extreme start points are the ellipse's own extremes: 0.1 wide and 0.075 tall for radius 0.05.
TEST_F(Rings, AlienIsTwiceItsRadiusWideAndOneAndAHalfTall) {
  CGameWorld world(&viewState);
  CAlien alien(&world, 0.5f, 0.375f, 0.05f);
  const FeedbackCapture capture = CaptureFeedback([&] { alien.Draw(&viewState); });
  ASSERT_TRUE(capture.allQuads);
  // The starting bounds lie outside the ring's range, about 0.45 to 0.55 across and 0.3375 to
  // 0.4125 down, so the first beam replaces all four.
  double left = 1, right = 0, top = 1, bottom = 0;
  for (const Beam& beam : ReadBeams(capture, 0)) {
    left = std::min(left, beam.startX);
    right = std::max(right, beam.startX);
    top = std::min(top, beam.startY);
    bottom = std::max(bottom, beam.startY);
  }
  // Each edge carries up to kFeedbackTolerance of error, so their difference is allowed twice
  // that.
  EXPECT_NEAR(right - left, 2 * 0.05, 2 * kFeedbackTolerance);
  EXPECT_NEAR(bottom - top, 1.5 * 0.05, 2 * kFeedbackTolerance);
}

// ---------------------------------------------------------------------------------
// The world's picture

class WorldDraw : public Rings {};

TEST_F(WorldDraw, StarsThenEntitiesInListOrderWithTheBeamTexture) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  viewState.beamTexture = texture;
  // With nothing bound before the draw, a texture found bound afterwards can only have been bound
  // by world.Draw.
  glBindTexture(GL_TEXTURE_2D, 0);

  CGameWorld world(&viewState);
  // Keep every star whole inside the 1024 by 768 view, where feedback reports it.
  for (int n = 0; n < kStarCount; ++n) {
    // With 300 stars, as the quad count below expects, the last one, n = 299, sits at (0.86,
    // 0.59), the grid's far corner.
    world.stars[n] = {0.1f + 0.04f * (n % 20), 0.1f + 0.035f * (n / 20)};
  }
  world.AddEntity(new CPlanet(&world, 0.3f, 0.3f, 0.02f, 0.1f));
  world.AddEntity(new CAlien(&world, 0.6f, 0.4f, 0.01f));

  const FeedbackCapture capture = CaptureFeedback([&] { world.Draw(); });
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), texture);
  glDeleteTextures(1, &texture);
  // Reset so that later tests do not hand a deleted texture name to a draw.
  viewState.beamTexture = 0;

  ASSERT_TRUE(capture.allQuads);
  // This is 300 star glows, then 48 quads for each of the two rings.
  ASSERT_EQ(capture.quads.size(), 300u + 48u + 48u);
  for (int n = 0; n < kStarCount; ++n) {
    const FeedbackQuad& glow = capture.quads[n];
    // A glow of half-side 0.005: first corner top-left, third bottom-right.
    EXPECT_NEAR(glow.v[0].x, world.stars[n].x - 0.005f, kFeedbackTolerance) << n;
    EXPECT_NEAR(glow.v[0].y, world.stars[n].y - 0.005f, kFeedbackTolerance) << n;
    EXPECT_NEAR(glow.v[2].x, world.stars[n].x + 0.005f, kFeedbackTolerance) << n;
    EXPECT_NEAR(glow.v[2].y, world.stars[n].y + 0.005f, kFeedbackTolerance) << n;
    for (float channel : {glow.v[0].r, glow.v[0].g, glow.v[0].b}) {
      EXPECT_GE(channel, 0.6f - kColourTolerance) << n;
      EXPECT_LE(channel, 1.0f) << n;
    }
  }
  const struct {
    int star;
    float r, g, b;
  } colours[] = {{0, 1.000f, 0.717f, 0.669f}, {1, 0.717f, 0.669f, 0.992f}};
  for (const auto& c : colours) {
    const FeedbackVertex& v = capture.quads[c.star].v[0];
    EXPECT_NEAR(v.r, c.r, 5e-4f) << c.star;
    EXPECT_NEAR(v.g, c.g, 5e-4f) << c.star;
    EXPECT_NEAR(v.b, c.b, 5e-4f) << c.star;
  }

  // The planet's yellow ring, then the alien's red one.
  const std::vector<Beam> beams = ReadBeams(capture, 300);
  ASSERT_EQ(beams.size(), 32u);
  // The planet at (0.3, 0.3) with radius 0.02 and phase 0 puts its first corner at (0.32, 0.3),
  // and its ring's blue is 0.5 as in the planet rows above.
  EXPECT_NEAR(beams[0].startX, 0.32, kFeedbackTolerance);
  EXPECT_NEAR(beams[0].startY, 0.3, kFeedbackTolerance);
  EXPECT_NEAR(beams[0].b, 0.5f, kColourTolerance);
  // Beam 16 is the alien's first: (0.6 + 0.01, 0.4), with no green.
  EXPECT_NEAR(beams[16].startX, 0.61, kFeedbackTolerance);
  EXPECT_NEAR(beams[16].startY, 0.4, kFeedbackTolerance);
  EXPECT_NEAR(beams[16].g, 0.0f, kColourTolerance);
}

}  // namespace
