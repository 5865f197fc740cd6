#pragma once

// The game's one random recipe: the low 12 bits of rand(), divided by 4095, times
// `scale`, all as 32-bit floats: one of 4096 evenly spaced values from 0 to `scale`,
// both included. Consumes exactly one rand() number. The generator is never seeded.
float RandomFloat(float scale);
