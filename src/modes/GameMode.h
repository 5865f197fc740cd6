#pragma once

struct ViewState;
class CGameWorld;
class CSoundSystem;

// A screen of the game. The frame loop owns the current mode, forwards updates,
// drawing and input to it, and is the only place a mode is deleted. A mode asks for a
// switch by returning a newly created mode from Update.
class CGameMode {
 public:
  CGameMode(ViewState* view, CGameWorld* world, CSoundSystem* soundSystem);
  virtual ~CGameMode();

  // Draws one frame. The base mode draws the world.
  virtual void Draw();
  // One input event; view->mouseX/mouseY already hold its position. The base mode
  // ends the program with status 0 on Escape, pressed or released.
  virtual void HandleInput(int key, int x, int y, bool released);
  // Advances by dt seconds (0 < dt <= kMaxTimeStep, FrameLoop.h); returns the next
  // mode or null. The base mode updates the world and never switches.
  virtual CGameMode* Update(float dt);

  ViewState* view;             // not owned
  CGameWorld* world;           // not owned
  CSoundSystem* soundSystem;   // not owned; null when sound is off
};
