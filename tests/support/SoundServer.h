#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ServerProcess.h"

// The monitor recording's format: raw 16-bit little-endian stereo at the game's rate.
const int kRecordRate = 44100;  // sample frames per second
const int kRecordChannels = 2;

// A PipeWire sound server of a test's own, run as a desktop session runs it: pipewire,
// wireplumber and pipewire-pulse on a session bus of their own, whose socket lies in the
// runtime folder as a login session's does. Its home, state and runtime folders are
// private, so that nothing a user or an earlier run stored (wireplumber keeps volumes
// and targets per application) changes what a test hears; and a null sink of its own is
// the default sink, so that a machine with real sound devices behaves the same. The
// servers can be stopped and started again in the same session, as a user restarts
// them; everything it started ends with the object.
class SoundServer {
 public:
  // Starts the session's bus; Start starts the servers.
  SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Starts the servers and waits up to `seconds` for them to take clients, then loads the
  // null sink and makes it the default. False, with what went wrong in *error, when any
  // step fails.
  bool Start(double seconds, std::string* error);
  // Ends the servers as their service manager stops them (SIGTERM, then SIGKILL to what
  // is left), and waits until they are gone. Their clients lose their streams; Start
  // starts them again.
  void Stop();

  // The environment of a client of this server: its runtime folder, session bus and
  // home, and none of the variables that would send it to another server or sink.
  Environment ClientEnv() const;
  // Runs `pactl ARGS` as a client, bounded in time; its output (standard error too), and
  // its exit status in *status.
  std::string Pactl(const std::string& args, int* status = nullptr) const;
  // Records the null sink's monitor into `path` (the format above) until the returned
  // process ends, or the servers stop.
  std::unique_ptr<ServerProcess> Record(const std::string& path) const;
  // What the session's programs wrote, the servers stopped before too.
  std::string Log() const;

  static const char kSink[];  // the null sink's name

 private:
  std::string home;
  std::string runtime;  // XDG_RUNTIME_DIR: the servers' sockets
  std::unique_ptr<ServerProcess> bus;
  std::unique_ptr<ServerProcess> servers;  // null while stopped
  std::string stoppedLog;                  // what the servers stopped before wrote
};
