#pragma once

// What the X11 window of the game needs beyond GLUT, applied to the current GL window
// once it exists: detectable auto-repeat (a held key sends presses only, and one
// release when it is let go), the window class of the desktop entry, and the icon.
void ConfigureX11Window();

// True when a window manager that follows the desktop's conventions (EWMH) manages the
// screen of the current GL window: it then places windows and makes them full screen.
bool WindowManagerRuns();
