#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "Feedback.h"
#include "GlContext.h"

// The feedback probe the GL tests and the benchmarks read frames with: where it puts
// what was drawn, and what it reports when a draw holds more than quads or does not fit.
namespace {

const int kRoomyBuffer = 1 << 12;  // floats: room for dozens of quads
const int kTinyBuffer = 40;        // floats: less than one quad's two triangles

// A square drawn as one quad from its top-left corner (world units).
void DrawSquare(float x, float y, float size) {
  glBegin(GL_QUADS);
  glVertex2f(x, y);
  glVertex2f(x + size, y);
  glVertex2f(x + size, y + size);
  glVertex2f(x, y + size);
  glEnd();
}

class Feedback : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGlWindow();
    BeginTestFrame();
  }
};

// A view a draw is captured in, and the position tolerance its pixels allow.
struct ViewCase {
  const char* name;
  FeedbackView view;
  bool ownProjection;  // set the view's projection; otherwise the window keeps the game's
  float tolerance;     // world units
};

TEST_F(Feedback, AQuadComesBackWhereItWasDrawnInTheViewItWasDrawnIn) {
  const ViewCase cases[] = {
      {"the game's view", GameFeedbackView(), false, kFeedbackTolerance},
      {"a view three times as wide", {-1.0, 2.0, 2.0, -1.0}, true, 3.0f * kFeedbackTolerance},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    if (c.ownProjection) {
      glLoadIdentity();
      glOrtho(c.view.left, c.view.right, c.view.bottom, c.view.top, -1, 1);
    }
    glMatrixMode(GL_MODELVIEW);
    std::vector<float> buffer(kRoomyBuffer);
    FeedbackTriangles triangles;
    const bool fitted =
        RecordFeedback([] { DrawSquare(0.5f, 0.25f, 0.125f); }, buffer, c.view, triangles);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    ASSERT_TRUE(fitted);
    std::vector<FeedbackQuad> quads;
    ASSERT_TRUE(PairIntoQuads(triangles, quads));
    ASSERT_EQ(quads.size(), 1u);
    const float want[4][2] = {{0.5f, 0.25f}, {0.625f, 0.25f}, {0.625f, 0.375f}, {0.5f, 0.375f}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(quads[0].v[i].x, want[i][0], c.tolerance) << "corner " << i;
      EXPECT_NEAR(quads[0].v[i].y, want[i][1], c.tolerance) << "corner " << i;
    }
  }
}

TEST_F(Feedback, PointsAndLinesAreCountedAndSkippedAndTheQuadsAfterThemReadWhole) {
  const auto draw = [] {
    DrawSquare(0.1f, 0.1f, 0.1f);
    glBegin(GL_POINTS);
    glVertex2f(0.5f, 0.5f);
    glEnd();
    glBegin(GL_LINES);
    glVertex2f(0.2f, 0.6f);
    glVertex2f(0.4f, 0.6f);
    glEnd();
    DrawSquare(0.6f, 0.3f, 0.1f);
  };
  std::vector<float> buffer(kRoomyBuffer);
  FeedbackTriangles triangles;
  ASSERT_TRUE(RecordFeedback(draw, buffer, GameFeedbackView(), triangles));
  EXPECT_EQ(triangles.others, 2);
  std::vector<FeedbackQuad> quads;
  ASSERT_TRUE(PairIntoQuads(triangles, quads));
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NEAR(quads[1].v[0].x, 0.6f, kFeedbackTolerance);
  EXPECT_NEAR(quads[1].v[0].y, 0.3f, kFeedbackTolerance);
  // A frame of more than quads is no frame of quads to a test.
  EXPECT_FALSE(CaptureFeedback(draw).allQuads);
}

// Overflow is not an empty frame: a test that expects nothing drawn must not pass on it.
TEST_F(Feedback, ADrawThatOverflowsTheBufferIsReportedAndKeepsNothing) {
  std::vector<float> buffer(kTinyBuffer);
  FeedbackTriangles triangles;
  triangles.vertices.resize(3);  // what an earlier capture left
  EXPECT_FALSE(RecordFeedback([] { DrawSquare(0.1f, 0.1f, 0.1f); }, buffer, GameFeedbackView(),
                              triangles));
  EXPECT_TRUE(triangles.vertices.empty());
}

}  // namespace
