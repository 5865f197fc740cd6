/*
 * Tests command-line handling. A table drives `ParseOptions` through argument lists and checks
 * each resulting flag. `CountingPlatform` then stands in for the platform while `TethermoonMain`
 * runs with a help option, so the printed text, the warning boxes and the exit status can all be
 * checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Startup.h"
#include "platform/Platform.h"

namespace {

// Full screen, vsync and the multimedia timer default to on, and each option turns one of them
// off.
struct OptionCase {
  std::vector<std::string> args;
  bool fullScreen, vsync, multimediaTimer, help, unrecognised;
};

void PrintTo(const OptionCase& c, std::ostream* out) {
  *out << "tethermoon";
  for (const auto& a : c.args) *out << " '" << a << "'";
}

// Builds an argv as `main` would receive it, with the program name first. The `const_cast`s only
// satisfy the `char**` parameter. The pointers stay valid because `args` outlives the call.
StartupOptions Parse(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>("tethermoon")};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

class OptionParsing : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionParsing, SetsTheFlags) {
  const OptionCase& c = GetParam();
  StartupOptions o = Parse(c.args);
  EXPECT_EQ(o.fullScreen, c.fullScreen);
  EXPECT_EQ(o.vsync, c.vsync);
  EXPECT_EQ(o.useMultimediaTimer, c.multimediaTimer);
  EXPECT_EQ(o.helpRequested, c.help);
  EXPECT_EQ(o.unrecognised, c.unrecognised);
}

// Matching is exact and case-sensitive: "-Window", "window", "--window", "-windowed" and "" are
// all unrecognised, while a repeated option is harmless. An unrecognised argument does not stop
// parsing. A help option does, so "-bogus" before it still counts and anything after it is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionParsing,
    ::testing::Values(
        //            args                                   full   vsync  mmtimer help   unrec
        OptionCase{{}, true, true, true, false, false},
        OptionCase{{"-window", "-novsync", "-alttimer"}, false, false, false, false, false},
        OptionCase{{"-novsync"}, true, false, true, false, false},
        OptionCase{{"-window", "-window"}, false, true, true, false, false},
        OptionCase{{"-bogus"}, true, true, true, false, true},
        OptionCase{{"-bogus", "other"}, true, true, true, false, true},
        OptionCase{{""}, true, true, true, false, true},
        OptionCase{{"-Window"}, true, true, true, false, true},
        OptionCase{{"window"}, true, true, true, false, true},
        OptionCase{{"--window"}, true, true, true, false, true},
        OptionCase{{"-windowed"}, true, true, true, false, true},
        OptionCase{{"-h"}, true, true, true, true, false},
        OptionCase{{"--help"}, true, true, true, true, false},
        // Parsing stops at the help: later arguments are not looked at.
        OptionCase{{"-window", "--help", "-novsync"}, false, true, true, true, false},
        OptionCase{{"--help", "-bogus"}, true, true, true, true, false},
        OptionCase{{"-bogus", "--help"}, true, true, true, true, true}));

// Answers the terminal question as the test says, and counts the boxes.
class CountingPlatform : public CPlatform {
 public:
  // Only `HasTerminal` and `ShowWarningBox` affect what these tests check; the other overrides
  // return zero or do nothing.
  uint32_t MultimediaTime() override { return 0; }
  uint32_t TickCount() override { return 0; }
  void Sleep1() override {}
  bool HasTerminal() override { return terminal; }
  void ShowWarningBox(const char* caption, const char* text) override {
    ++boxes;
    lastCaption = caption;
    lastText = text;
  }
  void RequestSwapInterval() override {}
  void ReleaseFreeMemory() override {}
  void KeepLargeBlocksInHeap() override {}
  void QuietSoundProbing() override {}
  bool terminal = false;
  int boxes = 0;
  std::string lastCaption, lastText;
};

TEST(Help, TextIsTheOptionsTableOf182Characters) {
  const std::string text = kHelpText;
  // Pins the help text's length as well as its content, so a change in the padding of any line
  // shows up as a failure.
  EXPECT_EQ(text.size(), 182u);
  EXPECT_EQ(text,
            "OPTIONS:\n\n  -h, --help: this help                   \n  -window:   Play in a window             \n"
            "  -novsync:  Disable vertical sync        \n  -alttimer: Use alternate timing         \n");
}

// The text always goes to standard output; the box only where no terminal shows it.
TEST(Help, AskedForPrintsOnceShowsABoxOnlyWithoutATerminalAndEndsWithStatus1) {
  struct Case {
    bool terminal;
    int boxes;
  };
  // Unrecognised arguments on both sides of the help option must not change the outcome: status 1,
  // only the help text on standard output, and one box exactly when there is no terminal.
  for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
    for (const char* asked : {"-h", "--help"}) {
      CountingPlatform platform;
      platform.terminal = c.terminal;
      SetPlatform(&platform);
      std::vector<char*> argv{const_cast<char*>("tethermoon"), const_cast<char*>("-bogus"),
                              const_cast<char*>(asked), const_cast<char*>("-also-bogus")};
      ::testing::internal::CaptureStdout();
      int status = TethermoonMain(static_cast<int>(argv.size()), argv.data());
      std::string printed = ::testing::internal::GetCapturedStdout();
      // The platform is a local, so the global pointer is cleared before the platform goes out of
      // scope.
      SetPlatform(nullptr);

      const std::string where = std::string(asked) + (c.terminal ? " from a terminal" : " without one");
      EXPECT_EQ(status, 1) << where;
      EXPECT_EQ(printed, kHelpText) << where;
      EXPECT_EQ(platform.boxes, c.boxes) << where;
      // Caption and text are checked only when a box was shown.
      if (c.boxes == 0) continue;
      EXPECT_EQ(platform.lastCaption, "Tethermoon");
      EXPECT_EQ(platform.lastText, kHelpText);
    }
  }
}

}  // namespace
