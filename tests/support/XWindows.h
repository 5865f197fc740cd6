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
