// The warning box is shown from a forked process, safe only while the game has one
// thread. Without a display the box's process cannot show anything and ends at once,
// so what is seen here is whether the game forked at all.

#include <dirent.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "platform/LinuxPlatform.h"

namespace {

// The forks this process has made, counted by the handler that fork() runs first.
int forks = 0;
void CountFork() { ++forks; }

// The threads of this process: the entries of /proc/self/task.
int TaskCount() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return 0;
  int count = 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(tasks);
  return count;
}

class WarningBox : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool counting = pthread_atfork(CountFork, nullptr, nullptr) == 0;
    ASSERT_TRUE(counting);
    for (std::size_t i = 0; i < kDisplays; ++i) {
      const char* value = std::getenv(kDisplayVariables[i]);
      if (value) saved[i] = value;
      unsetenv(kDisplayVariables[i]);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < kDisplays; ++i) {
      if (saved[i]) setenv(kDisplayVariables[i], saved[i]->c_str(), 1);
    }
  }
  // Forks made by showing one box.
  int ForksToShowABox() {
    const int before = forks;
    CLinuxPlatform().ShowWarningBox("Tethermoon", "a warning");
    return forks - before;
  }

 private:
  static constexpr std::size_t kDisplays = 2;
  static constexpr const char* kDisplayVariables[kDisplays] = {"DISPLAY", "WAYLAND_DISPLAY"};
  std::optional<std::string> saved[kDisplays];
};

// In a child of the test process, which has one thread whatever earlier tests left
// running here.
TEST_F(WarningBox, OneThreadShowsItFromAFork) {
  EXPECT_EXIT(
      {
        const bool oneThread = TaskCount() == 1;
        std::_Exit(oneThread && ForksToShowABox() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(WarningBox, AnotherThreadKeepsItFromForking) {
  std::promise<void> release;
  std::thread other([done = release.get_future()]() mutable { done.wait(); });
  EXPECT_EQ(ForksToShowABox(), 0);
  release.set_value();
  other.join();
}

}  // namespace
