#pragma once

#include <cstdint>

class CSound;

// Results of the sound layer's operations.
enum SoundResult {
  SOUND_OK = 0,
  SOUND_ERR_INIT,        // no audio device could be opened
  SOUND_ERR_NOT_READY,   // the system was not initialised
  SOUND_ERR_FILE,        // a sound file could not be read
  SOUND_ERR_INVALID,     // a null or unusable argument
  SOUND_ERR_NO_CHANNEL,  // every channel was busy: the play was skipped
  SOUND_ERR_SILENT,      // the device is lost for now, or the sounds are held: the play was skipped
};

const unsigned int SOUND_INIT_NORMAL = 0;
const unsigned int SOUND_LOOP_OFF = 0x1;  // play once to the end
const unsigned int SOUND_2D = 0x8;        // no positioning
const int SOUND_CHANNEL_FREE = -1;        // play on any free channel

const int kMixRate = 44100;          // Hz: the mixer's rate, that of the game's sounds
const int kMaxSoundChannels = 4096;  // bounds SDL_mixer's channel table
// While the device is lost, the shortest time between two tries to open it again.
const uint32_t kReopenInterval = 2000;  // milliseconds

// The game's sound system, over SDL2_mixer. Created by SoundSystemCreate, opened by
// Init, and given its per-frame Update. Release closes it and deletes the object.
//
// The device follows the sound server: when it is lost (the server ends) the system
// goes on silently and Update opens it again once it can, with the same channels, and
// the same mute and hold. Sounds and their settings stay valid meanwhile.
class CSoundSystem {
 public:
  // Opens the audio device with `maxChannels` channels (1 to kMaxSoundChannels).
  // `flags` and `extraDriverData` select nothing here: there is one way to open. Only
  // one system is open at a time. On SOUND_ERR_INIT nothing is left open; the caller
  // releases.
  SoundResult Init(int maxChannels, unsigned int flags, void* extraDriverData);
  // The per-frame step (mixing runs on the audio thread): takes SDL's device events,
  // closes the device when it is lost, and while it is lost tries to open it again at
  // most every kReopenInterval of the platform's MultimediaTime. A failed try costs
  // well under a millisecond.
  SoundResult Update();
  // Closes the device if open and deletes the object; sounds may outlive it.
  SoundResult Release();
  // Reads a WAV file into a new sound: only a regular file that the WAV check accepts
  // (render/WavCheck.h) reaches the mixer. *sound is null on failure. While the device
  // is lost the checked file is kept, and converted at the sound's first play once the
  // device is back.
  SoundResult CreateSound(const char* path, unsigned int mode, void* extraInfo, CSound** sound);
  // Starts `sound` at once on a free channel (channelIndex SOUND_CHANNEL_FREE), or on
  // channel channelIndex, stopping what plays there; it plays once to its end. When
  // every channel is busy the play is skipped, and so is every play while the device
  // is lost or the sounds are held. `paused` must be false: nothing here resumes a
  // single channel. `channel`, when not null, receives the channel used, or -1.
  SoundResult PlaySound(int channelIndex, CSound* sound, bool paused, int* channel);

  // Silences every channel, those playing and those started later, or lets them be
  // heard again. Holds across a loss of the device.
  void SetMuted(bool muted);
  bool Muted() const { return muted; }
  // Pauses every playing channel where it is, or resumes them all. Holds across a loss
  // of the device, though what played then is gone.
  void SetHeld(bool held);
  bool Held() const { return held; }

  // Observables for tests and benchmarks.
  bool IsOpen() const { return open; }            // Init succeeded
  bool DeviceOpen() const { return deviceOpen; }  // the device is there to play on
  int ChannelCount() const { return channels; }
  unsigned int PlaysStarted() const { return playsStarted; }  // plays that reached a channel
  unsigned int PlaysSkipped() const { return playsSkipped; }  // plays dropped: no free channel
  static int LiveCount();  // systems created and not yet released

 private:
  friend SoundResult SoundSystemCreate(CSoundSystem** system);
  CSoundSystem();
  ~CSoundSystem();

  // Opens the mixer's device with `maxChannels` channels, muted and held as the system
  // is; false, with nothing open, when it cannot.
  bool OpenDevice(int maxChannels);
  // Takes SDL's device events; true when one says that the output device is gone.
  static bool TakeDeviceEvents();

  bool open = false;        // Init succeeded and Release has not come
  bool deviceOpen = false;  // the mixer's device is open
  int channels = 0;         // channels Init opened the system with; 0 before
  bool muted = false;
  bool held = false;
  uint32_t lastTry = 0;  // MultimediaTime of the loss or of the last failed reopen
  unsigned int playsStarted = 0;
  unsigned int playsSkipped = 0;
};

// Creates an unopened sound system into *system.
SoundResult SoundSystemCreate(CSoundSystem** system);
