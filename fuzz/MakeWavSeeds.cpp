// Writes the WAV fuzzer's seed corpus: small files of every format the check accepts,
// the hostile headers it refuses, and a file that is no RIFF, made by the tests' own
// WAV writer.
//   wav_seeds [--check] FOLDER   writes the seeds, or checks them (SeedCorpus.h)
// The folder also holds copies of the game's own sounds, and may hold more (inputs the
// fuzzer found and that were kept as seeds).
#include <cstdint>
#include <string>
#include <vector>

#include "SeedCorpus.h"
#include "WavWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  auto add = [&](const std::string& name, const WavFile& file) {
    seeds.push_back({name, WavBytes(file)});
  };

  // Honest formats, a few dozen frames each.
  add("pcm8-mono-8k.wav", MakeWav(kWavPcm, 1, 8000, 8, 40));
  add("pcm16-mono-44k.wav", MakeWav(kWavPcm, 1, 44100, 16, 40));
  add("pcm24-stereo-48k.wav", MakeWav(kWavPcm, 2, 48000, 24, 40));
  add("pcm32-mono-96k.wav", MakeWav(kWavPcm, 1, 96000, 32, 40));
  add("float-stereo-44k.wav", MakeWav(kWavFloat, 2, 44100, 32, 40));
  add("alaw-mono-8k.wav", MakeWav(kWavALaw, 1, 8000, 8, 40));
  add("mulaw-stereo-11k.wav", MakeWav(kWavMuLaw, 2, 11025, 8, 40));
  add("msadpcm-mono-22k.wav", MakeWav(kWavMsAdpcm, 1, 22050, 4, 40));
  add("msadpcm-stereo-44k.wav", MakeWav(kWavMsAdpcm, 2, 44100, 4, 40));
  add("imaadpcm-mono-22k.wav", MakeWav(kWavImaAdpcm, 1, 22050, 4, 40));
  add("imaadpcm-stereo-44k.wav", MakeWav(kWavImaAdpcm, 2, 44100, 4, 40));
  add("extensible-pcm24-stereo.wav", MakeWav(kWavPcm, 2, 48000, 24, 40, true));
  WavFile chunks = MakeWav(kWavPcm, 1, 44100, 16, 40);
  chunks.before = {{"LIST", {'a', 'b', 'c'}}, {"fact", {40, 0, 0, 0}}};
  chunks.after = {{"id3 ", {1, 2, 3}}};
  add("pcm16-chunks-around-data.wav", chunks);

  // Hostile headers: rates SDL_mixer converts into gigabytes or a negative size, a
  // sound far too long, a data chunk that claims 4 GiB.
  add("refused-4-per-second-62k.wav", MakeWav(kWavPcm, 1, 4, 16, 31000));
  for (std::uint32_t rate : {2u, 3u, 6u, 10u}) {
    add("refused-" + std::to_string(rate) + "-per-second.wav", MakeWav(kWavPcm, 1, rate, 16, 40));
  }
  WavFile longSound = MakeWav(kWavPcm, 1, 4000, 8, 40);
  longSound.dataSize = 0xFFFFFFFF;
  add("refused-data-of-4-gib.wav", longSound);
  WavFile promising = MakeWav(kWavImaAdpcm, 1, 8000, 4, 40);
  promising.extension = {0xFF, 0xFF};
  add("refused-adpcm-block-promising-more.wav", promising);

  // No RIFF at all.
  const std::string text = "OggS is not what this is: plain text\n";
  seeds.push_back({"refused-not-riff.wav", Bytes(text.begin(), text.end())});
  return seeds;
}

}  // namespace

int main(int argc, char** argv) { return WriteOrCheckSeeds(argc, argv, Seeds()); }
