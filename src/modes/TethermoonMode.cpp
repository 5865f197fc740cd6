#include "modes/TethermoonMode.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "modes/MenuMode.h"
#include "modes/Overlay.h"
#include "render/DataFiles.h"
#include "render/Primitives.h"
#include "render/Sound.h"
#include "render/SoundSystem.h"
#include "render/TextureLoader.h"
#include "shared/KeyCodes.h"
#include "shared/ViewState.h"
#include "world/Alien.h"
#include "world/GameWorld.h"
#include "world/Planet.h"
#include "world/Random.h"
#include "world/Refugee.h"
#include "world/WallGeometry.h"

namespace {

const float kStartSkill = 0.5f;
const float kWinSkillStep = 0.1f;
const float kLossSkillStep = 0.2f;

const float kTimeBarLength = 60.0f;     // seconds
const float kAfterStagePause = 6.0f;    // seconds from a stage's end to the next set-up
const float kAfterStageBarRate = 10.0f; // the bar empties or refills this many times faster
const float kAlienIntervalStart = 10.0f;  // seconds, less one per two stages
const float kAlienIntervalMin = 1.5f;     // seconds
const float kBounceSoundGap = 0.5f;       // seconds between two bounce sounds

const float kRescueVanish = 0.5f;  // seconds: a saved or killed refugee, a spent alien
const float kClearVanish = 2.0f;   // seconds: what a won or lost stage clears away

const float kPlanetX = 0.5f;
const float kPlanetY = 0.3f;
const float kPlanetRadius = 0.02f;
const float kPlanetTopSpeed = 0.2f;    // world units per second at skill 0
const float kPlanetSkillSlowing = 0.1f;  // world units per second less at skill 1
const float kRefugeeRadius = 0.01f;
const float kAlienRadius = 0.01f;

const unsigned int kSoundMode = SOUND_LOOP_OFF | SOUND_2D;
const float kSoundFrequency = 44100.0f;  // Hz: the sounds' own pitch
const float kSoundVolume = 0.5f;
const float kSoundPan = 0.0f;
const int kSoundPriority = 128;

const float kBeamHalfWidth = 0.01f;   // a wall at full strength, the wall being dragged
const float kDragFlickerBase = 0.6f;  // each channel of the dragged wall: this to 1

// Two entities touch when their centres are closer than the sum of their radii.
bool Touch(const CGameEntity* a, const CGameEntity* b) {
  const float dx = a->x - b->x;
  const float dy = a->y - b->y;
  return std::sqrt(dx * dx + dy * dy) < a->radius + b->radius;
}

// An entity the mode may still point at: not vanishing, so not about to be deleted.
[[maybe_unused]] bool InPlay(const CGameEntity* entity) {
  return !entity->dead && entity->fadeTimer <= 0.0f;
}

}  // namespace

CTethermoonMode::CTethermoonMode(ViewState* view, CGameWorld* world, CSoundSystem* soundSystem,
                                 unsigned int stageNumber)
    : CGameMode(view, world, soundSystem),
      quitRequested(false),
      stageNumber(0),
      skill(kStartSkill),
      refugeesToSave(0),
      stageWon(false),
      timeBarFull(0.0f),
      timeBar(0.0f),
      alienInterval(0.0f),
      alienCountdown(0.0f),
      maxAliens(0),
      afterStageTimer(0.0f),
      dragging(false),
      dragStartX(0.0f),
      dragStartY(0.0f),
      planet(nullptr),
      wonTexture(0),
      lostTexture(0),
      alienSound(nullptr),
      homeSound(nullptr),
      deadSound(nullptr),
      bounceSound(nullptr),
      bounceCooldown(0.0f) {
  wonTexture = CreateTexture(kStageWonFile);
  lostTexture = CreateTexture(kStageLostFile);

  if (soundSystem) {
    soundSystem->CreateSound(kAlienSoundFile, kSoundMode, nullptr, &alienSound);
    soundSystem->CreateSound(kHomeSoundFile, kSoundMode, nullptr, &homeSound);
    soundSystem->CreateSound(kDeadSoundFile, kSoundMode, nullptr, &deadSound);
    soundSystem->CreateSound(kBounceSoundFile, kSoundMode, nullptr, &bounceSound);
    for (CSound* sound : {alienSound, homeSound, deadSound, bounceSound}) {
      if (sound) sound->SetDefaults(kSoundFrequency, kSoundVolume, kSoundPan, kSoundPriority);
    }
  }

  StartStage(stageNumber);
}

CTethermoonMode::~CTethermoonMode() {
  for (CSound* sound : {bounceSound, alienSound, homeSound, deadSound}) {
    if (sound) sound->Release();
  }
  DeleteTexture(lostTexture);
  DeleteTexture(wonTexture);
  // The arrays go with the members (aliens, refugees, walls); the entities stay in the
  // world and keep moving behind the menu until the next stage fades them out.
}

void CTethermoonMode::StartStage(unsigned int n) {
  world->FadeOutAll();
  aliens.clear();
  refugees.clear();
  walls.clear();

  stageNumber = n;
  stageWon = false;

  const unsigned int half = n / 2;
  refugeesToSave = std::max(half, 1u);
  const float interval = kAlienIntervalStart - static_cast<float>(half);
  alienInterval = interval > kAlienIntervalMin ? interval : kAlienIntervalMin;
  maxAliens = n - 1;
  alienCountdown = 0.0f;
  timeBarFull = kTimeBarLength;
  timeBar = kTimeBarLength;
  afterStageTimer = kAfterStagePause;

  planet = new CPlanet(world, kPlanetX, kPlanetY, kPlanetRadius,
                       kPlanetTopSpeed - kPlanetSkillSlowing * skill);
  world->AddEntity(planet);

  for (unsigned int i = 0; i < n; ++i) {
    const float y = RandomFloat(view->aspect);
    const float x = RandomFloat(1.0f);
    CRefugee* refugee = new CRefugee(world, x, y, kRefugeeRadius);
    world->AddEntity(refugee);
    refugees.push_back(refugee);
  }
}

void CTethermoonMode::WinStage() {
  for (CAlien* alien : aliens) StartVanish(alien, kClearVanish);
  aliens.clear();
  const float raised = skill + kWinSkillStep;
  skill = raised >= 1.0f ? 1.0f : raised;
  stageWon = true;
}

void CTethermoonMode::LoseStage() {
  const float lowered = skill - kLossSkillStep;
  skill = lowered < 0.0f ? 0.0f : lowered;
  for (CRefugee* refugee : refugees) StartVanish(refugee, kClearVanish);
  refugees.clear();
  if (planet) StartVanish(planet, kClearVanish);
  planet = nullptr;
  stageWon = false;
}

bool CTethermoonMode::StageOver() const { return refugeesToSave == 0 || refugees.empty(); }

void CTethermoonMode::Play(CSound* sound) {
  if (soundSystem && sound) soundSystem->PlaySound(SOUND_CHANNEL_FREE, sound, false, nullptr);
}

CGameMode* CTethermoonMode::Update(float dt) {
  world->Update(dt);
  AgeWalls(dt);
  if (planet) {
    BouncePlanetOffWalls(dt);
    SaveRefugeesAtPlanet();
  }
  // One test of "in play" for all three steps: a loss among the deaths does not stop
  // an alien arriving in the same frame.
  if (!StageOver()) {
    RunDownTimeBar(dt);
    LetAliensKill();
    BringInAlien(dt);
  }
  // Tested afresh: the pause counts from the frame in which the stage ended.
  if (StageOver()) PauseAfterStage(dt);

  if (quitRequested) return new CMenuMode(view, world, soundSystem, stageNumber);
  return nullptr;
}

void CTethermoonMode::AgeWalls(float dt) {
  for (size_t i = 0; i < walls.size();) {
    walls[i].life -= dt;
    if (walls[i].life <= 0.0f) {
      walls.erase(walls.begin() + i);
    } else {
      ++i;
    }
  }
}

void CTethermoonMode::BouncePlanetOffWalls(float dt) {
  assert(InPlay(planet));
  if (bounceCooldown > 0.0f) bounceCooldown -= dt;
  for (const Wall& wall : walls) {
    if (BounceOffSegment(wall.x1, wall.y1, wall.x2, wall.y2, planet) && bounceCooldown <= 0.0f) {
      Play(bounceSound);
      bounceCooldown = kBounceSoundGap;
    }
  }
}

void CTethermoonMode::SaveRefugeesAtPlanet() {
  if (refugeesToSave == 0) return;
  assert(InPlay(planet));
  for (size_t i = 0; i < refugees.size();) {
    assert(InPlay(refugees[i]));
    if (!Touch(refugees[i], planet)) {
      ++i;
      continue;
    }
    StartVanish(refugees[i], kRescueVanish);
    refugees.erase(refugees.begin() + i);
    --refugeesToSave;
    Play(homeSound);
    if (refugeesToSave == 0) {
      WinStage();
      return;
    }
  }
}

void CTethermoonMode::RunDownTimeBar(float dt) {
  timeBar -= dt;
  if (timeBar < 0.0f) timeBar = 0.0f;
}

void CTethermoonMode::LetAliensKill() {
  for (size_t a = 0; a < aliens.size();) {
    CAlien* alien = aliens[a];
    assert(InPlay(alien));
    auto victim = std::find_if(refugees.begin(), refugees.end(), [alien](const CRefugee* refugee) {
      assert(InPlay(refugee));
      return Touch(refugee, alien);
    });
    if (victim == refugees.end()) {
      ++a;
      continue;
    }
    StartVanish(*victim, kRescueVanish);
    refugees.erase(victim);
    if (refugeesToSave > refugees.size()) LoseStage();
    Play(deadSound);
    StartVanish(alien, kRescueVanish);
    aliens.erase(aliens.begin() + a);
  }
}

void CTethermoonMode::BringInAlien(float dt) {
  if (aliens.size() >= maxAliens) return;  // the countdown stands still while they are all out
  alienCountdown -= dt;
  if (alienCountdown <= 0.0f) {
    const float x = RandomFloat(1.0f);  // x first, then y
    const float y = RandomFloat(view->aspect);
    CAlien* alien = new CAlien(world, x, y, kAlienRadius);
    world->AddEntity(alien);
    aliens.push_back(alien);
    alienCountdown = alienInterval;
    Play(alienSound);
  }
}

void CTethermoonMode::PauseAfterStage(float dt) {
  if (stageWon) {
    timeBar -= kAfterStageBarRate * dt;
    if (timeBar < 0.0f) timeBar = 0.0f;
    afterStageTimer -= dt;
    if (afterStageTimer <= 0.0f) StartStage(stageNumber + 1);
  } else {
    timeBar += kAfterStageBarRate * dt;
    if (timeBar >= timeBarFull) timeBar = timeBarFull;
    afterStageTimer -= dt;
    if (afterStageTimer <= 0.0f) StartStage(stageNumber);
  }
}

void CTethermoonMode::Draw() {
  world->Draw();

  DrawCursor(view, 1.0f, 1.0f, 1.0f);

  // The cursor left the colour black.
  SetColor(1.0f, 1.0f, 1.0f);
  for (const Wall& wall : walls) {
    DrawBeam(wall.x1, wall.y1, wall.x2, wall.y2, kBeamHalfWidth * std::min(wall.life, 1.0f));
  }

  if (dragging) {
    SetFlickeringColor(kDragFlickerBase);
    DrawBeam(dragStartX, dragStartY, view->mouseX, view->mouseY, kBeamHalfWidth);
  }

  SetColor(0.5f, 1.0f, 0.0f);
  const float filled = timeBar / timeBarFull;
  DrawGlow(filled, kTimeBarY, kTimeBarHalfWidth);
  DrawTrail(0.0f, kTimeBarY, filled, kTimeBarY, kTimeBarHalfWidth, 0.0f);

  // One marker per refugee the stage began with: still needed, in play, or gone.
  const size_t inPlay = refugees.size();
  for (unsigned int i = 0; i < stageNumber; ++i) {
    if (i < refugeesToSave) {
      SetColor(1.0f, 0.0f, 0.0f);
    } else if (i < inPlay) {
      SetColor(0.2f, 1.0f, 0.5f);
    } else {
      SetColor(0.0f, 0.0f, 1.0f);
    }
    DrawMarker(view, i + 1);
  }

  if (StageOver()) {
    SetColor(1.0f, 1.0f, 1.0f);
    DrawTexturedRect(stageWon ? wonTexture : lostTexture, kStageOverBannerRect.x, kStageOverBannerRect.y,
                     kStageOverBannerRect.w, kStageOverBannerRect.h);
  }
}

void CTethermoonMode::HandleInput(int key, int, int, bool released) {
  if (released && key == KEY_ESCAPE) {
    quitRequested = true;
    return;
  }
  if (key != KEY_MOUSE_LEFT) return;
  if (!released && !dragging) {
    dragging = true;
    dragStartX = view->mouseX;
    dragStartY = view->mouseY;
  } else if (released && dragging) {
    walls.push_back(Wall{dragStartX, dragStartY, view->mouseX, view->mouseY, kWallLife});
    dragging = false;
  }
}
