// The game's pictures and icon as the data generator draws them: the round glow that
// every beam and star is made of, neon-tube lettering for the title, button and banners,
// and the icon's two rings on their plate. They are drawn here, from our own stroke font
// and formulas, rather than painted in an editor or rendered by a font library, so that
// they can be changed in code review and come out the same byte for byte on every machine.
//
// Everything the game shows is added onto a black screen, so every picture is light on
// black: letters are neon tubes (a near-white core in a soft halo of the picture's hue)
// drawn along the strokes of the stroke font.

#pragma once

#include <cstdint>
#include <vector>

#include "FileEncoders.h"
#include "StrokeFont.h"

// The beam and glow texture: a round glow filling the square, dark at its edges.
Image MakeGlowPicture(int side);

// How a picture's tubes glow, in pixels.
struct TubeStyle {
  Rgb core;           // colour of the tube's core
  Rgb halo;           // colour of the light around it
  double coreRadius;  // half the width of the core
  double haloSigma;   // spread of the inner halo; the outer one is 2.6 times wider
};

// Lines of text drawn in one style: where their tubes come close, each pixel takes the
// light of the nearest, so neighbouring lines of a block never flare.
struct TextBlock {
  std::vector<TextLine> lines;
  TubeStyle style;
};

struct TextPicture {
  const char* file;
  int width;
  int height;
  std::vector<TextBlock> blocks;
  bool framed;  // a button: a dimmer rounded frame around the text, in the first block's style
};

// The pictures of text the game shows: title logo, start button, corner, banners, the
// held stage's label and the mute mark.
std::vector<TextPicture> TextPictures();

// Draws the picture's text onto the image; false when a letter is missing.
bool MakeTextPicture(const TextPicture& picture, Image& image);

// The icon, `side` pixels square, as straight RGBA bytes by rows from the top: the
// planet's yellow ring and a small cyan refugee on a dark rounded plate whose corners are
// transparent, so that it reads on light and dark backgrounds alike.
std::vector<uint8_t> MakeIcon(int side);
