#pragma once

#include <vector>

#include "render/SoundSystem.h"

struct Mix_Chunk;

// One sound read from a file, played through its CSoundSystem.
class CSound {
 public:
  // Frequency in Hz (kMixRate plays the game's sounds at their own pitch; other values are
  // kept but do not change it), volume 0 to 1, pan -1 (left) to 1 (right), priority 0
  // to 256 (no effect here). Values out of range are clamped; a frequency that is not
  // positive, or a volume or pan that is not a number, is refused and changes nothing.
  // A sound still waiting for the device takes them when it is converted.
  SoundResult SetDefaults(float frequency, float volume, float pan, int priority);
  // Stops the channels playing the sound, frees it and deletes the object.
  SoundResult Release();

  static int LiveCount();  // sounds created and not yet released

 private:
  friend class CSoundSystem;
  // A sound of the WAV file `file`, which the WAV check has accepted.
  explicit CSound(std::vector<unsigned char> file);
  ~CSound();

  // Converts the file into the device's format, once, while the device is open; true
  // when the sound has its samples. A file the mixer refuses leaves it silent for good.
  bool Convert();
  // Sets the left and right levels of `channel` from pan, before a play starts on it.
  void PanChannel(int channel) const;

  std::vector<unsigned char> file;  // the file until it is converted; empty afterwards
  Mix_Chunk* chunk = nullptr;       // samples in the device's format; owned
  float frequency = kMixRate;
  float volume = 1.0f;
  float pan = 0.0f;
  int priority = 128;
};
