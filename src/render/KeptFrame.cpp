/*
 * Keeps one copy of the back buffer's viewport pixels and redraws it while the viewport is
 * unchanged. Keep reads the pixels and records the viewport. Draw compares the current viewport
 * with the recorded one before drawing. Forget empties both, so Draw refuses until Keep runs
 * again.
 */
#include "render/KeptFrame.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstring>

namespace {
const int kBytesPerPixel = 3;  // GL_RGB, GL_UNSIGNED_BYTE
}  // namespace

void CKeptFrame::Keep() {
  Forget();
  GLint now[4];
  glGetIntegerv(GL_VIEWPORT, now);
  // A zero or negative width or height keeps nothing; Forget has already emptied the copy, so Draw
  // refuses.
  if (now[2] <= 0 || now[3] <= 0) return;
  pixels.resize(static_cast<size_t>(now[2]) * static_cast<size_t>(now[3]) * kBytesPerPixel);
  // Rows are read tightly packed, as the buffer's size assumes: a 3-pixel row takes 9 bytes, not
  // 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(now[0], now[1], now[2], now[3], GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  std::memcpy(viewport, now, sizeof viewport);
}

bool CKeptFrame::Draw() const {
  GLint now[4];
  glGetIntegerv(GL_VIEWPORT, now);
  if (pixels.empty() || std::memcmp(viewport, now, sizeof viewport) != 0) return false;

  const GLboolean blending = glIsEnabled(GL_BLEND);
  const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_BLEND);  // the picture replaces what the viewport holds
  glDisable(GL_TEXTURE_2D);  // texturing would apply to the pixels' fragments too
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2f(-1.0f, -1.0f);  // the viewport's bottom-left corner
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDrawPixels(viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  if (blending) glEnable(GL_BLEND);
  if (texturing) glEnable(GL_TEXTURE_2D);
  return true;
}

void CKeptFrame::Forget() {
  pixels.clear();
  pixels.shrink_to_fit();
  std::memset(viewport, 0, sizeof viewport);
}
