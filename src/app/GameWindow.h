#pragma once

// The game's one window. Full screen is this window made full screen by the window
// manager (or stretched over the screen where none runs), at the monitor's own
// resolution: no video mode is changed and the pointer and keyboard are neither warped
// nor grabbed, so nothing needs restoring however the game ends.

const int kWindowWidth = 1024;  // pixels: the window of "-window", and of F11 out of full screen
const int kWindowHeight = 768;  // pixels

// Creates the window titled kGameTitle, kWindowWidth by kWindowHeight, and asks for
// it to be full screen when `fullScreen`. GLUT must have been initialised.
void OpenGameWindow(bool fullScreen);

// True from the opening of the game's window full screen until F11 leaves full screen,
// and again from F11 back into it. False until OpenGameWindow has run.
bool GameWindowIsFullScreen();

// F11: full screen to a kWindowWidth by kWindowHeight window, or back. Does nothing
// until OpenGameWindow has run, or while another GLUT window is current. The view
// follows at the next reshape.
void ToggleFullScreen();
