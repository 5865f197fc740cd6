#pragma once

#include "modes/MenuMode.h"

// What acts above the screens: the keys the shell takes before the current mode sees an
// event (F11 switches full screen, P holds a stage, M mutes), the player's presence, and
// play held still. While the player is present and presses none of these keys, every
// event reaches the mode and the frame loop runs as if none of this were here.
//
// A stage, in play or in the pause after it, is held by P, or when the player goes away
// (the window minimised or hidden, or another window given the keyboard). It goes on only
// with P or a left click, and Escape ends it as ever. The title holds still while the
// player is away and goes on by itself when the player is back. While play holds still
// the frame loop's idle step is not called and nothing asks for a redraw; a redraw the
// window asks for shows the picture kept when play stopped.

// The shell's step for one event, after the pointer has been refreshed and before the
// current mode sees the event; `key` and `released` as CGameMode::HandleInput takes them,
// (x, y) its pixel position. True when the event is the shell's alone: the mode must not
// see it. A held stage keeps every event from the mode but P, M, F11 and Escape.
bool TakeEventAboveScreens(int key, int x, int y, bool released);

// Starts asking the platform whether the player is away, kPresenceCheckInterval apart,
// for as long as the game runs; once, however often it is called.
void StartPresenceChecks();

// True while play holds still: a stage is held, or the player is away.
bool PlayHoldsStill();
// True while a stage is held.
bool StageHeld();
// True while every sound is muted.
bool SoundMuted();

// The display callback's picture while play holds still: the one kept when play stopped,
// or, where none is kept for the view as it is now (the first redraw, or one after a
// resize), the current mode's drawn afresh and kept.
void DrawStillFrame();
// What the shell draws over every picture: the held stage's label in the middle of the
// view, and the mute mark at its top right while sounds are muted.
void DrawShellMarks();
// Where they lie on a view `aspect` units high (one unit across): the label centred on
// it, the mark at its top right below the time bar.
MenuRect HeldLabelRect(float aspect);
MenuRect MutedMarkRect();

// The label's and the mark's pictures (a texture without an image when a file does not load).
void LoadShellPictures();
