/*
 * Builds stroke-font glyphs as polylines in cap-height units and turns lines of text into pixel
 * segments. LayOutLine centres a line using TextWidth, asks MakeGlyph for each letter, then scales
 * and flips each stroke into picture pixels with y pointing down. AddStroke cuts each stroke into
 * Segments, and MakeSegment precomputes their bounding boxes. DistanceToSegment gives the distance
 * used to draw tubes around those segments. AddArc samples curves into points for the round
 * letters.
 */
#include "StrokeFont.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iostream>

#include "DataMath.h"

namespace {

// Letter spacing between neighbouring glyphs, in cap heights.
const double kLetterGap = 0.22;
// The width of a space, in cap heights.
const double kSpaceWidth = 0.42;

// The width is in cap heights: the glyph widths plus one gap between each pair, with no trailing
// gap. For "HI" it is 0.58 + 0.22 + 0 = 0.80. An unknown letter keeps width 0.
double TextWidth(const std::string& text) {
  double width = 0.0;
  for (size_t i = 0; i < text.size(); ++i) {
    Glyph g;
    MakeGlyph(text[i], g);
    width += g.width + (i > 0 ? kLetterGap : 0.0);
  }
  return width;
}

}  // namespace

Segment MakeSegment(Point a, Point b) {
  return {a, b, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double DistanceToSegment(const Segment& s, double px, double py) {
  const double dx = s.b.x - s.a.x;
  const double dy = s.b.y - s.a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = 0.0;
  // Projects the point onto the segment and clamps t to [0, 1], so past either end the distance is
  // to the nearer endpoint. A zero-length segment, like the dots of ':', keeps t = 0 and measures
  // to point a.
  if (lengthSquared > 0.0) t = Clamp01(((px - s.a.x) * dx + (py - s.a.y) * dy) / lengthSquared);
  const double ex = px - (s.a.x + t * dx);
  const double ey = py - (s.a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

void AddArc(Stroke& stroke, double cx, double cy, double rx, double ry, double deg0, double deg1) {
  // One step per 5° or less, with at least 2 steps. A 180° arc takes 36 steps, giving 37 points
  // including both ends.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(deg1 - deg0) / 5.0)));
  for (int i = 0; i <= steps; ++i) {
    const double angle = (deg0 + (deg1 - deg0) * i / steps) * kPi / 180.0;
    stroke.push_back({cx + rx * Cos(angle), cy + ry * Sin(angle)});
  }
}

void AddStroke(std::vector<Segment>& segments, const Stroke& stroke) {
  // A stroke of n points gives n − 1 segments, and a single point gives none. The repeated point
  // of each ':' dot gives one zero-length segment.
  for (size_t i = 1; i < stroke.size(); ++i) segments.push_back(MakeSegment(stroke[i - 1], stroke[i]));
}

bool MakeGlyph(char c, Glyph& g) {
  auto line = [&g](std::initializer_list<Point> points) { g.strokes.emplace_back(points); };
  double w = 0.0;
  // w is the advance width. 'I' and ':' have width 0, so only kLetterGap separates them from their
  // neighbours.
  switch (c) {
    case ' ':
      w = kSpaceWidth;
      break;
    case 'A':
      w = 0.64;
      line({{0, 0}, {w / 2, 1}, {w, 0}});
      line({{0.16 * w, 0.32}, {0.84 * w, 0.32}});
      break;
    case 'B': {
      w = 0.56;
      Stroke upper{{0, 0}, {0, 1}};
      // The upper bowl reaches x = w − 0.29 + 0.25 = w − 0.04, while the lower bowl reaches w, so
      // the lower one is wider.
      AddArc(upper, w - 0.29, 0.75, 0.25, 0.25, 90, -90);
      upper.push_back({0, 0.5});
      g.strokes.push_back(upper);
      Stroke lower{{0, 0.5}};
      AddArc(lower, w - 0.25, 0.25, 0.25, 0.25, 90, -90);
      lower.push_back({0, 0});
      g.strokes.push_back(lower);
      break;
    }
    case 'C': {
      w = 0.60;
      Stroke s;
      // Running from 45° to 315° leaves a 90° opening on the right.
      AddArc(s, w / 2, 0.5, w / 2, 0.5, 45, 315);
      g.strokes.push_back(s);
      break;
    }
    case 'D': {
      w = 0.60;
      Stroke s{{0, 0}, {0, 1}};
      AddArc(s, w - 0.32, 0.5, 0.32, 0.5, 90, -90);
      s.push_back({0, 0});
      g.strokes.push_back(s);
      break;
    }
    case 'E':
      w = 0.52;
      line({{w, 1}, {0, 1}, {0, 0}, {w, 0}});
      line({{0, 0.5}, {0.85 * w, 0.5}});
      break;
    case 'F':
      w = 0.50;
      line({{w, 1}, {0, 1}, {0, 0}});
      line({{0, 0.52}, {0.8 * w, 0.52}});
      break;
    case 'G': {
      w = 0.62;
      Stroke s;
      // The arc ends at the right middle, (w, 0.5), and the stroke then runs in to 0.55 w as the
      // bar.
      AddArc(s, w / 2, 0.5, w / 2, 0.5, 50, 360);
      s.push_back({0.55 * w, 0.5});
      g.strokes.push_back(s);
      break;
    }
    case 'H':
      w = 0.58;
      line({{0, 0}, {0, 1}});
      line({{w, 0}, {w, 1}});
      line({{0, 0.5}, {w, 0.5}});
      break;
    case 'I':
      w = 0.0;
      line({{0, 0}, {0, 1}});
      break;
    case 'K':
      w = 0.56;
      line({{0, 0}, {0, 1}});
      line({{w, 1}, {0, 0.36}});
      // On the arm from (0, 0.36) to (w, 1), x = 0.3 w gives y = 0.36 + 0.64 × 0.3 = 0.552.
      line({{0.3 * w, 0.552}, {w, 0}});  // the leg starts on the arm
      break;
    case 'L':
      w = 0.50;
      line({{0, 1}, {0, 0}, {w, 0}});
      break;
    case 'M':
      w = 0.72;
      line({{0, 0}, {0, 1}, {w / 2, 0.4}, {w, 1}, {w, 0}});
      break;
    case 'N':
      w = 0.60;
      line({{0, 0}, {0, 1}, {w, 0}, {w, 1}});
      break;
    case 'O': {
      w = 0.66;
      Stroke s;
      AddArc(s, w / 2, 0.5, w / 2, 0.5, 0, 360);
      g.strokes.push_back(s);
      break;
    }
    case 'P': {
      w = 0.56;
      Stroke s{{0, 0}, {0, 1}};
      AddArc(s, w - 0.26, 0.74, 0.26, 0.26, 90, -90);
      s.push_back({0, 0.48});
      g.strokes.push_back(s);
      break;
    }
    case 'Q': {
      w = 0.66;
      Stroke s;
      AddArc(s, w / 2, 0.5, w / 2, 0.5, 0, 360);
      g.strokes.push_back(s);
      // The tail dips below the baseline, to y = −0.04.
      line({{0.58 * w, 0.22}, {w, -0.04}});
      break;
    }
    case 'R': {
      w = 0.58;
      Stroke s{{0, 0}, {0, 1}};
      AddArc(s, w - 0.25, 0.75, 0.25, 0.25, 90, -90);
      s.push_back({0, 0.5});
      g.strokes.push_back(s);
      line({{0.45 * w, 0.5}, {w, 0}});
      break;
    }
    case 'S': {
      w = 0.56;
      Stroke s;
      // The upper arc ends at its bottom, (w/2, 0.5). That is where the lower arc starts at 90°,
      // so the two halves join. The lower arc then runs clockwise to −165°.
      AddArc(s, w / 2, 0.75, w / 2, 0.25, 15, 270);
      AddArc(s, w / 2, 0.25, w / 2, 0.25, 90, -165);
      g.strokes.push_back(s);
      break;
    }
    case 'T':
      w = 0.62;
      line({{0, 1}, {w, 1}});
      line({{w / 2, 1}, {w / 2, 0}});
      break;
    case 'U': {
      w = 0.58;
      Stroke s{{0, 1}};
      // The centre sits at height w/2 with radius w/2, so the bottom of the bowl touches the
      // baseline.
      AddArc(s, w / 2, w / 2, w / 2, w / 2, 180, 360);
      s.push_back({w, 1});
      g.strokes.push_back(s);
      break;
    }
    case 'W':
      w = 0.86;
      line({{0, 1}, {0.22 * w, 0}, {0.5 * w, 0.7}, {0.78 * w, 0}, {w, 1}});
      break;
    case ':':  // two dots, each a tube around a point
      w = 0.0;
      line({{0, 0.1}, {0, 0.1}});
      line({{0, 0.62}, {0, 0.62}});
      break;
    default:
      return false;
  }
  g.width = w;
  return true;
}

bool LayOutLine(const TextLine& line, int pictureWidth, std::vector<Segment>& segments) {
  // This x is the left margin. For a 400 px picture, a width of 2.0 cap heights and capHeight 50,
  // x = (400 − 100) / 2 = 150.
  double x = (pictureWidth - TextWidth(line.text) * line.capHeight) / 2.0;
  for (char c : line.text) {
    Glyph g;
    if (!MakeGlyph(c, g)) {
      std::cerr << "make_data: no letter for '" << c << "'\n";
      return false;
    }
    for (const Stroke& s : g.strokes) {
      Stroke placed;
      // Glyph y points up from the baseline, but picture y points down, so it is subtracted from
      // baseline.
      for (const Point& p : s) placed.push_back({x + p.x * line.capHeight, line.baseline - p.y * line.capHeight});
      AddStroke(segments, placed);
    }
    // The gap is also added after the last letter, but TextWidth leaves it out, so the centring
    // stays exact.
    x += (g.width + kLetterGap) * line.capHeight;
  }
  return true;
}
