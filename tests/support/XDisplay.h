#pragma once

#include <string>
#include <vector>

#include "Image.h"

// The X server that DISPLAY names, seen from outside the game through Xlib and XTest:
// windows found by title, input as a keyboard and a mouse give it, and pictures of the
// screen or of a window. The one way the tests drive X: it works on every server they
// start (Xvfb, Xorg, Weston's and Mutter's Xwayland). Every input has reached the
// server when its helper returns, so that input sent next, on any connection, comes
// after it.

struct WindowInfo {
  std::string id;  // X window id, decimal
  int x = 0, y = 0, width = 0, height = 0;  // on the screen, in pixels
};

// Viewable windows titled exactly `title`, at any depth (a window manager's frame holds
// the game's window), with their place on the screen. Titles are read in any encoding:
// SDL's message box names its window in UTF-8 only.
std::vector<WindowInfo> FindWindows(const std::string& title);
// Waits up to `seconds` for a window titled `title` that is at least minWidth wide;
// the geometry is re-read until it stops changing. False on timeout.
bool WaitForWindow(const std::string& title, int minWidth, double seconds, WindowInfo* found);
// Waits up to `seconds` until there is exactly one window titled `title` and it is
// `width` by `height`; false on timeout.
bool WaitForWindowSize(const std::string& title, int width, int height, double seconds);
// Asks for `window` to be `width` by `height` pixels, as a user dragging its edge does.
// False when the server refused.
bool ResizeWindow(const WindowInfo& window, int width, int height);

// The whole screen read in one request: quick enough to sample several times a second.
Image GrabScreen();
// The contents of one window, without what covers it. Mutter's Xwayland refuses to read
// its root window (BadMatch), but reads a window of its own. An empty image when the
// window cannot be read.
Image GrabWindow(const std::string& id);

// The pointer to screen pixel (x, y) by an XTest motion event, as a mouse moves it.
// A warp (XWarpPointer) crashes Weston's Xwayland, so the tests never warp. False
// without a server or its XTest.
bool MovePointer(int x, int y);

// Keys by their X names (XStringToKeysym): "space", "Return", "Escape", "Left", "F11",
// "p", "m". A name the server's keyboard has no key for, or one that needs Shift, is
// not sent. Each returns false when a key could not be sent.
const double kKeyGap = 0.012;  // seconds from one tap to the next: the key is up half of it
bool PressKey(const std::string& name);
bool ReleaseKey(const std::string& name);
// Each key of `names` pressed and let go in turn, `gap` seconds from one tap to the
// next: down for half the gap, up for the other half.
bool TapKeys(const std::vector<std::string>& names, double gap = kKeyGap);
bool TapKey(const std::string& name);
// `name` held down for `seconds`, the server repeating it meanwhile, then let go.
bool HoldKey(const std::string& name, double seconds);

// Mouse buttons: 1 left, 2 middle, 3 right, where the pointer is. A click is pressed
// and let go kKeyGap / 2 apart.
bool PressButton(int button);
bool ReleaseButton(int button);
bool ClickButton(int button);

// Gives `window` the keyboard, as a window manager would: where none runs the focus
// follows the pointer, which a test cannot always keep over the window. When the
// window goes the focus returns to following the pointer. False when the server
// refused.
bool FocusWindow(const WindowInfo& window);
// The X input focus: "None" (no window gets a key until some client sets the focus
// again), "PointerRoot" (keys go where the pointer is) or a window's id; empty without
// a connection.
std::string CurrentInputFocus();
// True when this client can grab the pointer at once, that is when no other holds it;
// the grab is let go again.
bool PointerIsFree();
// Sends `window` the WM_DELETE_WINDOW message of a window manager's close button.
bool SendWindowManagerClose(const WindowInfo& window);

// Asks the window manager to minimise `window`, as a pager does: a WM_CHANGE_STATE
// message with IconicState to the root window. False when the server refused.
bool MinimiseWindow(const WindowInfo& window);
// Asks the window manager to show `window` and give it the focus, as a pager or a task
// bar does (_NET_ACTIVE_WINDOW from a pager): a minimised window comes back. False when
// the server refused.
bool ActivateWindow(const WindowInfo& window);
// The states the window manager gives `window` (_NET_WM_STATE), by their atoms' names:
// "_NET_WM_STATE_HIDDEN" while minimised, "_NET_WM_STATE_FOCUSED" while it has the focus.
std::vector<std::string> WindowStates(const WindowInfo& window);

// A plain top-level window of the test's own, asked to stand at (x, y) as a window the
// user placed, shown until the object goes: something other than the game to take the
// focus.
class OwnWindow {
 public:
  OwnWindow(const std::string& title, int x, int y, int width, int height);
  ~OwnWindow();
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;
  // The window as the helpers above take it; an empty id when it could not be made.
  const WindowInfo& Info() const { return info; }

 private:
  WindowInfo info;
};
