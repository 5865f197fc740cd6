/*
 * Waiting for tests: Pause sleeps the calling thread, and Eventually polls a condition against a
 * steady-clock deadline, asking the condition before each deadline check.
 */
#include "Eventually.h"

#include <chrono>
#include <thread>

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool Eventually(double seconds, const std::function<bool()>& condition, double every) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (every > 0) Pause(every);
  }
}
