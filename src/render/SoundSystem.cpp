#include "render/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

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
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SOUND_ERR_INIT;
  // No changes allowed: SDL converts to the device, and the mixer always runs at
  // 44.1 kHz, 16-bit, stereo.
  if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixSides, kMixBufferFrames, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return SOUND_ERR_INIT;
  }
  if (Mix_AllocateChannels(maxChannels) != maxChannels) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return SOUND_ERR_INIT;
  }
  open = true;
  channels = maxChannels;
  openSystem = this;
  return SOUND_OK;
}

SoundResult CSoundSystem::Update() { return open ? SOUND_OK : SOUND_ERR_NOT_READY; }

SoundResult CSoundSystem::Release() {
  if (open) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    openSystem = nullptr;
  }
  delete this;
  return SOUND_OK;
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
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) return SOUND_ERR_FILE;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);  // frees the stream, read or not; copies the samples
  if (!chunk) return SOUND_ERR_FILE;
  if (chunk->alen == 0) {  // a file with no samples holds no sound to play
    Mix_FreeChunk(chunk);
    return SOUND_ERR_FILE;
  }
  *sound = new CSound(chunk);
  return SOUND_OK;
}

SoundResult CSoundSystem::PlaySound(int channelIndex, CSound* sound, bool paused, int* channel) {
  if (channel) *channel = -1;
  if (!sound || paused) return SOUND_ERR_INVALID;
  if (channelIndex != SOUND_CHANNEL_FREE && (channelIndex < 0 || channelIndex >= channels)) {
    return SOUND_ERR_INVALID;
  }
  if (!open) return SOUND_ERR_NOT_READY;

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
