#include "platform/X11Window.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "platform/WindowIcon.h"

namespace {

// The window class the game's window carries (WM_CLASS), as the desktop entry names it.
const char kWindowClassName[] = "tethermoon";  // the instance part
const char kWindowClass[] = "Tethermoon";      // the class part

}  // namespace

void ConfigureX11Window() {
  Display* display = glXGetCurrentDisplay();
  Window window = glXGetCurrentDrawable();
  if (!display || !window) return;

  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);

  XClassHint hint;
  hint.res_name = const_cast<char*>(kWindowClassName);
  hint.res_class = const_cast<char*>(kWindowClass);
  XSetClassHint(display, window, &hint);

  // _NET_WM_ICON: width, height, then ARGB pixels, each a CARDINAL (a long for Xlib).
  Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kWindowIcon),
                  static_cast<int>(kWindowIconLength));
  XFlush(display);
}

bool WindowManagerRuns() {
  Display* display = glXGetCurrentDisplay();
  if (!display) return false;
  // A conforming window manager names its own check window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &remaining, &value);
  const bool found = status == Success && type == XA_WINDOW && format == 32 && count == 1;
  if (value) XFree(value);
  return found;
}
