#include "Pictures.h"

#include <algorithm>
#include <cmath>

#include "DataMath.h"
#include "render/DataFiles.h"

namespace {

// The profile of the game's glow, 1 at the centre (u = 0) and 0 from u = 1 on: a bright
// core in a wider halo, brought smoothly to black.
double GlowProfile(double u) {
  if (u >= 1.0) return 0.0;
  const double window = (1.0 - u * u) * (1.0 - u * u);
  const double core = Exp(-(u / 0.18) * (u / 0.18));
  const double halo = Exp(-(u / 0.48) * (u / 0.48));
  return window * (0.5 * core + 0.5 * halo);
}

// How far the light of a tube reaches, in pixels: nothing lies beyond.
double TubeReach(const TubeStyle& style) { return 6.0 * style.haloSigma; }

Rgb TubeLight(const TubeStyle& style, double d) {
  const double reach = TubeReach(style);
  if (d >= reach) return {0, 0, 0};
  const double core = Clamp01(style.coreRadius + 0.5 - d);
  const double inner = d / style.haloSigma;
  const double outer = d / (2.6 * style.haloSigma);
  const double window = (1.0 - (d / reach) * (d / reach)) * (1.0 - (d / reach) * (d / reach));
  const double halo = window * (0.8 * Exp(-inner * inner) + 0.3 * Exp(-outer * outer));
  return style.core * core + style.halo * halo;
}

// Draws tubes along the segments: every pixel takes the light of its nearest segment, so
// that joints and crossings do not flare.
void DrawTubes(Image& image, const std::vector<Segment>& segments, const TubeStyle& style) {
  const double reach = TubeReach(style);
  for (int y = 0; y < image.height; ++y) {
    const double py = y + 0.5;
    for (int x = 0; x < image.width; ++x) {
      const double px = x + 0.5;
      double nearest = reach;
      for (const Segment& s : segments) {
        if (px < s.minX - nearest || px > s.maxX + nearest || py < s.minY - nearest || py > s.maxY + nearest)
          continue;
        nearest = std::min(nearest, DistanceToSegment(s, px, py));
      }
      image.At(x, y) = image.At(x, y) + TubeLight(style, nearest);
    }
  }
}

// A rounded rectangle inset `inset` pixels from the edges, with corners of `radius`.
Stroke FrameStroke(int width, int height, double inset, double radius) {
  const double left = inset, right = width - inset, top = inset, bottom = height - inset;
  // y grows downward in the picture: a negative vertical radius keeps the angles running
  // counter-clockwise on screen, from the right side over the top.
  Stroke s;
  auto corner = [&s, radius](double cx, double cy, double deg0, double deg1) {
    AddArc(s, cx, cy, radius, -radius, deg0, deg1);
  };
  corner(right - radius, top + radius, 0, 90);
  corner(left + radius, top + radius, 90, 180);
  corner(left + radius, bottom - radius, 180, 270);
  corner(right - radius, bottom - radius, 270, 360);
  s.push_back(s.front());
  return s;
}

}  // namespace

Image MakeGlowPicture(int side) {
  const double kReach = 0.94;  // radius where the glow reaches black, in half-sides
  Image image(side, side);
  const double half = side / 2.0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Pixel centres, mirrored exactly about the middle in both directions.
      const double u = (x + 0.5 - half) / half;
      const double v = (y + 0.5 - half) / half;
      const double level = GlowProfile(std::sqrt(u * u + v * v) / kReach);
      image.At(x, y) = Rgb{level, level, level};
    }
  }
  return image;
}

std::vector<TextPicture> TextPictures() {
  const Rgb white{1.0, 1.0, 1.0};
  const TubeStyle titleStyle{{0.80, 1.00, 1.00}, {0.10, 0.75, 1.00}, 2.6, 3.0};
  const TubeStyle taglineStyle{{0.85, 0.95, 1.00}, {0.20, 0.55, 1.00}, 1.0, 1.1};
  const TubeStyle cornerStyle{{0.90, 0.90, 1.00}, {0.45, 0.50, 0.90}, 1.0, 0.9};
  const TubeStyle mutedStyle{{1.00, 0.50, 0.22}, {1.00, 0.28, 0.02}, 1.1, 1.0};
  return {
      {kLogoFile, 512, 128,
       {{{{"TETHERMOON", 46.0, 66.0}}, titleStyle},
        {{{"BOUNCE THE PLANET TO THE REFUGEES", 17.0, 106.0}}, taglineStyle}},
       false},
      {kStartButtonFile, 512, 128, {{{{"START GAME", 44.0, 86.0}}, {white, {0.70, 0.75, 0.90}, 2.4, 3.4}}}, true},
      // The keys, in the upper part only: the row of stage markers runs through the bottom
      // 40% of this corner once stage 81 or higher is chosen.
      {kCornerPictureFile, 256, 64,
       {{{{"ARROWS: STAGE   SPACE: START", 11.0, 17.0}, {"DRAG: WALL   ESC: QUIT", 11.0, 35.0}}, cornerStyle}},
       false},
      {kStageWonFile, 512, 256,
       {{{{"STAGE", 60.0, 104.0}, {"WON", 84.0, 212.0}}, {{0.95, 1.00, 0.80}, {0.55, 1.00, 0.15}, 2.8, 4.6}}},
       false},
      {kStageLostFile, 512, 256,
       {{{{"STAGE", 60.0, 104.0}, {"LOST", 84.0, 212.0}}, {{1.00, 0.85, 0.80}, {1.00, 0.12, 0.06}, 2.8, 4.6}}},
       false},
      // A held stage: what it is, and how to go on.
      {kHeldLabelFile, 512, 128,
       {{{{"PAUSED", 58.0, 74.0}}, titleStyle}, {{{"P OR CLICK TO GO ON", 18.0, 110.0}}, taglineStyle}},
       false},
      {kMutedMarkFile, 128, 32, {{{{"MUTED", 18.0, 25.0}}, mutedStyle}}, false},
  };
}

bool MakeTextPicture(const TextPicture& picture, Image& image) {
  for (const TextBlock& block : picture.blocks) {
    std::vector<Segment> segments;
    for (const TextLine& line : block.lines)
      if (!LayOutLine(line, picture.width, segments)) return false;
    DrawTubes(image, segments, block.style);
  }
  if (picture.framed) {
    TubeStyle frameStyle = picture.blocks.front().style;
    frameStyle.core = frameStyle.core * 0.55;
    frameStyle.halo = frameStyle.halo * 0.55;
    frameStyle.coreRadius *= 0.6;
    frameStyle.haloSigma *= 0.6;
    const double inset = TubeReach(frameStyle) + 1.0;
    std::vector<Segment> frame;
    AddStroke(frame, FrameStroke(picture.width, picture.height, inset, picture.height * 0.22));
    DrawTubes(image, frame, frameStyle);
  }
  return true;
}

std::vector<uint8_t> MakeIcon(int side) {
  const double n = side;
  // The rings, drawn as in the game on black, are shrunk about the centre onto the plate.
  const double kSceneScale = 0.8;
  auto place = [n, kSceneScale](double v) { return (0.5 + (v - 0.5) * kSceneScale) * n; };
  // The game's rings are sixteen beams round a circle (or an ellipse, for a refugee).
  auto ring = [&place, n, kSceneScale](double cx, double cy, double r, double yScale, double phase) {
    std::vector<Segment> segments;
    Stroke s;
    for (int i = 0; i <= 16; ++i) {
      const double angle = i * 2.0 * kPi / 16.0 + phase;
      s.push_back({place(cx) + Cos(angle) * r * kSceneScale * n,
                   place(cy) + Sin(angle) * r * yScale * kSceneScale * n});
    }
    AddStroke(segments, s);
    return segments;
  };
  const double kPlanetHalfWidth = 0.085;   // beam half-width, in icon sides before shrinking
  const double kRefugeeHalfWidth = 0.055;  // beam half-width, in icon sides before shrinking
  const double kMinHalfWidth = 1.3;        // pixels: a beam never thinner, so 16 pixels still read
  const double planetWidth = std::max(kMinHalfWidth, kPlanetHalfWidth * kSceneScale * n);
  const double refugeeWidth = std::max(kMinHalfWidth, kRefugeeHalfWidth * kSceneScale * n);
  const auto planet = ring(0.42, 0.58, 0.30, 1.0, 0.2);
  const auto refugee = ring(0.76, 0.20, 0.15, 0.5, -0.3);

  // The plate: a rounded square filling the icon, dark blue, lighter at the top, with a
  // faint rim so that its outline shows on black as its body shows on white.
  const double kCornerRadius = 0.2;  // in icon sides
  const Rgb kPlateTop{0.08, 0.09, 0.20};
  const Rgb kPlateBottom{0.02, 0.02, 0.07};
  const Rgb kRim{0.22, 0.28, 0.55};
  const double rimWidth = std::max(1.0, n / 40.0);  // pixels
  const double half = n / 2.0;
  const double radius = kCornerRadius * n;

  std::vector<uint8_t> rgba;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      // Signed distance to the plate's outline, in pixels, negative inside.
      const double ax = std::fabs(px - half) - (half - radius);
      const double ay = std::fabs(py - half) - (half - radius);
      const double ox = std::max(ax, 0.0), oy = std::max(ay, 0.0);
      const double outline = std::sqrt(ox * ox + oy * oy) + std::min(std::max(ax, ay), 0.0) - radius;
      const double coverage = Clamp01(0.5 - outline);
      if (coverage <= 0.0) {
        rgba.insert(rgba.end(), {0, 0, 0, 0});
        continue;
      }
      double dPlanet = 1e9, dRefugee = 1e9;
      for (const Segment& s : planet) dPlanet = std::min(dPlanet, DistanceToSegment(s, px, py));
      for (const Segment& s : refugee) dRefugee = std::min(dRefugee, DistanceToSegment(s, px, py));
      const double p = 1.35 * GlowProfile(dPlanet / planetWidth);
      const double q = 1.35 * GlowProfile(dRefugee / refugeeWidth);
      const double down = py / n;
      const double rim = Clamp01(1.0 + outline / rimWidth);
      const Rgb c = kPlateTop * (1.0 - down) + kPlateBottom * down + kRim * rim + Rgb{1.0, 1.0, 0.5} * p +
                    Rgb{0.0, 1.0, 1.0} * q;
      rgba.insert(rgba.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(coverage)});
    }
  }
  return rgba;
}
