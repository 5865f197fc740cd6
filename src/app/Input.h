#pragma once

// The GLUT callbacks that keep the view in step with the window and turn every key,
// special key, mouse button and pointer motion into one event for the current mode.

// Stores the new size and aspect and sets the viewport and the projection: world x
// 0..1 across the view, y 0..aspect downwards. The view is the whole window, or, while
// the game's window is full screen, the 4:3 field centred in it (FieldForWindow), whose
// corner is kept here. A window without area keeps the last aspect the window had, so
// nothing divides by zero.
void OnReshape(int w, int h);

// Each event callback refreshes the normalised pointer position in viewState from the
// pixel position (both at kPointerWithoutWidth while the window has no width), then
// hands the event to the shell's step for the keys above the screens (Shell.h: F11, P, M,
// a held stage) and then, unless the shell took it, to the current mode, if any. While
// the view is the full-screen field, positions are measured from the field's corner and
// held inside it.
void OnKeyboard(unsigned char key, int x, int y);
void OnKeyboardUp(unsigned char key, int x, int y);
void OnSpecial(int key, int x, int y);
void OnSpecialUp(int key, int x, int y);
void OnMouse(int button, int state, int x, int y);
void OnMotion(int x, int y);
