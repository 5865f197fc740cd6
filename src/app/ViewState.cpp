/*
 * Defines the one viewState that the whole program shares, starting all zero.
 */
#include "app/ViewState.h"

ViewState viewState = {};
