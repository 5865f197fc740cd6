#include "render/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "render/Sound.h"
#include "render/WavCheck.h"

namespace {

const int kMixSides = 2;            // stereo output, so that pan has two sides
const int kMixBufferFrames = 1024;  // sample frames per mixing pass (about 23 ms)

int liveSystems = 0;
// SDL_mixer's device and channels are process-wide: one system at a time holds them.
const CSoundSystem* openSystem = nullptr;

}  // namespace

CSoundSystem::CSoundSystem() { ++liveSystems; }

CSoundSystem::~CSoundSystem() { --liveSystems; }

int CSoundSystem::LiveCount() { return liveSystems; }

SoundResult SoundSystemCreate(CSoundSystem** system) {
  if (!system) return SOUND_ERR_INVALID;
  *system = new CSoundSystem();
  return SOUND_OK;
}

SoundResult CSoundSystem::Init(int maxChannels, unsigned int, void*) {
  if (maxChannels < 1 || maxChannels > kMaxSoundChannels) return SOUND_ERR_INVALID;
  if (openSystem) return SOUND_ERR_INIT;

  // Without this SDL takes over SIGINT and SIGTERM, and Ctrl-C no longer ends the game.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  GetPlatform()->QuietSoundProbing();
  // SDL's audio brings its event queue with it, where the device's loss is posted.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SOUND_ERR_INIT;
  if (!OpenDevice(maxChannels)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return SOUND_ERR_INIT;
  }
  open = true;
  channels = maxChannels;
  openSystem = this;
  return SOUND_OK;
}

bool CSoundSystem::OpenDevice(int maxChannels) {
  // No changes allowed: SDL converts to the device, and the mixer always runs at
  // 44.1 kHz, 16-bit, stereo, so that sounds converted before a loss of the device
  // still fit it afterwards.
  if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixSides, kMixBufferFrames, nullptr, 0) != 0) {
    return false;
  }
  if (Mix_AllocateChannels(maxChannels) != maxChannels) {
    Mix_CloseAudio();
    return false;
  }
  // The channels are new: they play at full volume and none is paused.
  deviceOpen = true;
  SetMuted(muted);
  SetHeld(held);
  return true;
}

bool CSoundSystem::TakeDeviceEvents() {
  // Only the mixer's device is opened, and SDL reports the loss of opened devices
  // alone; the devices it adds or removes from its lists are dropped unread.
  const int kBatch = 16;  // events taken at a time
  SDL_Event events[kBatch];
  bool lost = false;
  int count = 0;
  while ((count = SDL_PeepEvents(events, kBatch, SDL_GETEVENT, SDL_AUDIODEVICEADDED,
                                 SDL_AUDIODEVICEREMOVED)) > 0) {
    for (int i = 0; i < count; ++i) {
      if (events[i].type == SDL_AUDIODEVICEREMOVED && !events[i].adevice.iscapture) lost = true;
    }
  }
  return lost;
}

SoundResult CSoundSystem::Update() {
  if (!open) return SOUND_ERR_NOT_READY;
  if (TakeDeviceEvents() && deviceOpen) {
    Mix_CloseAudio();
    deviceOpen = false;
    lastTry = GetPlatform()->MultimediaTime();
  } else if (!deviceOpen) {
    // Only the device is opened again: SDL's audio stays up with the driver it chose,
    // which a restart would give up for another (ALSA, taking the sound card) while
    // the server is away. The clock wraps: the difference is taken modulo 2^32.
    const uint32_t now = GetPlatform()->MultimediaTime();
    if (now - lastTry >= kReopenInterval && !OpenDevice(channels)) lastTry = now;
  }
  return SOUND_OK;
}

SoundResult CSoundSystem::Release() {
  if (open) {
    if (deviceOpen) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    openSystem = nullptr;
  }
  delete this;
  return SOUND_OK;
}

void CSoundSystem::SetMuted(bool mute) {
  muted = mute;
  // A channel's volume is its own, apart from the sound's: it lasts from play to play.
  if (deviceOpen) Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
}

void CSoundSystem::SetHeld(bool hold) {
  held = hold;
  if (!deviceOpen) return;
  if (held) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

SoundResult CSoundSystem::CreateSound(const char* path, unsigned int, void*, CSound** sound) {
  if (sound) *sound = nullptr;
  if (!path || !sound) return SOUND_ERR_INVALID;
  if (!open) return SOUND_ERR_NOT_READY;

  // Only a regular file is read (a named pipe in its place would otherwise hold the
  // game until something writes to it), and only a WAV file that the check accepts
  // reaches the mixer, which converts it whole inside the frame that starts a stage.
  std::vector<unsigned char> bytes;
  if (!ReadWavFile(path, bytes)) return SOUND_ERR_FILE;
  CSound* read = new CSound(std::move(bytes));
  // The mixer converts only for an open device; meanwhile the sound keeps its file.
  if (deviceOpen && !read->Convert()) {
    read->Release();
    return SOUND_ERR_FILE;
  }
  *sound = read;
  return SOUND_OK;
}

SoundResult CSoundSystem::PlaySound(int channelIndex, CSound* sound, bool paused, int* channel) {
  if (channel) *channel = -1;
  if (!sound || paused) return SOUND_ERR_INVALID;
  if (channelIndex != SOUND_CHANNEL_FREE && (channelIndex < 0 || channelIndex >= channels)) {
    return SOUND_ERR_INVALID;
  }
  if (!open) return SOUND_ERR_NOT_READY;
  if (!deviceOpen || held) return SOUND_ERR_SILENT;
  if (!sound->Convert()) return SOUND_ERR_FILE;

  // The channel is chosen first so that its pan is in place before the first sample
  // is mixed. The audio thread only ever frees channels, so a free one stays free.
  int target = channelIndex;
  if (target == SOUND_CHANNEL_FREE) {
    target = Mix_GroupAvailable(-1);
    if (target < 0) {
      ++playsSkipped;
      return SOUND_ERR_NO_CHANNEL;
    }
  } else {
    Mix_HaltChannel(target);
  }
  sound->PanChannel(target);
  if (Mix_PlayChannel(target, sound->chunk, 0) < 0) return SOUND_ERR_INVALID;

  ++playsStarted;
  if (channel) *channel = target;
  return SOUND_OK;
}
