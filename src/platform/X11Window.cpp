#include "platform/X11Window.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

#include "platform/WindowIcon.h"

namespace {

// The game's window, as ConfigureX11Window found it, on GLUT's own connection.
Display* gameDisplay = nullptr;
Window gameWindow = None;

// The atoms the presence check reads, interned once with the window.
struct PresenceAtoms {
  Atom wmState;         // WM_STATE: the window manager's Normal or Iconic
  Atom netWmState;      // _NET_WM_STATE: the window's list of states
  Atom hidden;          // _NET_WM_STATE_HIDDEN
  Atom focused;         // _NET_WM_STATE_FOCUSED
  Atom netSupported;    // _NET_SUPPORTED: what the window manager keeps up to date
};
PresenceAtoms atoms;

// The most items read of a list property: window states, or what a window manager supports.
const long kMaxListItems = 1024;

// The 32-bit items of `property` on `window` when it has type `type`; none otherwise.
// Xlib hands 32-bit items over as longs.
std::vector<unsigned long> ReadList(Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* value = nullptr;
  std::vector<unsigned long> items;
  const int status = XGetWindowProperty(gameDisplay, window, property, 0, kMaxListItems, False, type,
                                        &actualType, &format, &count, &remaining, &value);
  if (status == Success && actualType == type && format == 32 && value) {
    const unsigned long* begin = reinterpret_cast<const unsigned long*>(value);
    items.assign(begin, begin + count);
  }
  if (value) XFree(value);
  return items;
}

bool Lists(const std::vector<unsigned long>& items, unsigned long item) {
  for (unsigned long each : items) {
    if (each == item) return true;
  }
  return false;
}

// Set while a window tree walk runs: the window walked may be destroyed meanwhile.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// True when `focus` is the game's window or lies inside it.
bool FocusInGameWindow(Window focus) {
  XSync(gameDisplay, False);  // earlier errors go to the handler they belong to
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  bool inside = false;
  while (focus != None) {
    if (focus == gameWindow) {
      inside = true;
      break;
    }
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(gameDisplay, focus, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (parent == root) break;
    focus = parent;
  }
  XSetErrorHandler(previous);
  return inside;
}

// True while the game's window lacks the keyboard.
bool GameWindowUnfocused(const std::vector<unsigned long>& states) {
  const Window root = DefaultRootWindow(gameDisplay);
  if (Lists(ReadList(root, atoms.netSupported, XA_ATOM), atoms.focused)) {
    return !Lists(states, atoms.focused);
  }
  Window focus = None;
  int revertTo = 0;
  XGetInputFocus(gameDisplay, &focus, &revertTo);
  if (focus == None || focus == PointerRoot) return false;
  return !FocusInGameWindow(focus);
}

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

  gameDisplay = display;
  gameWindow = window;
  atoms.wmState = XInternAtom(display, "WM_STATE", False);
  atoms.netWmState = XInternAtom(display, "_NET_WM_STATE", False);
  atoms.hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
  atoms.focused = XInternAtom(display, "_NET_WM_STATE_FOCUSED", False);
  atoms.netSupported = XInternAtom(display, "_NET_SUPPORTED", False);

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

bool GameWindowAway() {
  if (!gameDisplay) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(gameDisplay, gameWindow, &attributes)) return false;
  if (attributes.map_state != IsViewable) return true;
  const std::vector<unsigned long> wmState = ReadList(gameWindow, atoms.wmState, atoms.wmState);
  if (!wmState.empty() && wmState.front() == IconicState) return true;
  const std::vector<unsigned long> states = ReadList(gameWindow, atoms.netWmState, XA_ATOM);
  if (Lists(states, atoms.hidden)) return true;
  return GameWindowUnfocused(states);
}
