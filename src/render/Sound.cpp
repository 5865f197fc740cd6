#include "render/Sound.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace {

const int kMaxPriority = 256;
const float kPanFullLevel = 255.0f;  // Mix_SetPanning's level of a side at full volume

int liveSounds = 0;

}  // namespace

CSound::CSound(Mix_Chunk* chunk) : chunk(chunk) { ++liveSounds; }

CSound::~CSound() {
  // A channel reads the samples it plays: stop each one playing this sound before the
  // samples go. With the device closed nothing plays, and SDL_mixer's channel table is
  // gone.
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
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
  Mix_VolumeChunk(chunk, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  return SOUND_OK;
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
