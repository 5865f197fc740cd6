#pragma once

#include <string>
#include <vector>

#include "XDisplay.h"

// The X server seen through Xlib directly: what xdotool and xwd cannot see or are too
// slow for.

// Mapped top-level windows whose title is exactly `title`, in any encoding: SDL's
// message box names its window in UTF-8 only, which xdotool's search does not read.
std::vector<WindowInfo> TopLevelWindows(const std::string& title);

// The whole screen read in one request: quick enough to sample several times a second.
Image GrabScreen();

// The contents of one window (`id` as WindowInfo names it), without what covers it.
// Mutter's Xwayland refuses to read its root window (BadMatch), but reads a window of
// its own. An empty image when the window cannot be read.
Image GrabWindow(const std::string& id);

// The pointer to screen pixel (x, y) by an XTest motion event, as a mouse moves it.
// A warp (XWarpPointer, as xdotool's mousemove does) crashes Weston's Xwayland, so the
// tests never warp. Returns once the server has taken the motion, so that input sent
// next, on any connection, comes after it; false without a server or its XTest.
bool MovePointer(int x, int y);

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
