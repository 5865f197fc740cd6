#pragma once

#include <cstdint>

// What the game needs of the operating system and the window system, behind one small
// interface so that tests can substitute the clocks and the sleep.
class CPlatform {
 public:
  virtual ~CPlatform();

  // The default frame clock: milliseconds, unsigned 32 bits, wrapping.
  virtual uint32_t MultimediaTime() = 0;
  // The alternate, coarse frame clock ("-alttimer"): milliseconds, wrapping.
  virtual uint32_t TickCount() = 0;
  // A pause of about one millisecond that yields the processor.
  virtual void Sleep1() = 0;
  // True when standard input, output or error is a terminal: someone there reads what
  // the program prints. A desktop launcher connects none of them to one.
  virtual bool HasTerminal() = 0;
  // Shows `text` as a modal warning box captioned `caption` and returns once it has
  // been acknowledged; returns at once when no box can be shown. The box goes away
  // when the program is ended meanwhile.
  // Call it only while the process has one thread (start-up calls it before it opens
  // the window and the sound system): the box is shown from a forked copy of the
  // process, which calls SDL, and a fork copies the calling thread alone, so a lock
  // that another thread held would stay locked in the copy for good. The Linux platform
  // counts the threads first; unless it counts exactly one, it shows nothing.
  virtual void ShowWarningBox(const char* caption, const char* text) = 0;
  // Asks that buffer swaps of the current GL window wait for one vertical retrace,
  // where the GL driver offers it; silently nothing otherwise.
  virtual void RequestSwapInterval() = 0;
  // Gives the pages of memory the program has freed back to the system.
  virtual void ReleaseFreeMemory() = 0;
  // Sets the allocator up for the GL's large per-frame buffers: kept in the heap and
  // reused rather than handed back and faulted in afresh every frame. Called before
  // anything large is allocated.
  virtual void KeepLargeBlocksInHeap() = 0;
  // Keeps the sound driver's probing of devices off standard error: without a sound
  // card the game runs silent and reports nothing.
  virtual void QuietSoundProbing() = 0;
  // True while the player is away from the game's window: it is minimised or hidden, or
  // another window has the keyboard. Asked a few times a second. This default has the
  // player always present.
  virtual bool PlayerAway() { return false; }
};

// The platform the game uses; the Linux one unless a test has set another.
CPlatform* GetPlatform();
// Substitutes the platform (tests); null restores the Linux one.
void SetPlatform(CPlatform* platform);
