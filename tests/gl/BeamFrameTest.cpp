// The beam frame of DrawBeam and DrawTrail is worked out on the CPU; the reference is
// the frame set up on the GL matrix stack (push, translate, rotate, pop), kept in
// reference/LiteralPrimitives.h. Both are drawn side by side in feedback mode: every
// vertex must agree within 1e-5 world units, with the same texture coordinates and
// colours, and the matrix stack must be the same before and after.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Feedback.h"
#include "GlContext.h"
#include "LiteralPrimitives.h"
#include "render/Primitives.h"

namespace {

const float kAgreement = 1e-5f;  // world units

// The probes are drawn shrunk into the view, so that beams far outside the screen, and
// points on its edges, come back from feedback whole: world (x, y) lands on view
// (kCentreX + x * kShrink, kCentreY + y * kShrink).
const float kShrink = 0.125f;
const float kCentreX = 0.5f;    // view units
const float kCentreY = 0.375f;  // view units

struct BeamCase {
  std::string name;
  float x1, y1, x2, y2;
  float w;  // half-width
};

std::vector<BeamCase> Cases() {
  std::vector<BeamCase> cases = {
      {"right", 0.2f, 0.3f, 0.5f, 0.3f, 0.01f},
      {"left", 0.5f, 0.3f, 0.2f, 0.3f, 0.01f},
      {"down", 0.2f, 0.3f, 0.2f, 0.5f, 0.01f},
      {"up", 0.2f, 0.5f, 0.2f, 0.3f, 0.01f},
      {"zero length", 0.4f, 0.3f, 0.4f, 0.3f, 0.05f},
      // -0 - +0 is -0: atan2(+0, -0) is pi, so the caps change sides.
      {"zero length at -0 from +0", 0.0f, 0.0f, -0.0f, 0.0f, 0.02f},
      {"zero length at +0 from -0", -0.0f, -0.0f, 0.0f, 0.0f, 0.02f},
      {"zero length, -0 across", 0.0f, 0.0f, 0.0f, -0.0f, 0.02f},
      {"zero half-width", 0.1f, 0.2f, 0.6f, 0.4f, 0.0f},
      {"wide", 0.1f, 0.2f, 0.3f, 0.1f, 0.5f},
      {"long diagonal", -3.5f, -2.5f, 3.5f, 2.5f, 0.01f},
      {"long leftwards", 3.9f, 0.1f, -3.9f, -0.1f, 0.01f},
      {"tiny", 0.3f, 0.2f, 0.300001f, 0.2000007f, 0.003f},
      {"tinier than a float's square", 1e-20f, 2e-20f, 3e-20f, -1e-20f, 0.003f},
      {"subnormal", 1e-40f, 0.0f, 0.0f, 3e-40f, 0.003f},
  };
  // Every direction, in steps of 22.5 degrees, at a ring segment's length and a wall's.
  for (int k = 0; k < 16; ++k) {
    const double angle = k * 3.14159265358979 / 8;
    for (float length : {0.008f, 0.6f}) {
      cases.push_back({"direction " + std::to_string(k) + "/16, length " + std::to_string(length),
                       -0.1f, 0.05f, static_cast<float>(-0.1 + length * std::cos(angle)),
                       static_cast<float>(0.05 + length * std::sin(angle)), 0.01f});
    }
  }
  return cases;
}

class BeamFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGlWindow();
    BeginTestFrame();
    glTranslatef(kCentreX, kCentreY, 0.0f);
    glScalef(kShrink, kShrink, 1.0f);
  }
  void TearDown() override { glLoadIdentity(); }
};

// Draws `computed` and `reference` in feedback mode and compares them vertex by vertex.
void ExpectSameVertices(const std::function<void()>& computed,
                        const std::function<void()>& reference) {
  const FeedbackCapture got = CaptureFeedback(computed);
  const FeedbackCapture want = CaptureFeedback(reference);
  ASSERT_TRUE(got.allQuads);
  ASSERT_TRUE(want.allQuads);
  ASSERT_EQ(got.quads.size(), want.quads.size());
  for (size_t q = 0; q < got.quads.size(); ++q) {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("vertex " + std::to_string(q * 4 + i + 1));
      const FeedbackVertex& a = got.quads[q].v[i];
      const FeedbackVertex& b = want.quads[q].v[i];
      EXPECT_NEAR(a.x / kShrink, b.x / kShrink, kAgreement);
      EXPECT_NEAR(a.y / kShrink, b.y / kShrink, kAgreement);
      EXPECT_FLOAT_EQ(a.s, b.s);
      EXPECT_FLOAT_EQ(a.t, b.t);
      EXPECT_FLOAT_EQ(a.r, b.r);
      EXPECT_FLOAT_EQ(a.g, b.g);
      EXPECT_FLOAT_EQ(a.b, b.b);
    }
  }
}

// Runs `draw` and checks that the modelview matrix and the stack depth are as before
// and that no GL error came up.
void ExpectStackKept(const std::function<void()>& draw) {
  std::array<GLfloat, 16> before, after;
  GLint depthBefore = 0, depthAfter = 0;
  glGetFloatv(GL_MODELVIEW_MATRIX, before.data());
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
  draw();
  glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(after, before);
  EXPECT_EQ(depthAfter, depthBefore);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BeamFrameTest, BeamMatchesTheMatrixPathAndKeepsTheStack) {
  for (const BeamCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ExpectSameVertices([&] { DrawBeam(c.x1, c.y1, c.x2, c.y2, c.w); },
                       [&] { literal::DrawBeam(c.x1, c.y1, c.x2, c.y2, c.w); });
    ExpectStackKept([&] { DrawBeam(c.x1, c.y1, c.x2, c.y2, c.w); });
  }
}

TEST_F(BeamFrameTest, TrailMatchesTheMatrixPathAndKeepsTheStack) {
  const GLfloat kColour[4] = {0.9f, 0.6f, 0.3f, 1.0f};
  for (const BeamCase& c : Cases()) {
    for (float f : {0.0f, 0.5f, 1.0f}) {
      SCOPED_TRACE(c.name + ", f = " + std::to_string(f));
      ExpectSameVertices(
          [&] {
            glColor4fv(kColour);
            DrawTrail(c.x1, c.y1, c.x2, c.y2, c.w, f);
          },
          [&] {
            glColor4fv(kColour);
            literal::DrawTrail(c.x1, c.y1, c.x2, c.y2, c.w, f);
          });
      ExpectStackKept([&] { DrawTrail(c.x1, c.y1, c.x2, c.y2, c.w, f); });
    }
  }
}

}  // namespace
