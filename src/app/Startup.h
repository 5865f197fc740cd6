#pragma once

// The option help: shown for "-h", "--help" and, once, for unrecognised options.
extern const char kHelpText[];
// The window's title and the help box's caption.
extern const char kGameTitle[];

struct StartupOptions {
  bool fullScreen = true;          // cleared by "-window"
  bool vsync = true;               // cleared by "-novsync"
  bool useMultimediaTimer = true;  // cleared by "-alttimer"
  bool helpRequested = false;      // "-h" or "--help": show the help and end with status 1
  bool unrecognised = false;       // any other argument: show the help once, then start
};

// Reads the arguments after the program name; stops at the first "-h" or "--help".
StartupOptions ParseOptions(int argc, char** argv);

// Start-up's steps, in the order TethermoonMain takes them. The GL tests and the
// benchmarks reach the game's state through the same steps, not copies of them.

// GLUT initialised with none of the program's options, for double-buffered colour
// without depth, stencil or alpha.
void InitGlut();

// InitGlut, then opens the display: the game's window, full screen at the monitor's own resolution or
// kWindowWidth by kWindowHeight (GameWindow.h); asks for vertical sync; picks the clock.
void InitWindow(bool fullScreen, bool vsync, bool useMultimediaTimer);

// The glow picture every beam, glow and trail is drawn with, into viewState.beamTexture
// (a texture without an image when the file does not load).
void LoadBeamTexture();

// The sound system with the game's channels into soundSystem; null (silence) when it
// cannot be created or started.
void OpenSoundSystem();

// The reshape and display callbacks: the view follows the window, and the current mode
// is drawn.
void RegisterViewCallbacks();

// The idle callback (the frame loop) and the input callbacks, registered after the view's,
// and the checks for the player's presence (Shell.h).
void RegisterPlayCallbacks();

// The program: returns 1 after the help; otherwise runs the game until it exits.
int TethermoonMain(int argc, char** argv);
