/*
 * Counts bright pixels in a rectangle through Image's Count, and saves an image as PNG by piping a
 * binary PPM header and its pixel bytes into the external convert program.
 */
#include "Image.h"

#include <cstdio>

int Image::CountBright(int x0, int y0, int x1, int y1, int level) const {
  return Count(x0, y0, x1, y1, [level](int r, int g, int b) { return r >= level || g >= level || b >= level; });
}

bool SavePng(const Image& image, const std::string& path) {
  FILE* pipe = popen(("convert ppm:- png:'" + path + "'").c_str(), "w");
  if (!pipe) return false;
  std::fprintf(pipe, "P6\n%d %d\n255\n", image.width, image.height);
  std::fwrite(image.rgb.data(), 1, image.rgb.size(), pipe);
  // True only when convert ran and exited with status zero.
  return pclose(pipe) == 0;
}
