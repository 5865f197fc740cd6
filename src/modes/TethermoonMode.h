#pragma once

#include <vector>

#include "modes/GameMode.h"
#include "modes/MenuMode.h"
#include "modes/Wall.h"

class CAlien;
class CPlanet;
class CRefugee;
class CSound;

// The time bar along the top edge, in world units: its centre line lies kTimeBarY below
// the edge, and its glow reaches kTimeBarHalfWidth either side of it.
const float kTimeBarY = 0.01f;
const float kTimeBarHalfWidth = 0.01f;
// Where the banner of a stage won or lost lies, from the stage's end until the next begins.
const MenuRect kStageOverBannerRect = {0.25f, 0.2f, 0.5f, 0.25f};

// The stage in play: a home planet, the stage's refugees and, over time, hunting aliens,
// all entities of the shared world, plus the laser walls the player drags. Stage follows
// stage (the next after a win, the same again after a loss) until Escape is released,
// which hands over to a new title menu for the stage being played.
//
// The stage is over when refugeesToSave is 0 or refugees is empty, in play otherwise;
// while it is over, stageWon tells a win from a loss.
class CTethermoonMode : public CGameMode {
 public:
  CTethermoonMode(ViewState* view, CGameWorld* world, CSoundSystem* soundSystem,
                  unsigned int stageNumber);
  // Releases the sounds and the banners; the stage's entities stay in the world.
  ~CTethermoonMode() override;

  void Draw() override;
  // Left-button drags make walls; a released Escape asks to leave.
  void HandleInput(int key, int x, int y, bool released) override;
  // One frame of the stage's rules; returns a new title menu once Escape was released.
  CGameMode* Update(float dt) override;

  // Sets up stage n: fades out whatever the world holds, then places a new planet and
  // n refugees.
  void StartStage(unsigned int n);
  // The last needed refugee was saved: the aliens are cleared away, skill rises.
  void WinStage();
  // Too few refugees are left: they and the planet are cleared away, skill falls.
  void LoseStage();

  bool quitRequested;             // Escape was released; never cleared
  unsigned int stageNumber;       // stage being played, from 1 upwards
  float skill;                    // 0 to 1: up kWinSkillStep a win, down kLossSkillStep a
                                  // loss; sets the planet's speed
  unsigned int refugeesToSave;    // rescues still needed to win this stage
  bool stageWon;                  // true once this stage is won
  float timeBarFull;              // seconds: full length of the time bar
  float timeBar;                  // seconds: current length of the time bar
  float alienInterval;            // seconds between two alien arrivals
  float alienCountdown;           // seconds until the next alien arrives
  unsigned int maxAliens;         // most aliens in play at once
  float afterStageTimer;          // seconds left of the pause after the stage's end
  bool dragging;                  // the left button is held: a wall is being drawn
  float dragStartX;               // world units: where the current drag began
  float dragStartY;
  std::vector<Wall> walls;        // the living walls, oldest first
  // The stage's entities, not owned: the world deletes each one in the update in which
  // its vanish runs out. The pointers stay valid only because every vanish the mode
  // starts drops the entity from these in the same step (StartStage's fade-out clears
  // them all), so an entity the mode points at is never vanishing; the rules assert it
  // where they walk them.
  std::vector<CRefugee*> refugees;  // refugees still in play
  std::vector<CAlien*> aliens;    // aliens still in play
  CPlanet* planet;                // null from a loss until the next stage
  unsigned int wonTexture;        // banner after a won stage
  unsigned int lostTexture;       // banner after a lost stage
  CSound* alienSound;             // an alien arrives
  CSound* homeSound;              // a refugee is saved
  CSound* deadSound;              // an alien kills a refugee
  CSound* bounceSound;            // the planet bounces off a wall
  float bounceCooldown;           // seconds: while above 0 a bounce is silent

 private:
  // The frame's steps after the world's own update, in the order Update takes them.
  // Each wall loses dt of its life; spent walls go.
  void AgeWalls(float dt);
  // The planet bounces off every wall; only a bounce after the sound's cooldown sounds.
  void BouncePlanetOffWalls(float dt);
  // While rescues are needed, each refugee touching the planet is saved; the last one
  // needed wins the stage.
  void SaveRefugeesAtPlanet();
  // The time bar shortens by dt, down to 0; nothing else follows from it.
  void RunDownTimeBar(float dt);
  // Each alien kills the first refugee it touches and is spent; a death that leaves too
  // few refugees loses the stage.
  void LetAliensKill();
  // While fewer than maxAliens are out, the countdown runs; when it is out, one alien
  // arrives at a random place.
  void BringInAlien(float dt);
  // After a win the bar empties, after a loss it refills, each kAfterStageBarRate times
  // as fast as play runs it down; when the pause is out the next stage (or the same one
  // again) is set up.
  void PauseAfterStage(float dt);

  // Over when no more rescues are needed or no refugee is left; in play otherwise.
  bool StageOver() const;
  // Plays `sound` on a free channel; silence when there is no sound or no system.
  void Play(CSound* sound);
};
