// Preloaded (LD_PRELOAD) into a program whose start-up the benchmarks time; not part
// of the game. It stands in front of glXSwapBuffers: after the program's first swap,
// and a round trip that makes sure the X server has the picture, it writes the
// CLOCK_MONOTONIC time in nanoseconds (8 bytes) to the file descriptor named by
// TETHERMOON_FIRST_FRAME_FD and closes it. Later swaps pass straight through.

#include <GL/glx.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

using SwapBuffers = void (*)(Display*, GLXDrawable);

bool reported = false;

void ReportFirstFrame() {
  const char* fdText = std::getenv("TETHERMOON_FIRST_FRAME_FD");
  if (!fdText) return;
  const int fd = std::atoi(fdText);
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t nanoseconds = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  if (write(fd, &nanoseconds, sizeof nanoseconds) != sizeof nanoseconds) {
    // The benchmark reads no time and counts the run as failed.
  }
  close(fd);
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  static const SwapBuffers real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
  if (real) real(display, drawable);
  if (reported) return;
  reported = true;
  XSync(display, False);
  ReportFirstFrame();
}
