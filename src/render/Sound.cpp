#include "render/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const int kMaxPriority = 256;
const float kPanFullLevel = 255.0f;  // Mix_SetPanning's level of a side at full volume

int liveSounds = 0;

// SDL_mixer's level of a sound at `volume` (0 to 1).
int MixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

CSound::CSound(std::vector<unsigned char> file) : file(std::move(file)) { ++liveSounds; }

CSound::~CSound() {
  // A channel reads the samples it plays: stop each one playing this sound before the
  // samples go. With the device closed nothing plays, and SDL_mixer's channel table is
  // gone.
  if (chunk && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
    const int count = Mix_AllocateChannels(-1);
    for (int i = 0; i < count; ++i) {
      if (Mix_GetChunk(i) == chunk) Mix_HaltChannel(i);
    }
  }
  Mix_FreeChunk(chunk);
  --liveSounds;
}

int CSound::LiveCount() { return liveSounds; }

SoundResult CSound::SetDefaults(float newFrequency, float newVolume, float newPan,
                                int newPriority) {
  if (!(newFrequency > 0.0f) || !std::isfinite(newFrequency) || std::isnan(newVolume) ||
      std::isnan(newPan)) {
    return SOUND_ERR_INVALID;
  }
  frequency = newFrequency;
  volume = std::clamp(newVolume, 0.0f, 1.0f);
  pan = std::clamp(newPan, -1.0f, 1.0f);
  priority = std::clamp(newPriority, 0, kMaxPriority);
  if (chunk) Mix_VolumeChunk(chunk, MixVolume(volume));
  return SOUND_OK;
}

bool CSound::Convert() {
  if (chunk) return true;
  if (file.empty()) return false;
  SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  // Frees the stream, read or not; copies the samples.
  Mix_Chunk* converted = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  std::vector<unsigned char>().swap(file);
  if (converted && converted->alen == 0) {  // a file with no samples holds no sound to play
    Mix_FreeChunk(converted);
    converted = nullptr;
  }
  chunk = converted;
  if (chunk) Mix_VolumeChunk(chunk, MixVolume(volume));
  return chunk != nullptr;
}

SoundResult CSound::Release() {
  delete this;
  return SOUND_OK;
}

void CSound::PanChannel(int channel) const {
  // Balance: the side panned away from fades linearly, the other stays at full level,
  // so that centre plays as the sound itself (SDL_mixer then adds no effect at all).
  const float left = pan > 0.0f ? 1.0f - pan : 1.0f;
  const float right = pan < 0.0f ? 1.0f + pan : 1.0f;
  Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * kPanFullLevel)),
                 static_cast<Uint8>(std::lround(right * kPanFullLevel)));
}
