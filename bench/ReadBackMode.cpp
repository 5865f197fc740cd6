#include "ReadBackMode.h"

#include <GL/gl.h>

#include <cstddef>

namespace {
const int kBytesPerPixel = 4;  // RGBA
}  // namespace

CReadBackMode::CReadBackMode(CGameMode* source)
    : CGameMode(source->view, source->world, source->soundSystem), source(source) {}

void CReadBackMode::Draw() {
  source->Draw();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Sized at the first frame and kept: no large block is freed while the program
  // measures (see CapturedFrame.cpp).
  pixels.resize(static_cast<std::size_t>(viewport[2]) * static_cast<std::size_t>(viewport[3]) * kBytesPerPixel);
  glReadBuffer(GL_BACK);
  glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
}
