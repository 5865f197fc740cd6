// make_data: makes the game's pictures, sounds and icons, the source of truth for every
// file in data/ and icons/ and for src/platform/WindowIcon.h.
//
//   make_data OUTDIR
//
// writes OUTDIR/data/*.bmp and *.wav, OUTDIR/icons/hicolor/<N>x<N>/apps/tethermoon.png
// and OUTDIR/src/platform/WindowIcon.h. Every file is drawn or synthesised in code of our
// own and written by encoders of our own, so the output is the same byte for byte on
// every run and machine: no clock, noise from a fixed-seed generator, the exponential and
// the sine computed from IEEE arithmetic alone (DataMath), no font or image library.
// What each file holds is made in Pictures, StrokeFont and Sounds; FileEncoders writes
// the formats.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "FileEncoders.h"
#include "Pictures.h"
#include "Sounds.h"
#include "render/DataFiles.h"

namespace {

struct Output {
  std::filesystem::path root;
  bool ok = true;

  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = root / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::cerr << "make_data: cannot write " << path.string() << "\n";
      ok = false;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_data OUTDIR\n";
    return 2;
  }
  Output output{argv[1]};

  output.Write(kBeamPictureFile, EncodeBmp(MakeGlowPicture(128)));

  for (const TextPicture& picture : TextPictures()) {
    Image image(picture.width, picture.height);
    if (!MakeTextPicture(picture, image)) return 1;
    output.Write(picture.file, EncodeBmp(image));
  }

  output.Write(kAlienSoundFile, EncodeWav(AlienSound()));
  output.Write(kHomeSoundFile, EncodeWav(HomeSound()));
  output.Write(kDeadSoundFile, EncodeWav(DeadSound()));
  output.Write(kBounceSoundFile, EncodeWav(BounceSound()));

  // Task bars and window switchers pick the window icon's size they draw best.
  const std::vector<int> kWindowIconSides = {16, 32, 48, 64};
  std::vector<IconPixels> windowIcon;
  for (int side : {16, 32, 48, 64, 128, 256}) {
    const std::vector<uint8_t> rgba = MakeIcon(side);
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    output.Write("icons/hicolor/" + size + "/apps/tethermoon.png", EncodePng(side, side, rgba));
    if (std::find(kWindowIconSides.begin(), kWindowIconSides.end(), side) != kWindowIconSides.end())
      windowIcon.push_back({side, rgba});
  }
  output.Write("src/platform/WindowIcon.h", WindowIconHeader(windowIcon));
  return output.ok ? 0 : 1;
}
