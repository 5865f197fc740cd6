#include "app/Startup.h"

#include <GL/freeglut.h>

#include <cstring>

#include "app/FrameLoop.h"
#include "app/GameWindow.h"
#include "app/Input.h"
#include "app/Shell.h"
#include "modes/MenuMode.h"
#include "platform/DataDirectory.h"
#include "platform/Platform.h"
#include "platform/X11Window.h"
#include "render/DataFiles.h"
#include "render/SoundSystem.h"
#include "render/TextureLoader.h"
#include "shared/ViewState.h"
#include "world/GameWorld.h"

const char kHelpText[] =
    "OPTIONS:\n"
    "\n"
    "  -h, --help: this help                   \n"
    "  -window:   Play in a window             \n"
    "  -novsync:  Disable vertical sync        \n"
    "  -alttimer: Use alternate timing         \n";

const char kGameTitle[] = "Tethermoon";

namespace {

const int kSoundChannels = 32;
const unsigned int kFirstStage = 1;

// The options that clear a flag, compared whole and case-sensitively.
struct FlagOption {
  const char* name;
  bool StartupOptions::*flag;
};
const FlagOption kFlagOptions[] = {
    {"-window", &StartupOptions::fullScreen},
    {"-novsync", &StartupOptions::vsync},
    {"-alttimer", &StartupOptions::useMultimediaTimer},
};

// Writes the help to standard output and, when none of standard input, output and
// error is a terminal, shows it in a warning box that must be acknowledged.
void ShowHelp() {
  std::fputs(kHelpText, stdout);
  std::fflush(stdout);
  // From a terminal, even through a pipe, the text above is the warning; with no
  // terminal at all (a desktop launcher) it would go unseen, so it is also shown in a box.
  if (!GetPlatform()->HasTerminal()) GetPlatform()->ShowWarningBox(kGameTitle, kHelpText);
}

}  // namespace

StartupOptions ParseOptions(int argc, char** argv) {
  StartupOptions options;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      options.helpRequested = true;
      return options;
    }
    bool known = false;
    for (const FlagOption& option : kFlagOptions) {
      if (std::strcmp(argument, option.name) == 0) {
        options.*option.flag = false;
        known = true;
        break;
      }
    }
    if (!known) options.unrecognised = true;
  }
  return options;
}

void InitGlut() {
  // GLUT gets no options of ours: an argument count of 1 and an empty program name.
  int glutArgc = 1;
  char emptyName[] = "";
  char* glutArgv[] = {emptyName, nullptr};
  glutInit(&glutArgc, glutArgv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
}

void InitWindow(bool fullScreen, bool vsync, bool useMultimediaTimerFlag) {
  InitGlut();
  // Full screen is never a video mode: no display server players have switches one
  // cleanly for GLUT's game mode (see GameWindow.h).
  OpenGameWindow(fullScreen);
  ConfigureX11Window();

  if (vsync) GetPlatform()->RequestSwapInterval();
  useMultimediaTimer = useMultimediaTimerFlag;
}

void LoadBeamTexture() { viewState.beamTexture = CreateTexture(kBeamPictureFile); }

void OpenSoundSystem() {
  SoundSystemCreate(&soundSystem);
  if (soundSystem && soundSystem->Init(kSoundChannels, SOUND_INIT_NORMAL, nullptr) != SOUND_OK) {
    soundSystem->Release();
    soundSystem = nullptr;
  }
}

void RegisterViewCallbacks() {
  glutReshapeFunc(OnReshape);
  glutDisplayFunc(OnDisplay);
}

void RegisterPlayCallbacks() {
  glutIdleFunc(OnIdle);
  glutKeyboardFunc(OnKeyboard);
  glutMouseFunc(OnMouse);
  glutMotionFunc(OnMotion);
  glutPassiveMotionFunc(OnMotion);
  glutKeyboardUpFunc(OnKeyboardUp);
  glutSpecialFunc(OnSpecial);
  glutSpecialUpFunc(OnSpecialUp);
  StartPresenceChecks();
}

int TethermoonMain(int argc, char** argv) {
  GetPlatform()->KeepLargeBlocksInHeap();

  const StartupOptions options = ParseOptions(argc, argv);
  if (options.helpRequested) {
    ShowHelp();
    return 1;
  }
  if (options.unrecognised) ShowHelp();

  // An installed game reads its own data, whatever folder it was started in.
  EnterInstalledDataDirectory(ProgramPath(), TETHERMOON_DATA_FROM_BIN);

  InitWindow(options.fullScreen, options.vsync, options.useMultimediaTimer);
  glutSetCursor(GLUT_CURSOR_NONE);

  LoadBeamTexture();
  LoadShellPictures();
  OpenSoundSystem();

  CGameWorld* world = new CGameWorld(&viewState);
  currentMode = new CMenuMode(&viewState, world, soundSystem, kFirstStage);

  RegisterViewCallbacks();
  RegisterPlayCallbacks();
  glutMainLoop();
  return 0;
}
