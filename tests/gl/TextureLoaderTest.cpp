/*
 * Checks LoadBitmapTexture, CreateTexture, BindTexture and DeleteTexture against a live GL
 * context. BMP files are built in memory with the BmpWriter helpers, written into a temporary
 * folder made for each test, and loaded into the texture name the fixture keeps bound. Images are
 * checked both by drawing them with DrawTexturedRect and reading the window back with glReadPixels
 * against PictureColour, and by querying level 0 and the GL state the load leaves behind. Failing
 * loads return 1 and must leave the texture with no image, while good loads return 0 even with
 * errors already pending.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "GlContext.h"
#include "render/Primitives.h"
#include "render/TextureLoader.h"
#include "shared/ViewState.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Colour of the picture's pixel x, y (y counted from the top) as red, green, blue. Each
// column and each row has its own, and red and blue follow different axes, so a flip,
// a mirror, a skew and swapped channels all show.
std::array<std::uint8_t, 3> PictureColour(int x, int y) {
  // With heights up to 16 and widths up to 64, red stays between 135 and 255, green between 0 and
  // 240, and blue between 0 and 252, so no value wraps around.
  return {static_cast<std::uint8_t>(255 - 8 * y), static_cast<std::uint8_t>(16 * y),
          static_cast<std::uint8_t>(4 * x)};
}

// A picture to write: its size, its bits per pixel, and whether rows are stored top row first.
struct Picture {
  const char* name;
  int width, height, bitCount;
  bool topDown;
};

// The file for a picture of PictureColour. An 8-bit picture (at most 256 pixels) gives
// every pixel its own palette entry.
BmpFile PictureFile(const Picture& p) {
  Bytes pixels;
  std::vector<std::uint32_t> palette;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const auto c = PictureColour(x, y);
      if (p.bitCount == 8) {
        // Each pixel takes the next palette index, so pixel i uses entry i; 16 × 16 fills exactly
        // 256 entries.
        pixels.push_back(static_cast<std::uint8_t>(palette.size()));
        // Packed as red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to 7.
        palette.push_back(static_cast<std::uint32_t>(c[0]) << 16 | c[1] << 8 | c[2]);
        continue;
      }
      // BMP pixels store blue, then green, then red.
      pixels.insert(pixels.end(), {c[2], c[1], c[0]});
      // A fourth byte that varies; under additive blending it has no visible effect.
      if (p.bitCount == 32) pixels.push_back(static_cast<std::uint8_t>(x * 37 + y * 11));
    }
  }
  BmpFile file = MakeBmp(p.width, p.height, p.bitCount, pixels, p.topDown);
  // The palette is attached after MakeBmp has built the rest of the file.
  if (p.bitCount == 8) file.palette = PaletteOf(palette);
  return file;
}

const int kLeft = 100;  // window pixels from the left edge to the drawn rectangle
const int kTop = 60;    // window pixels from the top edge

// Draws `texture` one texel to a pixel, in white, the way a frame draws it, and reads
// the rectangle back as red, green, blue, bottom row first.
Bytes DrawAndRead(GLuint texture, int width, int height) {
  BeginTestFrame();
  // World units span the window's width, so one window pixel is 1 / width in both x and y.
  const float pixel = 1.0f / viewState.width;  // world units
  DrawTexturedRect(texture, kLeft * pixel, kTop * pixel, width * pixel, height * pixel);
  Bytes rgb(static_cast<std::size_t>(width) * height * 3);
  // Packing rows without padding matches the buffer's width × 3 bytes per row; a 61-wide picture
  // gives 183-byte rows, which alignment 4 would pad.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // glReadPixels counts rows from the bottom of the window, so the rectangle's lowest row is at
  // height - kTop - height.
  glReadPixels(kLeft, static_cast<GLint>(viewState.height) - kTop - height, width, height, GL_RGB,
               GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// Checks that the read-back rectangle shows PictureColour upright and unmirrored.
void ExpectPictureShown(const Bytes& rgb, int width, int height) {
  int wrong = 0;
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      // Read-back row 0 is the picture's bottom row, height - 1 from the top.
      const auto want = PictureColour(x, height - 1 - row);
      const std::uint8_t* got = &rgb[(static_cast<std::size_t>(row) * width + x) * 3];
      for (int c = 0; c < 3; ++c) {
        // Allows a difference of 1 per channel; wrong is counted only on a mismatch, and only the
        // first five mismatches are reported in detail.
        if (std::abs(got[c] - want[c]) > 1 && wrong++ < 5) {
          ADD_FAILURE() << "pixel " << x << ", " << height - 1 - row << " from the top, channel "
                        << c << ": " << int(got[c]) << " instead of " << int(want[c]);
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels wrong";
}

class TextureLoaderTest : public ::testing::Test {
 protected:
  // Binds the fresh texture name so that LoadBitmapTexture loads into it.
  void SetUp() override {
    EnsureGlWindow();
    std::string pattern = ::testing::TempDir() + "texture-loader-XXXXXX";
    // mkdtemp replaces the XXXXXX in the string itself, which gives each test its own folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  void TearDown() override {
    glDeleteTextures(1, &texture);
    for (const std::string& path : written) std::remove(path.c_str());
    // rmdir succeeds only once every written file has been removed.
    rmdir(dir.c_str());
  }

  // Writes the file into the test's folder and records the path for removal in TearDown.
  std::string Write(const std::string& name, const BmpFile& file) {
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(WriteBytes(path, BmpBytes(file)));
    written.push_back(path);
    return path;
  }

  GLint Level0(GLenum parameter) {
    // Stays -1 if GL sets no value.
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
  }

  std::string dir;
  std::vector<std::string> written;
  GLuint texture = 0;
};

TEST_F(TextureLoaderTest, PicturesShowUprightUnmirroredInTheirOwnColours) {
  // The cases cover bottom-up and top-down rows, a width whose 183-byte rows need padding, a
  // fourth byte per pixel, and a palette.
  const Picture pictures[] = {
      {"24-bit 64 by 16", 64, 16, 24, false},
      {"24-bit 64 by 16 top-down", 64, 16, 24, true},
      {"24-bit 61 by 16, padded rows", 61, 16, 24, false},
      {"32-bit 64 by 16", 64, 16, 32, false},
      {"8-bit 16 by 16, coloured palette", 16, 16, 8, false},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.name);
    const std::string path = Write("picture.bmp", PictureFile(p));
    // Rebinds the fixture's texture before each load, so the load goes into it whatever the
    // previous draw left bound.
    glBindTexture(GL_TEXTURE_2D, texture);
    ASSERT_EQ(LoadBitmapTexture(path.c_str()), 0);
    EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), p.width);
    EXPECT_EQ(Level0(GL_TEXTURE_HEIGHT), p.height);
    ExpectPictureShown(DrawAndRead(texture, p.width, p.height), p.width, p.height);
  }
}

TEST_F(TextureLoaderTest, GoodLoadLeavesTheDescribedState) {
  const struct {
    const char* name;
    int bitCount;
    GLint components;  // the internal format GL was given
  } cases[] = {{"24-bit", 24, 3}, {"32-bit", 32, 4}, {"8-bit, expanded to colour", 8, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("state.bmp", PictureFile({c.name, 16, 4, c.bitCount, false}));
    glBindTexture(GL_TEXTURE_2D, texture);
    // Each of these states is the opposite of what the load is expected to leave, so every later
    // check shows the loader set the value itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDisable(GL_TEXTURE_2D);

    ASSERT_EQ(LoadBitmapTexture(path.c_str()), 0);

    // A count of colour components given as the internal format: 3 for 24-bit and 8-bit pictures,
    // 4 for 32-bit ones.
    EXPECT_EQ(Level0(GL_TEXTURE_INTERNAL_FORMAT), c.components);
    EXPECT_EQ(Level0(GL_TEXTURE_ALPHA_SIZE) > 0, c.components == 4);
    GLint value = 0;
    const struct {
      GLenum parameter;
      GLint wanted;
    } parameters[] = {{GL_TEXTURE_WRAP_S, GL_REPEAT},
                      {GL_TEXTURE_WRAP_T, GL_REPEAT},
                      {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                      {GL_TEXTURE_MIN_FILTER, GL_LINEAR}};
    for (const auto& p : parameters) {
      glGetTexParameteriv(GL_TEXTURE_2D, p.parameter, &value);
      EXPECT_EQ(value, p.wanted) << "parameter 0x" << std::hex << p.parameter;
    }
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_REPLACE);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(TextureLoaderTest, MissingFileFailsAndTheRectangleDrawsPlain) {
  // Returns 1, and the texture still has no level-0 image.
  EXPECT_EQ(LoadBitmapTexture((dir + "/missing.bmp").c_str()), 1);
  EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), 0) << "the texture keeps no image";

  BeginTestFrame();
  SetColor(0.25f, 0.5f, 0.75f);
  const float pixel = 1.0f / viewState.width;
  DrawTexturedRect(texture, kLeft * pixel, kTop * pixel, 32 * pixel, 8 * pixel);
  Bytes rgb(32 * 8 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(kLeft, static_cast<GLint>(viewState.height) - kTop - 8, 32, 8, GL_RGB,
               GL_UNSIGNED_BYTE, rgb.data());
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    // The set colour times 255: 0.25 → 63.75 ≈ 64, 0.5 → 127.5 ≈ 128, 0.75 → 191.25 ≈ 191.
    ASSERT_NEAR(rgb[i], 64, 1) << "pixel " << i / 3;
    ASSERT_NEAR(rgb[i + 1], 128, 1) << "pixel " << i / 3;
    ASSERT_NEAR(rgb[i + 2], 191, 1) << "pixel " << i / 3;
  }
}

TEST_F(TextureLoaderTest, RefusedFileFails) {
  // A valid 2 by 2 24-bit file whose bit count is then changed to 4, so the header is the only
  // thing the loader can refuse.
  BmpFile fourBit = MakeBmp(2, 2, 24, Bytes(12, 0x80));
  fourBit.bitCount = 4;
  EXPECT_EQ(LoadBitmapTexture(Write("four-bit.bmp", fourBit).c_str()), 1);
  EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), 0);
}

TEST_F(TextureLoaderTest, GoodFileLoadsWithAnErrorPending) {
  const Picture picture = {"24-bit", 64, 16, 24, false};
  const std::string path = Write("pending.bmp", PictureFile(picture));
  // Errors left pending before the load must neither make it fail nor remain queued afterwards.
  glEnable(0);         // leaves GL_INVALID_ENUM pending
  glLineWidth(-1.0f);  // and GL_INVALID_VALUE, where GL keeps more than one
  ASSERT_EQ(LoadBitmapTexture(path.c_str()), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  ExpectPictureShown(DrawAndRead(texture, picture.width, picture.height), picture.width,
                     picture.height);
}

TEST_F(TextureLoaderTest, LoadingIntoANameWithAnImageReplacesIt) {
  // A 64 by 16 32-bit image is loaded first, so the second load has to replace both the size and
  // the alpha.
  ASSERT_EQ(
      LoadBitmapTexture(Write("first.bmp", PictureFile({"first", 64, 16, 32, false})).c_str()), 0);
  const Bytes second = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // blue, green, red; top row first
  ASSERT_EQ(LoadBitmapTexture(Write("second.bmp", MakeBmp(2, 2, 24, second)).c_str()), 0);
  EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), 2);
  EXPECT_EQ(Level0(GL_TEXTURE_HEIGHT), 2);
  EXPECT_EQ(Level0(GL_TEXTURE_ALPHA_SIZE), 0);
  Bytes texels(12);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE, texels.data());
  // The texture holds the bottom row first, so the file's second row, bytes 7 to 12, comes out
  // first.
  EXPECT_EQ(texels, (Bytes{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6})) << "bottom row first";
}

TEST_F(TextureLoaderTest, CreateTextureBindsAndLoadsANewNameWhateverTheOutcome) {
  const std::string path = Write("create.bmp", PictureFile({"24-bit", 8, 4, 24, false}));
  const struct {
    const char* name;
    std::string path;
    GLint width;  // of the image afterwards
  } cases[] = {{"good file", path, 8}, {"missing file", dir + "/missing.bmp", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GLuint created = CreateTexture(c.path.c_str());
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_NE(created, 0u);
    EXPECT_NE(created, texture);
    EXPECT_EQ(static_cast<GLuint>(bound), created);
    EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), c.width);
    // BindTexture restores the fixture's name as the bound texture.
    BindTexture(texture);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    DeleteTexture(created);
    EXPECT_FALSE(glIsTexture(created));
  }
}

}  // namespace
