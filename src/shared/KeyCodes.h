#pragma once

// Key codes of the events handed to CGameMode::HandleInput: plain keys are their
// character code (0 to 255), special keys KEY_SPECIAL_BASE plus the GLUT code, mouse
// buttons KEY_MOUSE_BASE plus the GLUT button number, pointer motion 0.
const int KEY_SPECIAL_BASE = 1000;
const int KEY_MOUSE_BASE = 2000;

const int KEY_MOTION = 0;
const int KEY_LINE_FEED = 10;
const int KEY_ENTER = 13;  // carriage return
const int KEY_ESCAPE = 27;
const int KEY_SPACE = 32;
const int KEY_LEFT = KEY_SPECIAL_BASE + 100;   // GLUT_KEY_LEFT
const int KEY_UP = KEY_SPECIAL_BASE + 101;     // GLUT_KEY_UP
const int KEY_RIGHT = KEY_SPECIAL_BASE + 102;  // GLUT_KEY_RIGHT
const int KEY_DOWN = KEY_SPECIAL_BASE + 103;   // GLUT_KEY_DOWN
const int KEY_F11 = KEY_SPECIAL_BASE + 11;     // GLUT_KEY_F11
const int KEY_MOUSE_LEFT = KEY_MOUSE_BASE + 0;    // GLUT_LEFT_BUTTON
const int KEY_MOUSE_MIDDLE = KEY_MOUSE_BASE + 1;  // GLUT_MIDDLE_BUTTON
const int KEY_MOUSE_RIGHT = KEY_MOUSE_BASE + 2;   // GLUT_RIGHT_BUTTON
