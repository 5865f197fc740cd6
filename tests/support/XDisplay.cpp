#include "XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <sys/socket.h>

#include <cstdlib>

#include "Eventually.h"

namespace {

// The test process's one connection, to the server that DISPLAY names now. A test that
// starts servers of its own points DISPLAY at each in turn, and one may take the
// number of another that has ended.
Display* connection = nullptr;
std::string connectionName;
bool connectionLost = false;

// A server that ends under the connection ends no test process, as Xlib's default would:
// its requests fail, and the next Connection() opens a new one.
XIOErrorHandler otherIoErrors = nullptr;
int ForgetLostServer(Display* display) {
  if (display != connection) return otherIoErrors(display);
  connectionLost = true;
  return 0;
}
void KeepRunning(Display*, void*) {}

// True when the server has closed its end: the socket reads as ended.
bool ServerClosed(Display* display) {
  char byte;
  return recv(ConnectionNumber(display), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

Display* Connection() {
  const char* named = std::getenv("DISPLAY");
  const std::string name = named ? named : "";
  if (connection && name == connectionName && !connectionLost && !ServerClosed(connection)) return connection;
  if (!otherIoErrors) otherIoErrors = XSetIOErrorHandler(ForgetLostServer);
  if (connection) XCloseDisplay(connection);
  connection = XOpenDisplay(nullptr);
  connectionName = name;
  connectionLost = false;
  if (connection) XSetIOErrorExitHandler(connection, KeepRunning, nullptr);
  return connection;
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

// A request the server refuses (a window that cannot be read, or is gone) fails only
// the helper that sent it, not the test process as Xlib's own handler would.
bool refused = false;
int NoteRefusal(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}

// Sends `requests` and waits for the server to answer them all: false when it refused
// any (a window gone or unreadable, the focus set on a window not shown).
template <typename F>
bool Answered(Display* display, F requests) {
  refused = false;
  const XErrorHandler before = XSetErrorHandler(NoteRefusal);
  requests();
  XSync(display, False);
  XSetErrorHandler(before);
  return !refused;
}

// The width by height pixels of `drawable` from its top-left corner; an empty image
// when the server refuses them.
Image ReadImage(Display* display, Drawable drawable, int width, int height) {
  Image image;
  XImage* grabbed = nullptr;
  const bool answered =
      Answered(display, [&] { grabbed = XGetImage(display, drawable, 0, 0, width, height, AllPlanes, ZPixmap); });
  if (!grabbed || !answered) {
    if (grabbed) XDestroyImage(grabbed);
    return image;
  }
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

// Presses (down) or lets go of the key named `name`, and waits until the server has it.
bool SendKey(const std::string& name, bool down) {
  Display* display = Connection();
  if (!display) return false;
  const KeySym symbol = XStringToKeysym(name.c_str());
  if (symbol == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(display, symbol);
  if (code == 0) return false;
  // The key must give the name without Shift: the first symbol of its keycode.
  int perKeycode = 0;
  KeySym* symbols = XGetKeyboardMapping(display, code, 1, &perKeycode);
  const bool unshifted = symbols && perKeycode > 0 && symbols[0] == symbol;
  if (symbols) XFree(symbols);
  if (!unshifted) return false;
  const bool sent = XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
  XSync(display, False);
  return sent;
}

bool SendButton(int button, bool down) {
  Display* display = Connection();
  if (!display) return false;
  const bool sent = XTestFakeButtonEvent(display, static_cast<unsigned>(button), down ? True : False, CurrentTime);
  XSync(display, False);
  return sent;
}

// A window manager's message about `window`: of type `type`, first value `first`, then
// the time of the request (now).
XEvent ClientMessageTo(Display* display, Window window, const char* type, long first) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = CurrentTime;
  return event;
}

}  // namespace

std::vector<WindowInfo> FindWindows(const std::string& title) {
  std::vector<WindowInfo> found;
  Display* display = Connection();
  if (!display) return found;
  const Window root = DefaultRootWindow(display);
  otherErrors = XSetErrorHandler(IgnoreVanishedWindow);
  // Depth first from the root, in the server's stacking order.
  std::vector<Window> pending = {root};
  while (!pending.empty()) {
    const Window window = pending.back();
    pending.pop_back();
    if (window != root && WindowTitle(display, window) == title) {
      XWindowAttributes attributes;
      int x = 0, y = 0;
      Window child = None;
      if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
          XTranslateCoordinates(display, window, root, -attributes.border_width, -attributes.border_width, &x, &y,
                                &child)) {
        WindowInfo info;
        info.id = std::to_string(window);
        info.x = x;
        info.y = y;
        info.width = attributes.width;
        info.height = attributes.height;
        found.push_back(info);
      }
    }
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) continue;
    for (unsigned int i = count; i > 0; --i) pending.push_back(children[i - 1]);
    if (children) XFree(children);
  }
  XSync(display, False);
  XSetErrorHandler(otherErrors);
  return found;
}

bool WaitForWindow(const std::string& title, int minWidth, double seconds, WindowInfo* found) {
  const int kStableLooks = 3;  // looks in a row that find the same geometry
  WindowInfo last;
  int stable = 0;
  return Eventually(seconds, [&] {
    for (const WindowInfo& w : FindWindows(title)) {
      if (w.width < minWidth) continue;
      stable = (w.id == last.id && w.width == last.width && w.height == last.height && w.x == last.x &&
                w.y == last.y) ? stable + 1 : 0;
      last = w;
      break;
    }
    if (stable < kStableLooks) return false;
    *found = last;
    return true;
  });
}

bool WaitForWindowSize(const std::string& title, int width, int height, double seconds) {
  return Eventually(seconds, [&] {
    const std::vector<WindowInfo> windows = FindWindows(title);
    return windows.size() == 1 && windows[0].width == width && windows[0].height == height;
  });
}

bool ResizeWindow(const WindowInfo& window, int width, int height) {
  Display* display = Connection();
  if (!display) return false;
  return Answered(display, [&] {
    XResizeWindow(display, std::stoul(window.id), static_cast<unsigned>(width), static_cast<unsigned>(height));
  });
}

Image GrabScreen() {
  Image image;
  Display* display = Connection();
  if (!display) return image;
  const int screen = DefaultScreen(display);
  return ReadImage(display, RootWindow(display, screen), DisplayWidth(display, screen),
                   DisplayHeight(display, screen));
}

Image GrabWindow(const std::string& id) {
  Display* display = Connection();
  if (!display) return Image();
  const Window window = std::stoul(id);
  XWindowAttributes attributes;
  Status known = 0;
  if (!Answered(display, [&] { known = XGetWindowAttributes(display, window, &attributes); }) || !known)
    return Image();
  return ReadImage(display, window, attributes.width, attributes.height);
}

bool MovePointer(int x, int y) {
  Display* display = Connection();
  if (!display) return false;
  // Screen -1: the one the pointer is on. False where the server lacks XTest.
  const bool sent = XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XSync(display, False);
  return sent;
}

bool PressKey(const std::string& name) { return SendKey(name, true); }

bool ReleaseKey(const std::string& name) { return SendKey(name, false); }

bool TapKeys(const std::vector<std::string>& names, double gap) {
  for (const std::string& name : names) {
    if (!PressKey(name)) return false;
    Pause(gap / 2);
    if (!ReleaseKey(name)) return false;
    Pause(gap / 2);
  }
  return true;
}

bool TapKey(const std::string& name) { return TapKeys({name}); }

bool HoldKey(const std::string& name, double seconds) {
  if (!PressKey(name)) return false;
  Pause(seconds);
  return ReleaseKey(name);
}

bool PressButton(int button) { return SendButton(button, true); }

bool ReleaseButton(int button) { return SendButton(button, false); }

bool ClickButton(int button) {
  if (!PressButton(button)) return false;
  Pause(kKeyGap / 2);
  return ReleaseButton(button);
}

bool FocusWindow(const WindowInfo& window) {
  Display* display = Connection();
  if (!display) return false;
  return Answered(display, [&] {
    XSetInputFocus(display, std::stoul(window.id), RevertToPointerRoot, CurrentTime);
  });
}

std::string CurrentInputFocus() {
  Display* display = Connection();
  if (!display) return std::string();
  Window focus = None;
  int revertTo = 0;
  XGetInputFocus(display, &focus, &revertTo);
  if (focus == None) return "None";
  if (focus == PointerRoot) return "PointerRoot";
  return std::to_string(focus);
}

bool PointerIsFree() {
  Display* display = Connection();
  if (!display) return false;
  const int grabbed = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync,
                                   None, None, CurrentTime);
  if (grabbed == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  return grabbed == GrabSuccess;
}

bool SendWindowManagerClose(const WindowInfo& window) {
  Display* display = Connection();
  if (!display) return false;
  const Window id = std::stoul(window.id);
  return Answered(display, [&] {
    XEvent event = ClientMessageTo(display, id, "WM_PROTOCOLS",
                                   static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)));
    XSendEvent(display, id, False, NoEventMask, &event);
  });
}

bool MinimiseWindow(const WindowInfo& window) {
  Display* display = Connection();
  if (!display) return false;
  Status sent = 0;
  const bool answered =
      Answered(display, [&] { sent = XIconifyWindow(display, std::stoul(window.id), DefaultScreen(display)); });
  return answered && sent;
}

bool ActivateWindow(const WindowInfo& window) {
  Display* display = Connection();
  if (!display) return false;
  const long kFromPager = 2;  // the request's source: a pager or task bar, which the manager obeys
  return Answered(display, [&] {
    XEvent event = ClientMessageTo(display, std::stoul(window.id), "_NET_ACTIVE_WINDOW", kFromPager);
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
  });
}

std::vector<std::string> WindowStates(const WindowInfo& window) {
  std::vector<std::string> states;
  Display* display = Connection();
  if (!display) return states;
  const long kMostStates = 64;  // far more than a window manager sets at once
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* value = nullptr;
  int status = BadWindow;
  const bool answered = Answered(display, [&] {
    status = XGetWindowProperty(display, std::stoul(window.id), XInternAtom(display, "_NET_WM_STATE", False), 0,
                                kMostStates, False, XA_ATOM, &type, &format, &count, &remaining, &value);
  });
  if (answered && status == Success && type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(value);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(display, atoms[i]);
      if (name) states.emplace_back(name);
      XFree(name);
    }
  }
  if (value) XFree(value);
  return states;
}

OwnWindow::OwnWindow(const std::string& title, int x, int y, int width, int height) {
  Display* display = Connection();
  if (!display) return;
  Window window = None;
  const bool answered = Answered(display, [&] {
    const int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                                 BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, title.c_str());
    // Placed by the user: a window manager keeps it where it asked to be.
    XSizeHints size = {};
    size.flags = USPosition | USSize;
    size.x = x;
    size.y = y;
    size.width = width;
    size.height = height;
    XSetWMNormalHints(display, window, &size);
    // It takes the keyboard when the window manager gives it the focus.
    XWMHints hints = {};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XMapWindow(display, window);
  });
  if (!answered || window == None) return;
  info.id = std::to_string(window);
  info.x = x;
  info.y = y;
  info.width = width;
  info.height = height;
}

OwnWindow::~OwnWindow() {
  Display* display = Connection();
  if (!display || info.id.empty()) return;
  // A server that ended, or a connection opened since, no longer knows it: nothing to do.
  Answered(display, [&] { XDestroyWindow(display, std::stoul(info.id)); });
}
