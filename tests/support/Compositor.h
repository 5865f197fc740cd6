#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameProcess.h"
#include "ServerProcess.h"

// A Wayland compositor with Xwayland that a test starts itself, in a runtime folder of
// its own (XDG_RUNTIME_DIR, mode 0700), ended as a process group with the object. While
// it runs, DISPLAY and XAUTHORITY of the test process name its X server, so that the
// test's own X connection (XDisplay.h) and the programs it starts reach it; the values
// from before come back when it ends.
class Compositor {
 public:
  struct Setup {
    std::vector<std::string> argv;  // the compositor's command line
    std::string displayNote;        // the log's words just before the X display (":N")
  };
  // Weston 10: headless at 1920 by 1080, drawn by pixman, with Xwayland started on the
  // first X connection; --debug lets any client take screenshots.
  static Setup Weston();
  // Mutter: headless under a session bus of its own, with two monitors side by side,
  // 1920 by 1080 and 1280 by 1024.
  static Setup Mutter();

  explicit Compositor(const Setup& setup);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Waits up to `seconds` until the X server takes a connection (on Weston, that first
  // connection starts Xwayland). False when it never did: the compositor could not start.
  bool WaitForX(double seconds);
  // The compositor's standard output and error, Xwayland's included.
  std::string Log() const { return server->Log(); }
  bool Running() { return server->Running(); }
  const std::string& RuntimeDir() const { return runtimeDir; }
  // The name of its Wayland socket in the runtime folder (WAYLAND_DISPLAY); empty while
  // there is none.
  std::string WaylandDisplay() const;
  // The running Xwayland of this compositor, -1 when none runs: after a crash it is a
  // new process, started on the next connection, or none.
  pid_t XwaylandPid() const;
  // The game started as a player's desktop starts it: with `args`, silent on SDL's dummy
  // driver, on this compositor's X server.
  GameProcess::Options Game(std::vector<std::string> args = {}) const;

 private:
  // The X server's authority file, which Mutter writes into the runtime folder; empty
  // while it has none (Weston's Xwayland checks no authority).
  std::string Authority() const;

  Setup setup;
  std::string runtimeDir;
  std::unique_ptr<ServerProcess> server;
  Environment saved;  // DISPLAY, XAUTHORITY before
};
