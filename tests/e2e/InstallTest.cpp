#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>

#include "GameScreen.h"

namespace {

const std::string kBuild = TETHERMOON_BINARY_DIR;
const std::string kSource = TETHERMOON_SOURCE_DIR;
const char* const kDataFiles[] = {"Lazer2.bmp",   "Logo.bmp",     "Copyright.bmp", "StartGame.bmp",
                                  "StageWon.bmp", "StageLost.bmp", "SndAlien.wav", "SndHome.wav",
                                  "SndDead.wav",  "SndBounce.wav"};
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};
const char kDesktopEntry[] = "share/applications/org.tethermoon.Tethermoon.desktop";

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Width and height from a PNG's header.
bool PngSize(const std::string& path, int* width, int* height) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  auto big = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  *width = big(16);
  *height = big(20);
  return header[1] == 'P' && header[2] == 'N' && header[3] == 'G';
}

TEST(Install, LayoutValidatesAndTheInstalledGameFindsItsDataFromAnywhere) {
  const std::string prefix = MakeTempDir();
  int status = -1;
  std::string log = RunCommand("cmake --install '" + kBuild + "' --prefix '" + prefix + "' 2>&1", &status);
  ASSERT_EQ(status, 0) << log;

  EXPECT_TRUE(IsFile(prefix + "/bin/tethermoon"));
  for (const char* file : kDataFiles) EXPECT_TRUE(IsFile(prefix + "/share/tethermoon/data/" + file)) << file;
  EXPECT_TRUE(IsFile(prefix + "/share/man/man6/tethermoon.6"));
  for (int size : kIconSizes) {
    const std::string s = std::to_string(size);
    int w = 0, h = 0;
    EXPECT_TRUE(PngSize(prefix + "/share/icons/hicolor/" + s + "x" + s + "/apps/tethermoon.png", &w, &h)) << size;
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
  }
  log = RunCommand("desktop-file-validate '" + prefix + "/" + kDesktopEntry + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << log;
  EXPECT_EQ(log, "");
  log = RunCommand("appstreamcli validate --no-net '" + prefix +
                       "/share/metainfo/org.tethermoon.Tethermoon.metainfo.xml' 2>&1", &status);
  EXPECT_EQ(status, 0) << log;

  GameProcess::Options options = QuietGame();
  options.binary = prefix + "/bin/tethermoon";
  options.workingDirectory = "/";
  GameProcess* started = nullptr;
  GameScreen screen;
  ASSERT_TRUE(StartGame(options, &started, &screen));
  std::unique_ptr<GameProcess> game(started);
  screen.MoveTo(0.5f, 0.2f);
  Pause(0.3);
  EXPECT_TRUE(screen.ShowsLogo(Screenshot())) << "the logo from its installed picture";
  Xdo("key Escape");
  ASSERT_TRUE(game->WaitForExit(10));
  EXPECT_EQ(game->ExitStatus(), 0);
}

TEST(Install, WindowCarriesTheIconAndTheClassOfTheDesktopEntry) {
  GameProcess* started = nullptr;
  GameScreen screen;
  ASSERT_TRUE(StartGame(QuietGame(), &started, &screen));
  std::unique_ptr<GameProcess> game(started);

  std::ifstream entry(kSource + "/dist/org.tethermoon.Tethermoon.desktop");
  std::string line, wmClass;
  while (std::getline(entry, line))
    if (line.rfind("StartupWMClass=", 0) == 0) wmClass = line.substr(15);
  ASSERT_FALSE(wmClass.empty());

  const std::string classes = RunCommand("xprop -id " + screen.window.id + " WM_CLASS");
  EXPECT_NE(classes.find("\"" + wmClass + "\""), std::string::npos) << classes;
  // xprop draws each size of the icon under a heading "Icon (N x N):"; any order will do.
  const std::string icon = RunCommand("xprop -id " + screen.window.id + " _NET_WM_ICON");
  for (const char* size : {"16 x 16", "32 x 32", "48 x 48", "64 x 64"})
    EXPECT_NE(icon.find(std::string("Icon (") + size + ")"), std::string::npos) << size;
}

TEST(Install, PackageHoldsTheInstallLayoutAndNamesItsLibraries) {
  const std::string out = MakeTempDir();
  int status = -1;
  std::string log = RunCommand("cd '" + out + "' && cpack -G DEB --config '" + kBuild +
                                   "/CPackConfig.cmake' -B '" + out + "' 2>&1", &status);
  ASSERT_EQ(status, 0) << log;
  const std::string deb = RunCommand("ls '" + out + "'/*.deb | head -n 1");
  ASSERT_FALSE(deb.empty()) << log;
  const std::string path = deb.substr(0, deb.find('\n'));

  const std::string contents = RunCommand("dpkg-deb --contents '" + path + "'");
  EXPECT_NE(contents.find("./usr/bin/tethermoon"), std::string::npos);
  for (const char* file : kDataFiles)
    EXPECT_NE(contents.find(std::string("./usr/share/tethermoon/data/") + file), std::string::npos) << file;
  EXPECT_NE(contents.find(std::string("./usr/") + kDesktopEntry), std::string::npos);
  EXPECT_NE(contents.find("./usr/share/man/man6/tethermoon.6"), std::string::npos);
  for (int size : kIconSizes) {
    const std::string s = std::to_string(size);
    EXPECT_NE(contents.find("./usr/share/icons/hicolor/" + s + "x" + s + "/apps/tethermoon.png"), std::string::npos);
  }
  const std::string depends = RunCommand("dpkg-deb -f '" + path + "' Depends");
  for (const char* library : {"libglut3.12", "libgl1", "libsdl2-mixer-2.0-0"})
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
}

}  // namespace
