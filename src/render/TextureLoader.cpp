#include "render/TextureLoader.h"

#include <GL/gl.h>

#include "render/Bitmap.h"

namespace {

// GL keeps one flag for each kind of error; clearing them takes at most this many reads.
const int kMaxPendingErrors = 16;

}  // namespace

int LoadBitmapTexture(const char* path) {
  Bitmap bitmap;
  if (!ReadBitmapFile(path, bitmap)) return 1;

  // The reader hands over 24-bit (8-bit files expanded through their palette) or 32-bit rows.
  const GLenum format = bitmap.bitsPerPixel == 24 ? GL_BGR_EXT : GL_BGRA_EXT;

  // An error an earlier call left pending is not this load's: clear it, judge only ours.
  for (int i = 0; i < kMaxPendingErrors && glGetError() != GL_NO_ERROR; ++i) {
  }
  // The reader packs rows tightly, so every width uploads unskewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The internal format is the plain component count.
  glTexImage2D(GL_TEXTURE_2D, 0, bitmap.bitsPerPixel / 8, bitmap.width, bitmap.height, 0, format,
               GL_UNSIGNED_BYTE, bitmap.pixels.data());
  if (glGetError() != GL_NO_ERROR) return 1;

  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  return 0;
}

unsigned int CreateTexture(const char* path) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  LoadBitmapTexture(path);
  return texture;
}

void BindTexture(unsigned int texture) { glBindTexture(GL_TEXTURE_2D, texture); }

void DeleteTexture(unsigned int texture) {
  const GLuint name = texture;
  glDeleteTextures(1, &name);
}
