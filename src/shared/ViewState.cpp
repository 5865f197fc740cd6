/*
 * Provides the one definition of the window and pointer record that the header declares extern.
 */
#include "shared/ViewState.h"

// Static storage with {} zero-fills every field before any other code runs.
ViewState viewState = {};
