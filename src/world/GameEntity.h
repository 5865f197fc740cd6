#pragma once

class CGameWorld;
struct ViewState;

const float kTwoPi = 6.2831855f;  // radians, 2 pi as a 32-bit float

// Everything that moves: a circle in world units that travels in a straight line,
// bounces off the edges of the view and can vanish (stand still, swell and fade, then
// die). The world owns every entity and deletes it once `dead` is set.
class CGameEntity {
 public:
  CGameEntity(CGameWorld* world, float x, float y);
  virtual ~CGameEntity();

  // Draws the entity; the beam texture is bound. The base draws nothing.
  virtual void Draw(const ViewState* view);
  // Ages, runs the vanish countdown, moves and bounces off the edges.
  virtual void Update(float dt);

  // The vanish look of this frame: over a vanish brightness falls from 1 to 0 and
  // growth (drawn size over radius) rises from 1 to 2; 1 and 1 otherwise.
  void GetVanishLook(float& brightness, float& growth) const;

  CGameWorld* world;   // not owned; its view gives the bottom edge
  float x;             // centre, world units
  float y;
  float radius;        // world units
  float vx;            // world units per second
  float vy;
  float age;           // seconds since creation, also while vanishing
  bool dead;           // the vanish has run out; never cleared
  float fadeTimer;     // seconds of vanish left; 0 or less means not vanishing
  float fadeDuration;  // fadeTimer at the start of the current vanish

 protected:
  // Sets the velocity to `speed` units per second along `heading` (radians).
  void SetVelocity(float heading, float speed);
  // The wanderers' velocity (refugees and aliens): a random heading first, then a random
  // speed from kWanderMinSpeed to kWanderMinSpeed + kWanderSpeedRange units per second.
  // Two random numbers.
  void SetWanderingVelocity();
  // Draws the ring every kind is shown as, with the vanish look applied: kRingCorners
  // beams of half-width `halfWidth` through kRingCorners + 1 points at angles
  // i * 2pi / kRingCorners + `phase` (radians, clockwise on screen) on an ellipse of
  // radii growth * radius times `xScale` and `yScale`, in the colour (r, g, b) scaled by
  // the brightness.
  void DrawRing(float r, float g, float b, float phase, float xScale, float yScale,
                float halfWidth) const;
};

// Starts a vanish of `seconds` on `entity`.
inline void StartVanish(CGameEntity* entity, float seconds) {
  entity->fadeTimer = seconds;
  entity->fadeDuration = seconds;
}
