#pragma once

#include "shared/ViewState.h"

// A 1024 by 768 view with the pointer at its centre (where the stars stand still), no
// trail drawn yet and no beam texture. Set field by field, so that a field added to
// ViewState starts at 0 here rather than shifting the others.
inline ViewState CentredView() {
  ViewState view{};
  view.width = 1024.0f;
  view.height = 768.0f;
  view.aspect = view.height / view.width;
  view.mouseX = 0.5f;
  view.mouseY = view.aspect * 0.5f;
  return view;
}
