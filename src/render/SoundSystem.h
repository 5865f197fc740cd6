#pragma once

class CSound;

// Results of the sound layer's operations.
enum SoundResult {
  SOUND_OK = 0,
  SOUND_ERR_INIT,        // no audio device could be opened
  SOUND_ERR_NOT_READY,   // the system was not initialised
  SOUND_ERR_FILE,        // a sound file could not be read
  SOUND_ERR_INVALID,     // a null or unusable argument
  SOUND_ERR_NO_CHANNEL,  // every channel was busy: the play was skipped
};

const unsigned int SOUND_INIT_NORMAL = 0;
const unsigned int SOUND_LOOP_OFF = 0x1;  // play once to the end
const unsigned int SOUND_2D = 0x8;        // no positioning
const int SOUND_CHANNEL_FREE = -1;        // play on any free channel

const int kMixRate = 44100;          // Hz: the mixer's rate, that of the game's sounds
const int kMaxSoundChannels = 4096;  // bounds SDL_mixer's channel table

// The game's sound system, over SDL2_mixer. Created by SoundSystemCreate, opened by
// Init, and given its per-frame Update. Release closes it and deletes the object.
class CSoundSystem {
 public:
  // Opens the audio device with `maxChannels` channels (1 to kMaxSoundChannels).
  // `flags` and `extraDriverData` select nothing here: there is one way to open. Only
  // one system is open at a time. On SOUND_ERR_INIT nothing is left open; the caller
  // releases.
  SoundResult Init(int maxChannels, unsigned int flags, void* extraDriverData);
  // The per-frame step; mixing runs on the audio thread, so there is nothing to do.
  SoundResult Update();
  // Closes the device if open and deletes the object; sounds may outlive it.
  SoundResult Release();
  // Reads a WAV file into a new sound: only a regular file that the WAV check accepts
  // (render/WavCheck.h) reaches the mixer. *sound is null on failure.
  SoundResult CreateSound(const char* path, unsigned int mode, void* extraInfo, CSound** sound);
  // Starts `sound` at once on a free channel (channelIndex SOUND_CHANNEL_FREE), or on
  // channel channelIndex, stopping what plays there; it plays once to its end. When
  // every channel is busy the play is skipped. `paused` must be false: nothing here
  // resumes a channel. `channel`, when not null, receives the channel used, or -1.
  SoundResult PlaySound(int channelIndex, CSound* sound, bool paused, int* channel);

  // Observables for tests and benchmarks.
  bool IsOpen() const { return open; }
  int ChannelCount() const { return channels; }
  unsigned int PlaysStarted() const { return playsStarted; }  // plays that reached a channel
  unsigned int PlaysSkipped() const { return playsSkipped; }  // plays dropped: no free channel
  static int LiveCount();  // systems created and not yet released

 private:
  friend SoundResult SoundSystemCreate(CSoundSystem** system);
  CSoundSystem();
  ~CSoundSystem();

  bool open = false;
  int channels = 0;  // channels of the open device; 0 when not open
  unsigned int playsStarted = 0;
  unsigned int playsSkipped = 0;
};

// Creates an unopened sound system into *system.
SoundResult SoundSystemCreate(CSoundSystem** system);
