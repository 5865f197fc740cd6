#include "platform/LinuxPlatform.h"

#include "platform/X11Window.h"

#include <GL/glx.h>
#include <SDL.h>
#include <dlfcn.h>
#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

uint32_t Milliseconds(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

typedef void (*SwapIntervalExt)(Display*, GLXDrawable, int);
typedef int (*SwapIntervalInt)(int);  // the MESA and SGI entry points take the interval alone

// The signal the box's process receives when the game dies.
const int kGameDiedSignal = SIGTERM;

// Ends the box's process group: the box's process itself and the process SDL shows the
// box from, which would otherwise stay on the screen without the game.
void EndBoxGroup(int) { kill(0, SIGKILL); }

// The process's own status, whose "Threads:" line counts its threads.
const char kProcessStatus[] = "/proc/self/status";
const char kThreadsField[] = "Threads:";

// The threads of this process; 0 when the count cannot be read.
long ThreadCount() {
  std::ifstream status(kProcessStatus);
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, sizeof kThreadsField - 1, kThreadsField) == 0) {
      return std::strtol(line.c_str() + sizeof kThreadsField - 1, nullptr, 10);
    }
  }
  return 0;
}

// In the box's process: shows the box, then ends without running the game's exit code.
[[noreturn]] void RunBoxProcess(pid_t game, const char* caption, const char* text) {
  setpgid(0, 0);
  struct sigaction onDeath = {};
  onDeath.sa_handler = EndBoxGroup;
  sigaction(kGameDiedSignal, &onDeath, nullptr);
  prctl(PR_SET_PDEATHSIG, kGameDiedSignal);
  // The game may have died before the request above, which then never fires.
  if (getppid() != game) EndBoxGroup(0);
  // Fails at once, showing nothing, when no display can be opened.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr);
  _exit(0);
}

// Mesa's software rasteriser frees and allocates blocks of up to several megabytes
// every frame. By default glibc maps blocks above 128 KiB on their own and trims the
// heap above a threshold that adapts as it goes, so such blocks may go back to the
// system after one frame and be faulted in again, page by page, in the next. Kept in
// the heap, and the heap untrimmed, they are reused as they are.
const int kHeapBlockLimit = 32 * 1024 * 1024;      // bytes: larger blocks are mapped alone
const int kHeapTrimThreshold = 256 * 1024 * 1024;  // bytes of free heap kept before trimming

const char* const kAlsaLibrary = "libasound.so.2";  // the one SDL loads for its ALSA driver

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// True when `token` appears in the space-separated `extensions` as a whole word
// ("GLX_EXT_swap_control" is not found in "GLX_EXT_swap_control_tear").
bool HasExtensionToken(const char* extensions, const char* token) {
  if (!extensions || !token || !*token) return false;
  const size_t length = std::strlen(token);
  for (const char* at = std::strstr(extensions, token); at; at = std::strstr(at + 1, token)) {
    const bool startsWord = at == extensions || at[-1] == ' ';
    const bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

uint32_t CLinuxPlatform::MultimediaTime() { return Milliseconds(CLOCK_MONOTONIC); }

uint32_t CLinuxPlatform::TickCount() { return Milliseconds(CLOCK_MONOTONIC_COARSE); }

void CLinuxPlatform::Sleep1() {
  timespec pause = {0, 1000000};
  nanosleep(&pause, nullptr);
}

void CLinuxPlatform::ReleaseFreeMemory() { malloc_trim(0); }

bool CLinuxPlatform::HasTerminal() {
  return isatty(STDIN_FILENO) || isatty(STDOUT_FILENO) || isatty(STDERR_FILENO);
}

void CLinuxPlatform::KeepLargeBlocksInHeap() {
  mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
  mallopt(M_TRIM_THRESHOLD, kHeapTrimThreshold);
}

// ALSA's library writes its probing errors to standard error while SDL tries it with
// no sound card there; they are dropped. The library stays loaded: its handler must
// stay in place.
void CLinuxPlatform::QuietSoundProbing() {
  static void* const alsa = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  auto setHandler =
      reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(IgnoreAlsaError);
}

bool CLinuxPlatform::PlayerAway() { return GameWindowAway(); }

void CLinuxPlatform::ShowWarningBox(const char* caption, const char* text) {
  // SDL shows the box from a process of its own, which a signal that ends the game
  // does not reach. So the box is shown from a child of the game's own that leads a
  // process group, and that ends the group when the game dies. The game waits for it.
  // The child is a copy of this thread alone: with another thread, a lock it held (the
  // allocator's, SDL's) could leave the child hung and the game waiting for good.
  if (ThreadCount() != 1) return;
  const pid_t game = getpid();
  const pid_t box = fork();
  if (box < 0) return;
  if (box == 0) RunBoxProcess(game, caption, text);
  setpgid(box, box);  // as the child does: whichever runs first
  int status = 0;
  while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
  }
}

void CLinuxPlatform::RequestSwapInterval() {
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (!display || !drawable) return;
  // Only the extensions that client and server both support count: an entry point
  // that merely resolves may not be usable, and an unlisted SGI call is an X error.
  const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
  const GLubyte* name = nullptr;
  if (HasExtensionToken(extensions, "GLX_EXT_swap_control")) {
    auto swap = reinterpret_cast<SwapIntervalExt>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
    if (swap) swap(display, drawable, 1);
    return;
  }
  if (HasExtensionToken(extensions, "GLX_MESA_swap_control")) {
    name = reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA");
  } else if (HasExtensionToken(extensions, "GLX_SGI_swap_control")) {
    name = reinterpret_cast<const GLubyte*>("glXSwapIntervalSGI");
  }
  if (!name) return;
  auto swap = reinterpret_cast<SwapIntervalInt>(glXGetProcAddressARB(name));
  if (swap) swap(1);
}
