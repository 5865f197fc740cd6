#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Feedback.h"
#include "GlContext.h"
#include "render/Primitives.h"

namespace {

// One expected vertex: texture coordinates and world position.
struct Corner {
  float s, t, x, y;
};

// Compares what `draw` produced, quad by quad and vertex by vertex in submission order.
void ExpectVertices(const std::function<void()>& draw, const std::vector<Corner>& expected) {
  const FeedbackCapture capture = CaptureFeedback(draw);
  ASSERT_TRUE(capture.allQuads) << capture.polygons.size() << " polygons did not pair into quads";
  ASSERT_EQ(capture.quads.size() * 4, expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("vertex " + std::to_string(i + 1));
    const FeedbackVertex& v = capture.quads[i / 4].v[i % 4];
    EXPECT_NEAR(v.x, expected[i].x, kFeedbackTolerance);
    EXPECT_NEAR(v.y, expected[i].y, kFeedbackTolerance);
    EXPECT_FLOAT_EQ(v.s, expected[i].s);
    EXPECT_FLOAT_EQ(v.t, expected[i].t);
  }
}

// A beam whose corners were worked out by hand. Its direction is a 3-4-5 triangle's, so
// every corner is a short decimal. The corners lie at four stations along the beam, each
// on two sides of it: kPlus lies w along the direction turned a quarter turn the way +x
// turns into +y, kMinus w the other way.
enum Station { kStartCapEdge, kStart, kEnd, kEndCapEdge };  // along: -w, 0, length, length + w
enum Side { kMinus, kPlus };                                // across: -w, +w

struct Point {
  float x, y;
};

struct HandBeam {
  const char* name;
  float x1, y1, x2, y2, w;
  Point corners[4][2];  // [Station][Side], world units
};

const HandBeam kHandBeams[] = {
    // Across (0.8, 0.6), length 0.5.
    {"along (0.6, -0.8)", 0.3f, 0.5f, 0.6f, 0.1f, 0.02f,
     {{{0.272f, 0.504f}, {0.304f, 0.528f}},
      {{0.284f, 0.488f}, {0.316f, 0.512f}},
      {{0.584f, 0.088f}, {0.616f, 0.112f}},
      {{0.596f, 0.072f}, {0.628f, 0.096f}}}},
    // Across (-0.6, -0.8), length 0.6.
    {"along (-0.8, 0.6)", 0.7f, 0.12f, 0.22f, 0.48f, 0.02f,
     {{{0.728f, 0.124f}, {0.704f, 0.092f}},
      {{0.712f, 0.136f}, {0.688f, 0.104f}},
      {{0.232f, 0.496f}, {0.208f, 0.464f}},
      {{0.216f, 0.508f}, {0.192f, 0.476f}}}},
    // Across (0.6, -0.8), length 0.05: hardly longer than its two caps.
    {"along (-0.8, -0.6), short", 0.5f, 0.5f, 0.46f, 0.47f, 0.02f,
     {{{0.504f, 0.528f}, {0.528f, 0.496f}},
      {{0.488f, 0.516f}, {0.512f, 0.484f}},
      {{0.448f, 0.486f}, {0.472f, 0.454f}},
      {{0.432f, 0.474f}, {0.456f, 0.442f}}}},
};

// One vertex of a drawing order: its texture coordinates and the corner it lies on.
struct Slot {
  float s, t;
  Station station;
  Side side;
};

// Start cap (the texture's left half), body (its centre column), end cap (its right half).
const Slot kBeamOrder[] = {
    {0, 1, kStartCapEdge, kMinus}, {0, 0, kStartCapEdge, kPlus}, {0.5f, 0, kStart, kPlus},
    {0.5f, 1, kStart, kMinus},     {0.5f, 1, kStart, kMinus},    {0.5f, 0, kStart, kPlus},
    {0.5f, 0, kEnd, kPlus},        {0.5f, 1, kEnd, kMinus},      {0.5f, 1, kEnd, kMinus},
    {0.5f, 0, kEnd, kPlus},        {1, 0, kEndCapEdge, kPlus},   {1, 1, kEndCapEdge, kMinus}};

// Body from the end point back to the start point, then the start cap; no end cap.
const Slot kTrailOrder[] = {
    {0.5f, 0, kEnd, kPlus},        {0.5f, 1, kEnd, kMinus},      {0.5f, 1, kStart, kMinus},
    {0.5f, 0, kStart, kPlus},      {0, 1, kStartCapEdge, kMinus}, {0, 0, kStartCapEdge, kPlus},
    {0.5f, 0, kStart, kPlus},      {0.5f, 1, kStart, kMinus}};

template <std::size_t N>
std::vector<Corner> InOrder(const HandBeam& beam, const Slot (&order)[N]) {
  std::vector<Corner> corners;
  for (const Slot& slot : order) {
    const Point& p = beam.corners[slot.station][slot.side];
    corners.push_back({slot.s, slot.t, p.x, p.y});
  }
  return corners;
}

class PrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGlWindow();
    BeginTestFrame();
  }
};

TEST_F(PrimitivesTest, RectangleAndGlowFollowTheirTables) {
  ExpectVertices(
      [] { DrawTexturedRect(0, 0.1f, 0.2f, 0.3f, 0.15f); },
      {{0, 1, 0.1f, 0.2f}, {0, 0, 0.1f, 0.35f}, {1, 0, 0.4f, 0.35f}, {1, 1, 0.4f, 0.2f}});
  ExpectVertices(
      [] { DrawGlow(0.5f, 0.4f, 0.05f); },
      {{0, 1, 0.45f, 0.35f}, {0, 0, 0.45f, 0.45f}, {1, 0, 0.55f, 0.45f}, {1, 1, 0.55f, 0.35f}});
}

TEST_F(PrimitivesTest, BeamFollowsItsTableInAnyDirection) {
  for (const HandBeam& b : kHandBeams) {
    SCOPED_TRACE(b.name);
    ExpectVertices([&] { DrawBeam(b.x1, b.y1, b.x2, b.y2, b.w); }, InOrder(b, kBeamOrder));
  }
}

TEST_F(PrimitivesTest, BeamUpIsRotatedMinus90AndBeamRightNotAtAll) {
  // Straight up on screen: local x runs to world -y, local y to world +x.
  const std::vector<Corner> up = {
      {0, 1, 0.19f, 0.51f},   {0, 0, 0.21f, 0.51f},   {0.5f, 0, 0.21f, 0.5f},
      {0.5f, 1, 0.19f, 0.5f}, {0.5f, 1, 0.19f, 0.5f}, {0.5f, 0, 0.21f, 0.5f},
      {0.5f, 0, 0.21f, 0.3f}, {0.5f, 1, 0.19f, 0.3f}, {0.5f, 1, 0.19f, 0.3f},
      {0.5f, 0, 0.21f, 0.3f}, {1, 0, 0.21f, 0.29f},   {1, 1, 0.19f, 0.29f}};
  ExpectVertices([] { DrawBeam(0.2f, 0.5f, 0.2f, 0.3f, 0.01f); }, up);
  // To the right: the local frame is the world's, moved to the start point.
  const std::vector<Corner> right = {
      {0, 1, 0.19f, 0.29f},   {0, 0, 0.19f, 0.31f},   {0.5f, 0, 0.2f, 0.31f},
      {0.5f, 1, 0.2f, 0.29f}, {0.5f, 1, 0.2f, 0.29f}, {0.5f, 0, 0.2f, 0.31f},
      {0.5f, 0, 0.5f, 0.31f}, {0.5f, 1, 0.5f, 0.29f}, {0.5f, 1, 0.5f, 0.29f},
      {0.5f, 0, 0.5f, 0.31f}, {1, 0, 0.51f, 0.31f},   {1, 1, 0.51f, 0.29f}};
  ExpectVertices([] { DrawBeam(0.2f, 0.3f, 0.5f, 0.3f, 0.01f); }, right);
}

TEST_F(PrimitivesTest, BeamWithEqualEndPointsIsTheGlowsSquare) {
  const FeedbackCapture glow = CaptureFeedback([] { DrawGlow(0.4f, 0.3f, 0.05f); });
  const FeedbackCapture beam = CaptureFeedback([] { DrawBeam(0.4f, 0.3f, 0.4f, 0.3f, 0.05f); });
  ASSERT_EQ(glow.quads.size(), 1u);
  ASSERT_EQ(beam.quads.size(), 3u);
  // The start cap's outer edge and the end cap's are the glow's left and right edges;
  // the body between them has no length.
  const FeedbackVertex outer[4] = {beam.quads[0].v[0], beam.quads[0].v[1], beam.quads[2].v[2],
                                   beam.quads[2].v[3]};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("glow vertex " + std::to_string(i + 1));
    EXPECT_NEAR(outer[i].x, glow.quads[0].v[i].x, kFeedbackTolerance);
    EXPECT_NEAR(outer[i].y, glow.quads[0].v[i].y, kFeedbackTolerance);
    EXPECT_FLOAT_EQ(outer[i].s, glow.quads[0].v[i].s);
    EXPECT_FLOAT_EQ(outer[i].t, glow.quads[0].v[i].t);
  }
  for (const FeedbackVertex& v : beam.quads[1].v) EXPECT_NEAR(v.x, 0.4f, kFeedbackTolerance);
}

TEST_F(PrimitivesTest, TrailFadesTowardsItsStartAndLeavesTheFadedColour) {
  const float start[4] = {0.8f, 0.6f, 0.4f, 0.5f};
  for (float f : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(::testing::Message() << "f = " << f);
    glColor4fv(start);
    const FeedbackCapture capture =
        CaptureFeedback([f] { DrawTrail(0.3f, 0.4f, 0.6f, 0.2f, 0.02f, f); });
    ASSERT_EQ(capture.quads.size(), 2u);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE("vertex " + std::to_string(i + 1));
      const FeedbackVertex& v = capture.quads[i / 4].v[i % 4];
      // Vertices 1 and 2 (at the end point) keep the current colour, the rest are faded.
      const float k = i < 2 ? 1.0f : f;
      EXPECT_NEAR(v.r, start[0] * k, 1e-6f);
      EXPECT_NEAR(v.g, start[1] * k, 1e-6f);
      EXPECT_NEAR(v.b, start[2] * k, 1e-6f);
    }
    GLfloat after[4];
    glGetFloatv(GL_CURRENT_COLOR, after);
    EXPECT_NEAR(after[0], start[0] * f, 1e-6f);
    EXPECT_NEAR(after[1], start[1] * f, 1e-6f);
    EXPECT_NEAR(after[2], start[2] * f, 1e-6f);
    EXPECT_FLOAT_EQ(after[3], 1.0f);
  }
  for (const HandBeam& b : kHandBeams) {
    SCOPED_TRACE(b.name);
    ExpectVertices([&] { DrawTrail(b.x1, b.y1, b.x2, b.y2, b.w, 0.5f); }, InOrder(b, kTrailOrder));
  }
}

TEST_F(PrimitivesTest, TrailWithEqualEndPointsIsOnlyTheFadedStartCap) {
  SetColor(1.0f, 0.5f, 0.25f);
  const FeedbackCapture capture =
      CaptureFeedback([] { DrawTrail(0.4f, 0.3f, 0.4f, 0.3f, 0.05f, 0.5f); });
  ASSERT_EQ(capture.quads.size(), 2u);
  for (const FeedbackVertex& v : capture.quads[0].v)
    EXPECT_NEAR(v.x, 0.4f, kFeedbackTolerance) << "body";
  const Corner cap[4] = {
      {0, 1, 0.35f, 0.25f}, {0, 0, 0.35f, 0.35f}, {0.5f, 0, 0.4f, 0.35f}, {0.5f, 1, 0.4f, 0.25f}};
  for (int i = 0; i < 4; ++i) {
    const FeedbackVertex& v = capture.quads[1].v[i];
    EXPECT_NEAR(v.x, cap[i].x, kFeedbackTolerance);
    EXPECT_NEAR(v.y, cap[i].y, kFeedbackTolerance);
    EXPECT_FLOAT_EQ(v.s, cap[i].s);
    EXPECT_FLOAT_EQ(v.t, cap[i].t);
    EXPECT_NEAR(v.r, 0.5f, 1e-6f);
    EXPECT_NEAR(v.g, 0.25f, 1e-6f);
    EXPECT_NEAR(v.b, 0.125f, 1e-6f);
  }
}

TEST_F(PrimitivesTest, LeaveMatrixColourAndBindingAsDescribed) {
  GLuint textures[2];
  glGenTextures(2, textures);
  const struct {
    const char* name;
    std::function<void()> draw;
    GLuint boundAfter;  // texture bound afterwards
    bool keepsColour;   // current colour unchanged
  } cases[] = {
      {"rectangle", [&] { DrawTexturedRect(textures[1], 0.1f, 0.1f, 0.2f, 0.1f); }, textures[1],
       true},
      {"glow", [] { DrawGlow(0.5f, 0.4f, 0.05f); }, textures[0], true},
      {"beam", [] { DrawBeam(0.3f, 0.4f, 0.6f, 0.2f, 0.02f); }, textures[0], true},
      {"trail", [] { DrawTrail(0.3f, 0.4f, 0.6f, 0.2f, 0.02f, 0.5f); }, textures[0], false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glLoadIdentity();
    glTranslatef(0.05f, -0.02f, 0.0f);
    glRotatef(7.0f, 0.0f, 0.0f, 1.0f);
    glPushMatrix();
    glScalef(1.1f, 0.9f, 1.0f);
    const GLfloat kColour[4] = {0.9f, 0.7f, 0.3f, 0.6f};
    glColor4fv(kColour);
    std::array<GLfloat, 16> before, after;
    GLint depthBefore = 0, depthAfter = 0, bound = 0;
    GLfloat colour[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, before.data());
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);

    c.draw();

    glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(after, before);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(static_cast<GLuint>(bound), c.boundAfter);
    if (c.keepsColour) {
      for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(colour[i], kColour[i]);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glPopMatrix();
  }
  glLoadIdentity();
  glDeleteTextures(2, textures);
}

}  // namespace
