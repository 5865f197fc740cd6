#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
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

// A point given in a beam's local frame (along the beam, across it), in world units.
Corner Local(float s, float t, float x1, float y1, float x2, float y2, float along, float across) {
  const float length = std::hypot(x2 - x1, y2 - y1);
  const float ux = length > 0 ? (x2 - x1) / length : 1.0f;
  const float uy = length > 0 ? (y2 - y1) / length : 0.0f;
  return {s, t, x1 + along * ux - across * uy, y1 + along * uy + across * ux};
}

std::vector<Corner> BeamCorners(float x1, float y1, float x2, float y2, float w) {
  const float l = std::hypot(x2 - x1, y2 - y1);
  const float table[12][4] = {
      {0, 1, -w, -w},   {0, 0, -w, w},   {0.5f, 0, 0, w},  {0.5f, 1, 0, -w},
      {0.5f, 1, 0, -w}, {0.5f, 0, 0, w}, {0.5f, 0, l, w},  {0.5f, 1, l, -w},
      {0.5f, 1, l, -w}, {0.5f, 0, l, w}, {1, 0, l + w, w}, {1, 1, l + w, -w},
  };
  std::vector<Corner> corners;
  for (const auto& row : table)
    corners.push_back(Local(row[0], row[1], x1, y1, x2, y2, row[2], row[3]));
  return corners;
}

std::vector<Corner> TrailCorners(float x1, float y1, float x2, float y2, float w) {
  const float l = std::hypot(x2 - x1, y2 - y1);
  const float table[8][4] = {
      {0.5f, 0, l, w}, {0.5f, 1, l, -w}, {0.5f, 1, 0, -w}, {0.5f, 0, 0, w},
      {0, 1, -w, -w},  {0, 0, -w, w},    {0.5f, 0, 0, w},  {0.5f, 1, 0, -w},
  };
  std::vector<Corner> corners;
  for (const auto& row : table)
    corners.push_back(Local(row[0], row[1], x1, y1, x2, y2, row[2], row[3]));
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
  const float beams[][4] = {
      {0.3f, 0.4f, 0.6f, 0.2f}, {0.7f, 0.1f, 0.2f, 0.6f}, {0.5f, 0.5f, 0.45f, 0.52f}};
  for (const auto& b : beams) {
    SCOPED_TRACE(::testing::Message()
                 << "from (" << b[0] << ", " << b[1] << ") to (" << b[2] << ", " << b[3] << ")");
    ExpectVertices([&] { DrawBeam(b[0], b[1], b[2], b[3], 0.02f); },
                   BeamCorners(b[0], b[1], b[2], b[3], 0.02f));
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
  ExpectVertices([] { DrawTrail(0.3f, 0.4f, 0.6f, 0.2f, 0.02f, 0.5f); },
                 TrailCorners(0.3f, 0.4f, 0.6f, 0.2f, 0.02f));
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
