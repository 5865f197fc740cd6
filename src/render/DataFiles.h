#pragma once

// The game's ten data files, and the two pictures of what is shown around play (a held
// stage, muted sound), relative to the folder the game reads from: the working
// directory, or an installed game's own data folder. The game, the generator that
// writes them, the benchmarks and the tests all name them from here.

// Pictures.
inline constexpr char kBeamPictureFile[] = "data/Lazer2.bmp";  // the glow of every beam
inline constexpr char kLogoFile[] = "data/Logo.bmp";
inline constexpr char kCornerPictureFile[] = "data/Copyright.bmp";  // title, bottom left
inline constexpr char kStartButtonFile[] = "data/StartGame.bmp";
inline constexpr char kStageWonFile[] = "data/StageWon.bmp";
inline constexpr char kStageLostFile[] = "data/StageLost.bmp";

// Sounds.
inline constexpr char kAlienSoundFile[] = "data/SndAlien.wav";    // an alien arrives
inline constexpr char kHomeSoundFile[] = "data/SndHome.wav";      // a refugee is saved
inline constexpr char kDeadSoundFile[] = "data/SndDead.wav";      // a refugee is killed
inline constexpr char kBounceSoundFile[] = "data/SndBounce.wav";  // the planet hits a wall

// All ten, pictures first.
inline constexpr const char* kDataFiles[] = {
    kBeamPictureFile, kLogoFile,       kCornerPictureFile, kStartButtonFile, kStageWonFile,
    kStageLostFile,   kAlienSoundFile, kHomeSoundFile,     kDeadSoundFile,   kBounceSoundFile,
};

// Pictures of what is shown around play, in any screen.
inline constexpr char kHeldLabelFile[] = "data/Paused.bmp";  // a held stage, centred on the field
inline constexpr char kMutedMarkFile[] = "data/Muted.bmp";   // muted sound, top right of the field

// Both pictures around play, apart from the ten of the title and the stages.
inline constexpr const char* kShellDataFiles[] = {kHeldLabelFile, kMutedMarkFile};
