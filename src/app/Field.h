#pragma once

// The part of the window the game is drawn in and reads the pointer from, in whole
// pixels, its corner measured from the window's top-left corner.
struct Field {
  int x;
  int y;
  int width;
  int height;
};

// The largest rectangle of the game's 4:3 shape, in whole pixels, centred in a window
// of w by h pixels (rounded towards the top-left): on 1920 by 1080, 1440 by 1080 at
// x 240; on 1280 by 1024, 1280 by 960 at y 32. A window without area gives a field
// without area.
Field FieldForWindow(int w, int h);
