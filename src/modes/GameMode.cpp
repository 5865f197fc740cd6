/*
 * The base screen: it draws and advances the world, exits on Escape, and never asks for a switch.
 */
#include "modes/GameMode.h"

#include <cstdlib>

#include "shared/KeyCodes.h"
#include "world/GameWorld.h"

CGameMode::CGameMode(ViewState* view, CGameWorld* world, CSoundSystem* soundSystem)
    : view(view), world(world), soundSystem(soundSystem) {}

CGameMode::~CGameMode() {}

void CGameMode::Draw() { world->Draw(); }

void CGameMode::HandleInput(int key, int, int, bool) {
  // std::exit leaves the current mode and the world undeleted, so their destructors never run.
  if (key == KEY_ESCAPE) std::exit(0);
}

CGameMode* CGameMode::Update(float dt) {
  world->Update(dt);
  return nullptr;
}
