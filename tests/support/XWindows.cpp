#include "XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// One connection for the test process, opened on first use.
Display* Connection() {
  static Display* const display = XOpenDisplay(nullptr);
  return display;
}

// A window that the tree listed may be destroyed before it is looked at (a box that was
// acknowledged, a game that ended): its BadWindow error means only that it is gone.
XErrorHandler otherErrors = nullptr;
int IgnoreVanishedWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return otherErrors ? otherErrors(display, error) : 0;
}

std::string WindowTitle(Display* display, Window window) {
  XTextProperty property;
  if (!XGetWMName(display, window, &property) || !property.value) return std::string();
  // STRING and UTF8_STRING titles are both plain bytes; a title in ASCII reads the same.
  std::string title;
  if (property.format == 8) title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
  XFree(property.value);
  return title;
}

// Where the lowest set bit of `mask` is, and how many bits it spans.
void MaskShape(unsigned long mask, int* shift, int* bits) {
  *shift = 0;
  *bits = 0;
  if (!mask) return;
  while (!(mask & 1)) {
    mask >>= 1;
    ++*shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++*bits;
  }
}

uint8_t Channel(unsigned long pixel, int shift, int bits) {
  if (bits == 0) return 0;
  const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
  return static_cast<uint8_t>(bits >= 8 ? value >> (bits - 8) : value * 255 / ((1ul << bits) - 1));
}

}  // namespace

std::vector<WindowInfo> TopLevelWindows(const std::string& title) {
  std::vector<WindowInfo> found;
  Display* display = Connection();
  if (!display) return found;
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
  otherErrors = XSetErrorHandler(IgnoreVanishedWindow);
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (attributes.map_state != IsViewable || WindowTitle(display, children[i]) != title) continue;
    WindowInfo info;
    info.id = std::to_string(children[i]);
    info.x = attributes.x;
    info.y = attributes.y;
    info.width = attributes.width;
    info.height = attributes.height;
    found.push_back(info);
  }
  XSync(display, False);
  XSetErrorHandler(otherErrors);
  if (children) XFree(children);
  return found;
}

Image GrabScreen() {
  Image image;
  Display* display = Connection();
  if (!display) return image;
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XImage* grabbed = XGetImage(display, RootWindow(display, screen), 0, 0, width, height, AllPlanes, ZPixmap);
  if (!grabbed) return image;
  int shifts[3], bits[3];
  MaskShape(grabbed->red_mask, &shifts[0], &bits[0]);
  MaskShape(grabbed->green_mask, &shifts[1], &bits[1]);
  MaskShape(grabbed->blue_mask, &shifts[2], &bits[2]);
  image.width = width;
  image.height = height;
  image.rgb.resize(static_cast<size_t>(width) * height * 3);
  uint8_t* out = image.rgb.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(grabbed, x, y);
      for (int c = 0; c < 3; ++c) *out++ = Channel(pixel, shifts[c], bits[c]);
    }
  }
  XDestroyImage(grabbed);
  return image;
}
