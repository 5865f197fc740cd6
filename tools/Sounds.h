// The game's four sounds as the data generator synthesises them, as samples of any
// level (the WAV encoder fades their ends and sets their peak). They are computed from
// formulas and a fixed-seed noise rather than recorded or taken from a sound library, so
// that they can be tuned in code review and come out the same byte for byte on every
// machine.

#pragma once

#include <vector>

// An alien arrives: two slightly detuned voices, rich in harmonics, wailing down from
// 660 Hz towards 250 Hz with an 11 Hz warble; pitched where small speakers play it.
std::vector<double> AlienSound();

// A refugee is saved: a rising arpeggio of bell tones, C6 E6 G6 C7.
std::vector<double> HomeSound();

// A refugee is killed: a falling growl, from 540 Hz to 60 Hz in soft saturation, with
// a low crunch of filtered noise; nothing hisses above a few kilohertz.
std::vector<double> DeadSound();

// The planet hits a wall: a short bright ping that drops a little in pitch.
std::vector<double> BounceSound();
