#pragma once

#include <functional>

// How long a test waits, in one place: a plain pause, and the one loop that waits for a
// condition until a deadline.

const double kPollEvery = 0.1;  // seconds between two looks, unless a wait says otherwise

void Pause(double seconds);

// Asks `condition` at once and then every `every` seconds (0: again at once) until it
// holds or `seconds` have passed; true once it held. The last look comes once the
// deadline has passed, so that a condition met just in time still counts. A wait that
// must end early for another reason (the process it watches ended) has its condition
// return true and leave the verdict in a variable of the caller's.
bool Eventually(double seconds, const std::function<bool()>& condition, double every = kPollEvery);
