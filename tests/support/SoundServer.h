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
// wireplumber and pipewire-pulse under a session bus of their own (dbus-run-session).
// Its home, state and runtime folders are private, so that nothing a user or an earlier
// run stored (wireplumber keeps volumes and targets per application) changes what a test
// hears; and a null sink of its own is the default sink, so that a machine with real
// sound devices behaves the same. Everything it started ends with the object.
class SoundServer {
 public:
  // Starts the session; Start waits for it.
  SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Waits up to `seconds` for the server to take clients, then loads the null sink and
  // makes it the default. False, with what went wrong in *error, when any step fails.
  bool Start(double seconds, std::string* error);

  // The environment of a client of this server: its runtime folder, session bus and
  // home, and none of the variables that would send it to another server or sink.
  Environment ClientEnv() const;
  // Runs `pactl ARGS` as a client, bounded in time; its output (standard error too), and
  // its exit status in *status.
  std::string Pactl(const std::string& args, int* status = nullptr) const;
  // Records the null sink's monitor into `path` (the format above) until the returned
  // process ends.
  std::unique_ptr<ServerProcess> Record(const std::string& path) const;
  // What the session's programs wrote.
  std::string Log() const { return session->Log(); }

  static const char kSink[];  // the null sink's name

 private:
  std::string home;
  std::string runtime;  // XDG_RUNTIME_DIR: the servers' sockets
  std::string bus;      // the session bus's address, once Start has read it
  std::unique_ptr<ServerProcess> session;
};
