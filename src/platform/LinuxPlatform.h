#pragma once

#include "platform/Platform.h"

// The Linux stand-ins: CLOCK_MONOTONIC for the default clock, CLOCK_MONOTONIC_COARSE
// for the alternate one (coarse, like a system tick count), nanosleep for the pause,
// isatty for the terminal question, an SDL message box (from a process that dies with
// the game, forked only while /proc/self/status counts one thread) for the warning,
// GLX swap control for vertical sync, malloc_trim and mallopt for the heap, ALSA's
// error handler for a quiet probe, the game's X window for the player's presence.
class CLinuxPlatform : public CPlatform {
 public:
  uint32_t MultimediaTime() override;
  uint32_t TickCount() override;
  void Sleep1() override;
  bool HasTerminal() override;
  void ShowWarningBox(const char* caption, const char* text) override;
  void RequestSwapInterval() override;
  void ReleaseFreeMemory() override;
  void KeepLargeBlocksInHeap() override;
  void QuietSoundProbing() override;
  bool PlayerAway() override;
};
