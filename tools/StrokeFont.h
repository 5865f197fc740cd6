// The stroke font of the data generator's letters, and the geometry of strokes: each
// letter is a few polylines and arcs in cap heights, drawn later as glowing tubes. It is
// our own rather than a system font so that no installed font, rasteriser or version can
// change a pixel: the pictures come out the same byte for byte on every machine. It has
// only the letters the pictures use; a missing one is an error of make_data.

#pragma once

#include <string>
#include <vector>

struct Point {
  double x, y;
};

// A straight piece of a stroke, with its bounding box for quick rejection.
struct Segment {
  Point a, b;
  double minX, minY, maxX, maxY;
};

Segment MakeSegment(Point a, Point b);

double DistanceToSegment(const Segment& s, double px, double py);

// A polyline; strokes are drawn as connected tubes.
using Stroke = std::vector<Point>;

// Appends an elliptic arc from deg0 to deg1 (counter-clockwise when deg1 > deg0, with y up).
void AddArc(Stroke& stroke, double cx, double cy, double rx, double ry, double deg0, double deg1);

// Appends the segments of a polyline.
void AddStroke(std::vector<Segment>& segments, const Stroke& stroke);

// A letter of the stroke font: coordinates in cap heights, x from the left of the letter,
// y up from the baseline.
struct Glyph {
  double width = 0.0;
  std::vector<Stroke> strokes;
};

// Fills the glyph of a letter; false when the font has no such letter.
bool MakeGlyph(char c, Glyph& g);

// One line of text: its letters, its cap height in pixels and the y of its baseline.
struct TextLine {
  std::string text;
  double capHeight;
  double baseline;
};

// The segments of a line of text centred across a picture `pictureWidth` pixels wide;
// false (with a message) when the font lacks one of its letters.
bool LayOutLine(const TextLine& line, int pictureWidth, std::vector<Segment>& segments);
