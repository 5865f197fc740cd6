#pragma once

#include <cstdint>

class CGameMode;
class CSoundSystem;

// The mode that is updated, drawn and given input; owned by the frame loop, which alone
// deletes modes.
extern CGameMode* currentMode;
// The shared sound system; null when sound is off.
extern CSoundSystem* soundSystem;
// The clock reading of the previous idle pass, milliseconds; 0: no pass timed yet.
extern uint32_t previousTick;
// True: the default clock; false ("-alttimer"): the coarse alternate clock.
extern bool useMultimediaTimer;

// The longest time step one update covers; time beyond it is dropped.
const float kMaxTimeStep = 0.1f;  // seconds

// Clears to opaque black and sets the state every frame starts from: identity
// modelview, additive blending, 2D texturing, texture environment modulate, white.
void BeginFrame();
// Display callback: clears to black, sets the frame's GL state, draws the current mode
// (or, while play holds still, the picture kept then: Shell.h) with the shell's marks
// over it, and presents the picture.
void OnDisplay();
// Idle callback: keeps the sound system going, advances the current mode by the time
// since the previous pass, switches modes when asked, and requests a redisplay.
void OnIdle();
