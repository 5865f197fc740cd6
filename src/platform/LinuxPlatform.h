#pragma once

#include "platform/Platform.h"

// The Linux stand-ins: CLOCK_MONOTONIC for the default clock, CLOCK_MONOTONIC_COARSE
// for the alternate one (coarse, like a system tick count), nanosleep for the pause,
// isatty for the terminal question, an SDL message box (from a process that dies with
// the game) for the warning, GLX swap control for vertical sync, malloc_trim for giving
// freed memory back.
class CLinuxPlatform : public CPlatform {
 public:
  uint32_t MultimediaTime() override;
  uint32_t TickCount() override;
  void Sleep1() override;
  bool HasTerminal() override;
  void ShowWarningBox(const char* caption, const char* text) override;
  void RequestSwapInterval() override;
  void ReleaseFreeMemory() override;
};

// True when `token` appears in the space-separated `extensions` as a whole word
// ("GLX_EXT_swap_control" is not found in "GLX_EXT_swap_control_tear").
bool HasExtensionToken(const char* extensions, const char* token);
