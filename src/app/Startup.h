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

// Opens the display: full screen (a full-screen window where the video mode cannot be
// switched) or a window, both kScreenWidth by kScreenHeight (Startup.cpp); asks for
// vertical sync; picks the clock.
void InitWindow(bool fullScreen, bool vsync, bool useMultimediaTimer);

// The program: returns 1 after the help; otherwise runs the game until it exits.
int TethermoonMain(int argc, char** argv);
