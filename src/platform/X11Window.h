#pragma once

// What the X11 window of the game needs beyond GLUT, applied to the current GL window
// once it exists: detectable auto-repeat (a held key sends presses only, and one
// release when it is let go), the window class of the desktop entry, and the icon.
// The window is also remembered as the game's, for GameWindowAway.
void ConfigureX11Window();

// True while the player is away from the game's window: it is minimised (WM_STATE
// Iconic), hidden (_NET_WM_STATE_HIDDEN) or not viewable, or it lacks the keyboard.
// Where the window manager marks the focused window (_NET_WM_STATE_FOCUSED listed in
// _NET_SUPPORTED) the window lacks the keyboard while it lacks that mark; elsewhere while
// the X input focus is on a window that is neither the game's nor inside it, PointerRoot
// and None counting as present. False until ConfigureX11Window has run.
bool GameWindowAway();

// True when a window manager that follows the desktop's conventions (EWMH) manages the
// screen of the current GL window: it then places windows and makes them full screen.
bool WindowManagerRuns();
