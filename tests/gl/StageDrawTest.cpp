/*
 * Checks the quads that CTethermoonMode::Draw submits in one frame, captured through feedback with
 * a margin around the view. The StageDraw fixture parks the stars and puts the pointer and the
 * cursor trail's stored point together at (0.7, 0.5), and most tests also move every entity out of
 * view. A frame then holds only the cursor, walls, dragged wall, time bar, markers and banner, in
 * that order. Tests find each part by its index in the quad list, so a change to what Draw
 * submits, or in what order, shifts every index after it. Randomness is pinned with srand, so the
 * flicker and the cursor size can be recomputed from rand.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ModeTest.h"
#include "modes/Overlay.h"
#include "modes/TethermoonMode.h"

namespace {

// Quads of one stage frame with nothing of the world in view: the cursor glow, two of
// its trail, three per wall, three for the wall being dragged, the time bar's glow and
// two of its trail, a glow per marker, and the banner.
const size_t kBeamQuads = 3;
// A trail is two quads, its body and its start cap with no end cap; a beam is start cap, body and
// end cap.
const size_t kTrailQuads = 2;

// With stage 1 and nothing else in view, a frame is 1 + kTrailQuads + 1 + kTrailQuads + 1 quads:
// the cursor glow and trail, the time bar glow and trail, and one marker.
class StageDraw : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    ParkStars(world);
    // The pointer and the trail point coincide, so the cursor trail has no length but still
    // submits its kTrailQuads quads, which keeps the counts below fixed.
    viewState.mouseX = 0.7f;
    viewState.mouseY = 0.5f;
    viewState.trailX = 0.7f;
    viewState.trailY = 0.5f;
    BeginTestFrame();
  }

  // Moves the stars and every entity far out of view, so that only the stage's own
  // drawing shows.
  void ParkEntities() {
    ParkStars(world);
    for (CGameEntity* entity : world->entities) PlaceStill(entity, 5.0f, 5.0f);
  }

  FeedbackCapture Frame(CTethermoonMode& stage) {
    // The margin lets quads that lie partly off screen be captured, such as the time bar's cap
    // left of x = 0. EXPECT rather than ASSERT lets the caller's count check still run and report.
    FeedbackCapture capture = CaptureWithMargin([&] { stage.Draw(); });
    EXPECT_TRUE(capture.allQuads);
    return capture;
  }
};

TEST_F(StageDraw, DrawsWorldCursorWallsDragTimeBarAndMarkersInOrder) {
  auto stage = MakeStage(2, false);
  ParkEntities();
  // Only star 0 is put in view, so it is the frame's first quad.
  world->stars[0] = Star{0.1f, 0.4f};
  stage->walls.push_back(Wall{0.2f, 0.4f, 0.6f, 0.4f, 5.0f});
  stage->dragging = true;
  stage->dragStartX = 0.3f;
  stage->dragStartY = 0.5f;
  // The glow sits at timeBar / timeBarFull of the width, as StageTimeBar checks, which puts it at
  // x = 0.75 below.
  stage->timeBar = 45.0f;
  // The stored trail point differs from the pointer, so the cursor trail has length: its body runs
  // from the pointer at x 0.7 back to (0.6, 0.45).
  viewState.trailX = 0.6f;
  viewState.trailY = 0.45f;

  // Five numbers are drawn from seed 17, then the seed is reset so the frame draws the same
  // sequence. u[0] sizes the cursor glow and u[1] to u[3] colour the dragged wall. u[4] must be
  // the next number after the frame, which proves the frame used exactly four.
  srand(17);
  std::vector<float> u;
  for (int i = 0; i < 5; ++i) u.push_back(UnitOf(rand()));
  srand(17);
  FeedbackCapture frame = Frame(*stage);
  const float fifth = UnitOf(rand());

  // Star, cursor glow, cursor trail, wall, dragged wall, time bar glow, time bar trail and two
  // markers for stage 2 make 15 quads. There is no banner, because the stage is not over.
  ASSERT_EQ(frame.quads.size(), 1 + 1 + kTrailQuads + kBeamQuads + kBeamQuads + 1 + kTrailQuads + 2);
  const FeedbackQuad* q = frame.quads.data();
  ExpectGlow(q[0], 0.1f, 0.4f, 0.005f);  // the world's one star in view comes first

  // The cursor glow's half-width is 0.01 plus up to 0.01 more, scaled by u[0].
  ExpectGlow(q[1], 0.7f, 0.5f, 0.01f + 0.01f * u[0]);
  ExpectColour(q[1], 1, 1, 1);
  const FeedbackQuad& trailBody = q[2];
  EXPECT_NEAR((trailBody.v[0].x + trailBody.v[1].x) * 0.5f, 0.7f, kMarginTolerance);
  EXPECT_NEAR((trailBody.v[2].x + trailBody.v[3].x) * 0.5f, 0.6f, kMarginTolerance);
  EXPECT_NEAR((trailBody.v[2].y + trailBody.v[3].y) * 0.5f, 0.45f, kMarginTolerance);
  // The cursor trail is white at the pointer and fades fully to black, so its far vertices sum to
  // exactly 0.
  for (int i : {0, 1}) EXPECT_EQ(trailBody.v[i].r + trailBody.v[i].g + trailBody.v[i].b, 3.0f);
  for (int i : {2, 3}) EXPECT_EQ(trailBody.v[i].r + trailBody.v[i].g + trailBody.v[i].b, 0.0f);
  ExpectColour(q[3], 0, 0, 0);
  // Drawing copies the pointer into the stored trail point, so the next frame's trail starts here.
  EXPECT_EQ(viewState.trailX, 0.7f);
  EXPECT_EQ(viewState.trailY, 0.5f);

  // At life 5 the wall's half-width is 0.01, which widens its bounds by 0.01 past each end point
  // and on each side of y 0.4.
  const Box wall = BoundsOf(&q[4], kBeamQuads);
  EXPECT_NEAR(wall.left, 0.19f, kMarginTolerance);
  EXPECT_NEAR(wall.right, 0.61f, kMarginTolerance);
  EXPECT_NEAR(wall.top, 0.39f, kMarginTolerance);
  EXPECT_NEAR(wall.bottom, 0.41f, kMarginTolerance);
  for (size_t i = 0; i < kBeamQuads; ++i) ExpectColour(q[4 + i], 1, 1, 1);

  // Red from the third draw, green from the second, blue from the first.
  const Box drag = BoundsOf(&q[7], kBeamQuads);
  // The dragged wall runs from the drag start to the pointer at x 0.7, with the same 0.01
  // half-width.
  EXPECT_NEAR(drag.left, 0.29f, kMarginTolerance);
  EXPECT_NEAR(drag.right, 0.71f, kMarginTolerance);
  EXPECT_NEAR(drag.CentreY(), 0.5f, kMarginTolerance);
  // Each channel is 0.6 plus 0.4 times a random unit, so it stays in [0.6, 1], as the flicker test
  // checks.
  const float swing = 1.0f - 0.6f;
  for (size_t i = 0; i < kBeamQuads; ++i) {
    ExpectColour(q[7 + i], 0.6f + swing * u[3], 0.6f + swing * u[2], 0.6f + swing * u[1]);
  }

  ExpectGlow(q[10], 0.75f, kTimeBarY, kTimeBarHalfWidth);
  ExpectColour(q[10], 0.5f, 1, 0);
  const FeedbackQuad& barBody = q[11];
  EXPECT_NEAR((barBody.v[0].x + barBody.v[1].x) * 0.5f, 0.75f, kMarginTolerance);
  // The bar's trail runs from its glow back to the left edge at x 0, where it is black.
  EXPECT_NEAR((barBody.v[2].x + barBody.v[3].x) * 0.5f, 0.0f, kMarginTolerance);
  EXPECT_NEAR(BoundsOf(&barBody, 1).CentreY(), kTimeBarY, kMarginTolerance);
  for (int i : {0, 1}) {
    EXPECT_EQ(barBody.v[i].r, 0.5f);
    EXPECT_EQ(barBody.v[i].g, 1.0f);
  }
  for (int i : {2, 3}) EXPECT_EQ(barBody.v[i].r + barBody.v[i].g + barBody.v[i].b, 0.0f);

  // Markers are placed leftward from the right edge, kMarkerSpacing apart, with the first at 1 -
  // kMarkerSpacing.
  ExpectGlow(q[13], 1.0f - kMarkerSpacing, viewState.aspect - kMarkerSize, kMarkerSize);
  ExpectGlow(q[14], 1.0f - 2.0f * kMarkerSpacing, viewState.aspect - kMarkerSize, kMarkerSize);
  EXPECT_EQ(fifth, u[4]);  // four random numbers while dragging
}

// A wall's remaining life and the half-width it must then be drawn with. The cases keep 0.01 while
// a second or more is left, then use 0.01 times the life, so 0.25 s gives 0.0025. zeroLength makes
// both end points equal.
struct WallCase {
  const char* name;
  float life;
  float halfWidth;
  bool zeroLength;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class StageWallWidth : public StageDraw, public ::testing::WithParamInterface<WallCase> {};

TEST_P(StageWallWidth, KeepsItsFullWidthUntilItsLastSecond) {
  const WallCase& c = GetParam();
  auto stage = MakeStage(1, false);
  ParkEntities();
  // A zero-length wall still submits its kBeamQuads, and its bounds become a square of side 2 ×
  // halfWidth around (0.2, 0.4).
  const float x2 = c.zeroLength ? 0.2f : 0.6f;
  stage->walls.push_back(Wall{0.2f, 0.4f, x2, 0.4f, c.life});
  FeedbackCapture frame = Frame(*stage);
  ASSERT_EQ(frame.quads.size(), 1 + kTrailQuads + kBeamQuads + 1 + kTrailQuads + 1);
  // The wall follows the cursor glow and trail, so it starts at index 1 + kTrailQuads.
  const Box wall = BoundsOf(&frame.quads[1 + kTrailQuads], kBeamQuads);
  EXPECT_NEAR(wall.left, 0.2f - c.halfWidth, kMarginTolerance);
  EXPECT_NEAR(wall.right, x2 + c.halfWidth, kMarginTolerance);
  EXPECT_NEAR(wall.top, 0.4f - c.halfWidth, kMarginTolerance);
  EXPECT_NEAR(wall.bottom, 0.4f + c.halfWidth, kMarginTolerance);
}

// The generator turns each case's name into its test name, so the names must stay unique and made
// only of letters and digits.
INSTANTIATE_TEST_SUITE_P(Lives, StageWallWidth,
                         ::testing::Values(WallCase{"New", 5.0f, 0.01f, false},
                                           WallCase{"ThreeSecondsLeft", 3.0f, 0.01f, false},
                                           WallCase{"OneSecondLeft", 1.0f, 0.01f, false},
                                           WallCase{"HalfASecondLeft", 0.5f, 0.005f, false},
                                           WallCase{"QuarterSecondLeft", 0.25f, 0.0025f, false},
                                           WallCase{"DotNew", 5.0f, 0.01f, true},
                                           WallCase{"DotHalfASecondLeft", 0.5f, 0.005f, true}),
                         [](const ::testing::TestParamInfo<WallCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(StageDraw, TheDraggedWallFlickersInPaleColours) {
  auto stage = MakeStage(1, false);
  ParkEntities();
  stage->dragging = true;
  stage->dragStartX = 0.3f;
  stage->dragStartY = 0.5f;
  std::vector<FeedbackVertex> colours;
  for (int frame = 0; frame < 30; ++frame) {
    // A different seed each frame gives the colour a chance to change, while the bounds must stay
    // where they are.
    srand(200 + frame);
    FeedbackCapture capture = Frame(*stage);
    ASSERT_EQ(capture.quads.size(), 1 + kTrailQuads + kBeamQuads + 1 + kTrailQuads + 1);
    const FeedbackQuad* beam = &capture.quads[1 + kTrailQuads];
    const Box box = BoundsOf(beam, kBeamQuads);
    EXPECT_NEAR(box.left, 0.29f, kMarginTolerance);
    EXPECT_NEAR(box.right, 0.71f, kMarginTolerance);
    EXPECT_NEAR(box.bottom - box.top, 0.02f, kMarginTolerance);
    colours.push_back(beam[0].v[0]);
  }
  bool changed = false;
  for (const FeedbackVertex& v : colours) {
    for (float channel : {v.r, v.g, v.b}) {
      EXPECT_GE(channel, 0.6f);
      EXPECT_LE(channel, 1.0f);
    }
    // At least one of the 30 frames must differ from the first in some channel.
    changed = changed || v.r != colours[0].r || v.g != colours[0].g || v.b != colours[0].b;
  }
  EXPECT_TRUE(changed);

  // Once the drag is over no beam follows the pointer.
  stage->dragging = false;
  // Without the drag, the frame loses exactly the dragged wall's kBeamQuads.
  EXPECT_EQ(Frame(*stage).quads.size(), 1 + kTrailQuads + 1 + kTrailQuads + 1);
}

class StageTimeBar : public StageDraw, public ::testing::WithParamInterface<float> {};

TEST_P(StageTimeBar, RunsFromTheLeftEdgeToItsShareOfTheWidth) {
  // A share of 0 leaves a trail of no length, with both ends at x 0.
  const float share = GetParam();
  auto stage = MakeStage(1, false);
  ParkEntities();
  stage->timeBar = share * stage->timeBarFull;
  FeedbackCapture frame = Frame(*stage);
  ASSERT_EQ(frame.quads.size(), 1 + kTrailQuads + 1 + kTrailQuads + 1);
  const FeedbackQuad* bar = &frame.quads[1 + kTrailQuads];
  ExpectGlow(bar[0], share, kTimeBarY, kTimeBarHalfWidth);
  ExpectColour(bar[0], 0.5f, 1, 0);
  // The lit end of the trail is at the glow; it fades to black at the left edge, and
  // its cap left of the edge is black.
  const FeedbackQuad& body = bar[1];
  for (int i : {0, 1}) {
    EXPECT_NEAR(body.v[i].x, share, kMarginTolerance);
    EXPECT_EQ(body.v[i].r, 0.5f);
    EXPECT_EQ(body.v[i].g, 1.0f);
    EXPECT_EQ(body.v[i].b, 0.0f);
  }
  for (int i : {2, 3}) {
    EXPECT_NEAR(body.v[i].x, 0.0f, kMarginTolerance);
    EXPECT_EQ(body.v[i].r + body.v[i].g + body.v[i].b, 0.0f);
  }
  // The cap reaches kTimeBarHalfWidth left of x 0 and is black, because the fade is complete at
  // that end.
  ExpectColour(bar[2], 0, 0, 0);
  const Box cap = BoundsOf(&bar[2], 1);
  EXPECT_NEAR(cap.left, -kTimeBarHalfWidth, kMarginTolerance);
  EXPECT_NEAR(cap.right, 0.0f, kMarginTolerance);
}

INSTANTIATE_TEST_SUITE_P(Shares, StageTimeBar, ::testing::Values(1.0f, 0.5f, 0.25f, 0.0f));

// In the stage 1 and stage 6 cases there is one marker per refugee the stage began with. A rescue
// or a death turns a marker blue without removing it.
struct MarkerCase {
  const char* name;
  unsigned int stage;
  unsigned int rescues;  // refugees taken out as saved
  unsigned int deaths;   // refugees taken out as killed, after the rescues
  bool lose;
  const char* colours;   // from the right: R still needed, G in play beyond those, B gone
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class StageMarkers : public StageDraw, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(StageMarkers, ShowRefugeesNeededInPlayAndGone) {
  const MarkerCase& c = GetParam();
  auto stage = MakeStage(c.stage, false);
  // Rescues come first. Each one removes the front refugee after starting its vanish, and only
  // rescues lower refugeesToSave, so deaths leave the red count as it was.
  for (unsigned int i = 0; i < c.rescues + c.deaths; ++i) {
    StartVanish(stage->refugees.front(), 0.5f);
    stage->refugees.erase(stage->refugees.begin());
    if (i < c.rescues) --stage->refugeesToSave;
  }
  // WinStage runs only when the rescues brought the count to zero, as in SixWon.
  if (c.rescues > 0 && stage->refugeesToSave == 0) stage->WinStage();
  if (c.lose) stage->LoseStage();
  ParkEntities();

  const std::string expected = c.colours;
  // A won or lost stage adds the banner quad after the markers.
  const bool over = stage->refugeesToSave == 0 || stage->refugees.empty();
  FeedbackCapture frame = Frame(*stage);
  // Markers follow the cursor glow and trail and the time bar glow and trail.
  const size_t first = 1 + kTrailQuads + 1 + kTrailQuads;
  ASSERT_EQ(frame.quads.size(), first + expected.size() + (over ? 1 : 0));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("marker " + std::to_string(i));
    const FeedbackQuad& marker = frame.quads[first + i];
    ExpectGlow(marker, 1.0f - static_cast<float>(i + 1) * kMarkerSpacing, viewState.aspect - kMarkerSize,
               kMarkerSize);
    switch (expected[i]) {
      case 'R': ExpectColour(marker, 1, 0, 0); break;
      case 'G': ExpectColour(marker, 0.2f, 1, 0.5f); break;
      // Any letter other than R and G means a refugee that is gone.
      default: ExpectColour(marker, 0, 0, 1); break;
    }
  }
}

// In SixWon, three rescues bring the number still needed to zero, which leaves two refugees in
// play and four gone.
INSTANTIATE_TEST_SUITE_P(
    Stages, StageMarkers,
    ::testing::Values(MarkerCase{"StageOne", 1, 0, 0, false, "R"},
                      MarkerCase{"SixAtStart", 6, 0, 0, false, "RRRGGG"},
                      MarkerCase{"SixAfterARescue", 6, 1, 0, false, "RRGGGB"},
                      MarkerCase{"SixAfterADeath", 6, 0, 1, false, "RRRGGB"},
                      MarkerCase{"SixLost", 6, 0, 2, true, "RRRBBB"},
                      MarkerCase{"SixWon", 6, 3, 1, false, "GGBBBB"},
                      MarkerCase{"HundredAndOne", 101, 0, 0, false,
                                 "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR"
                                 "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG"}),
    [](const ::testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

TEST_F(StageDraw, TheBannerShowsFromTheEndOfAStageUntilTheNextBegins) {
  GLuint beam = 0;
  glGenTextures(1, &beam);
  // The test's own texture is set as the beam texture, so the binding left after each frame can be
  // told apart from the banners' textures.
  viewState.beamTexture = beam;
  auto stage = MakeStage(1, false);
  Settle(*stage);
  const size_t withoutBanner = 1 + kTrailQuads + 1 + kTrailQuads + 1;
  auto boundTexture = [] {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return static_cast<GLuint>(bound);
  };
  // Runs the given number of 0.0625 s updates, parks the entities out of view and draws one frame.
  auto frameAfter = [&](int updates) {
    for (int i = 0; i < updates; ++i) EXPECT_TRUE(Run(*stage, 1, 0.0625f));
    ParkEntities();
    FeedbackCapture capture = Frame(*stage);
    Settle(*stage);
    return capture;
  };

  EXPECT_EQ(frameAfter(1).quads.size(), withoutBanner);
  EXPECT_EQ(boundTexture(), beam);

  // Won: the refugee reaches the planet.
  PlaceStill(stage->refugees[0], 0.5f, 0.3f);
  // The banner is the last quad and fills kStageOverBannerRect; after the frame the won texture
  // stays bound instead of the beam texture.
  FeedbackCapture won = frameAfter(1);
  ASSERT_EQ(won.quads.size(), withoutBanner + 1);
  const FeedbackQuad& banner = won.quads.back();
  const MenuRect& place = kStageOverBannerRect;
  EXPECT_NEAR(banner.v[0].x, place.x, kMarginTolerance);
  EXPECT_NEAR(banner.v[0].y, place.y, kMarginTolerance);
  EXPECT_NEAR(banner.v[2].x, place.x + place.w, kMarginTolerance);
  EXPECT_NEAR(banner.v[2].y, place.y + place.h, kMarginTolerance);
  ExpectColour(banner, 1, 1, 1);
  EXPECT_EQ(boundTexture(), stage->wonTexture);
  EXPECT_EQ(frameAfter(94).quads.size(), withoutBanner + 1);  // the pause's 95th frame
  // Stage 2 begins: no banner, two markers.
  EXPECT_EQ(frameAfter(1).quads.size(), withoutBanner + 1);
  EXPECT_EQ(stage->stageNumber, 2u);
  EXPECT_EQ(boundTexture(), beam);

  // Lost: an alien on each refugee.
  for (CRefugee* refugee : stage->refugees) AddAlien(*stage, refugee->x, refugee->y);
  FeedbackCapture lost = frameAfter(1);
  // Two markers for stage 2 plus the lost banner, whose left edge is checked at x 0.25.
  ASSERT_EQ(lost.quads.size(), withoutBanner + 2);
  EXPECT_EQ(boundTexture(), stage->lostTexture);
  EXPECT_NEAR(lost.quads.back().v[0].x, 0.25f, kMarginTolerance);

  // Cleared before the texture is deleted, so viewState holds no name of a deleted texture.
  viewState.beamTexture = 0;
  glDeleteTextures(1, &beam);
}

}  // namespace
