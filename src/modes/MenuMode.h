#pragma once

#include "modes/GameMode.h"

// An axis-aligned rectangle in world units.
struct MenuRect {
  float x;  // top-left corner
  float y;
  float w;  // width
  float h;  // height
};

// True when (px, py) lies in `rect`: the left and top edges belong to it, the right and
// bottom edges do not. False when any value is not a number.
bool RectContains(const MenuRect& rect, float px, float py);

// The stages the arrows choose from.
const unsigned int kLowestStage = 1;
const unsigned int kHighestStage = 100;  // the arrows stop here; a stage above it is kept

// Where the title screen's pictures lie on a view `aspect` units high (one unit across).
const MenuRect kLogoRect = {0.3f, 0.05f, 0.4f, 0.1f};
// Along the bottom edge from the left corner.
MenuRect CornerPictureRect(float aspect);
// Centred across the view, its top edge at (aspect - 0.1) / 2.
MenuRect StartButtonRect(float aspect);

// The title screen: logo, corner picture, flickering start button and a row of yellow
// markers counting the chosen stage, over the drifting world. The arrow keys choose the
// stage (kLowestStage to kHighestStage), space, Enter or a click on the button start
// it, and releasing Escape ends the program.
class CMenuMode : public CGameMode {
 public:
  // `stageNumber` is taken as it comes, also above kHighestStage.
  CMenuMode(ViewState* view, CGameWorld* world, CSoundSystem* soundSystem,
            unsigned int stageNumber);
  ~CMenuMode() override;

  void Draw() override;
  void HandleInput(int key, int x, int y, bool released) override;
  // Updates the world; once a start was asked for, returns a new stage mode.
  CGameMode* Update(float dt) override;

  unsigned int logoTexture;       // kLogoFile
  unsigned int copyrightTexture;  // kCornerPictureFile, bottom-left corner
  unsigned int startTexture;      // kStartButtonFile, the start button
  MenuRect startButton;           // follows the view's aspect at every Draw
  bool startRequested;            // the next Update starts the stage; never cleared
  unsigned int stageNumber;       // stage the game will start at
};
