#include "XDisplay.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <thread>

#include "GameProcess.h"

namespace {

bool ReadGeometry(const std::string& id, WindowInfo* info) {
  int status = 0;
  std::string out = RunCommand("xwininfo -id " + id + " 2>/dev/null", &status);
  if (status != 0) return false;
  info->id = id;
  auto field = [&](const char* label, int* value) {
    size_t at = out.find(label);
    if (at == std::string::npos) return false;
    *value = std::atoi(out.c_str() + at + std::string(label).size());
    return true;
  };
  return field("Absolute upper-left X:", &info->x) && field("Absolute upper-left Y:", &info->y) &&
         field("Width:", &info->width) && field("Height:", &info->height);
}

}  // namespace

std::vector<WindowInfo> FindWindows(const std::string& title) {
  std::vector<WindowInfo> windows;
  std::string out = RunCommand("xdotool search --name '^" + title + "$' 2>/dev/null");
  std::istringstream lines(out);
  std::string id;
  while (lines >> id) {
    WindowInfo info;
    if (ReadGeometry(id, &info)) windows.push_back(info);
  }
  return windows;
}

bool WaitForWindow(const std::string& title, int minWidth, double seconds, WindowInfo* found) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  WindowInfo last;
  int stable = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    for (const WindowInfo& w : FindWindows(title)) {
      if (w.width < minWidth) continue;
      stable = (w.id == last.id && w.width == last.width && w.height == last.height && w.x == last.x &&
                w.y == last.y) ? stable + 1 : 0;
      last = w;
      break;
    }
    if (stable >= 3) {
      *found = last;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool WaitForWindowSize(const std::string& title, int width, int height, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const std::vector<WindowInfo> windows = FindWindows(title);
    if (windows.size() == 1 && windows[0].width == width && windows[0].height == height) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool Xdo(const std::string& args) {
  int status = 0;
  RunCommand("xdotool " + args + " 2>&1", &status);
  return status == 0;
}

int Image::CountBright(int x0, int y0, int x1, int y1, int level) const {
  return Count(x0, y0, x1, y1, [level](int r, int g, int b) { return r >= level || g >= level || b >= level; });
}

Image Screenshot() {
  Image image;
  std::string ppm = RunCommand("xwd -root -silent | convert xwd:- ppm:- 2>/dev/null");
  // Binary PPM: "P6", width, height, maximum, each after white space or a "#" comment
  // line, then one white-space byte and the pixels.
  size_t at = 0;
  auto token = [&]() {
    for (;;) {
      while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
      if (at < ppm.size() && ppm[at] == '#') {
        while (at < ppm.size() && ppm[at] != '\n') ++at;
        continue;
      }
      break;
    }
    size_t begin = at;
    while (at < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
    return ppm.substr(begin, at - begin);
  };
  const std::string magic = token();
  image.width = std::atoi(token().c_str());
  image.height = std::atoi(token().c_str());
  const int maxValue = std::atoi(token().c_str());
  if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) return Image();
  const size_t start = at + 1;
  const size_t bytes = static_cast<size_t>(image.width) * image.height * 3;
  if (ppm.size() < start + bytes) return Image();
  image.rgb.assign(ppm.begin() + start, ppm.begin() + start + bytes);
  return image;
}

bool SavePng(const Image& image, const std::string& path) {
  FILE* pipe = popen(("convert ppm:- png:'" + path + "'").c_str(), "w");
  if (!pipe) return false;
  std::fprintf(pipe, "P6\n%d %d\n255\n", image.width, image.height);
  std::fwrite(image.rgb.data(), 1, image.rgb.size(), pipe);
  return pclose(pipe) == 0;
}
