#pragma once

#include <string>
#include <vector>

#include "modes/GameMode.h"

// The limit of a frame: the vertices one Draw of a mode submits, captured once in GL
// feedback mode and given back to the GL with no matrix call, no state query and no
// other work, in batches of one's choosing. Colours are set where they change.
class CCapturedFrameMode : public CGameMode {
 public:
  enum Batching {
    kPerRing,   // one glBegin/glEnd per ring (the beams between two colour changes), glow and trail
    kOneBatch,  // one glBegin/glEnd for the whole frame (split only where a texture is bound)
  };

  // Draws `source` once in feedback mode and keeps what it submitted. `error` is empty
  // on success and says what went wrong otherwise.
  CCapturedFrameMode(CGameMode* source, Batching batching, std::string& error);

  void Draw() override;

  size_t VertexCount() const { return vertices.size(); }
  size_t BatchCount() const { return batches.size(); }

 private:
  struct Vertex {
    float x, y;        // world units
    float s, t;        // texture coordinates
    float r, g, b;     // colour
    bool colourFirst;  // the colour differs from the previous vertex's: set it first
  };
  struct Batch {
    bool bind;             // bind `texture` before the batch
    unsigned int texture;
    size_t first;          // the batch's vertices
    size_t count;
  };

  std::vector<Vertex> vertices;
  std::vector<Batch> batches;
};
