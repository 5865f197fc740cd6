#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "BmpWriter.h"
#include "GameTest.h"
#include "render/DataFiles.h"

namespace {

const std::string kBuild = TETHERMOON_BINARY_DIR;
const std::string kSource = TETHERMOON_SOURCE_DIR;
const std::string kPackageBuild = TETHERMOON_PACKAGE_DIR;
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};
const char kDesktopEntry[] = "share/applications/org.tethermoon.Tethermoon.desktop";

// Every data file an installed game reads: those of the title and the stages, and the
// pictures shown around play.
std::vector<const char*> InstalledDataFiles() {
  std::vector<const char*> files(std::begin(kDataFiles), std::end(kDataFiles));
  files.insert(files.end(), std::begin(kShellDataFiles), std::end(kShellDataFiles));
  return files;
}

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

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A file compressed as Debian wants it (gzip -9n: no name, no time, so that every build
// makes the same bytes) that unpacks to `original`.
void ExpectReproducibleGzipOf(const std::string& path, const std::string& original) {
  const std::string bytes = ReadAll(path);
  ASSERT_GE(bytes.size(), 10u) << path;
  EXPECT_EQ(bytes.substr(0, 2), "\x1f\x8b") << path;
  const char kNameFlag = 0x08;
  EXPECT_EQ(bytes[3] & kNameFlag, 0) << path << ": keeps the file name";
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << path << ": keeps the time";
  EXPECT_EQ(RunCommand("gzip -dc '" + path + "'"), ReadAll(original)) << path;
}

// Starts the installed `binary` from folders with a data/ of their own (an empty one,
// and one whose Logo.bmp is a plain red picture), and sees it draw its own logo each time.
void ExpectOwnLogoFromAnyFolder(const std::string& binary) {
  const std::string empty = MakeTempDir();
  ASSERT_EQ(mkdir((empty + "/data").c_str(), 0755), 0);
  const std::string foreign = MakeTempDir();
  ASSERT_EQ(mkdir((foreign + "/data").c_str(), 0755), 0);
  const int kWidth = 64, kHeight = 16;  // pixels
  std::vector<uint8_t> red;
  for (int i = 0; i < kWidth * kHeight; ++i) red.insert(red.end(), {0, 0, 255});
  ASSERT_TRUE(WriteBytes(foreign + "/" + kLogoFile, BmpBytes(MakeBmp(kWidth, kHeight, 24, red))));

  for (const std::string& folder : {empty, foreign}) {
    GameProcess::Options options = QuietGame();
    options.binary = binary;
    options.workingDirectory = folder;
    GameProcess* started = nullptr;
    GameScreen screen;
    ASSERT_TRUE(StartGame(options, &started, &screen)) << folder;
    std::unique_ptr<GameProcess> game(started);
    screen.MoveTo(0.5f, 0.2f);
    Pause(0.3);
    EXPECT_TRUE(screen.ShowsLogo(GrabScreen())) << binary << " started in " << folder;
    TapKey("Escape");
    ASSERT_TRUE(game->WaitForExit(10));
    EXPECT_EQ(game->ExitStatus(), 0);
  }
}

TEST(Install, LayoutValidatesAndTheInstalledGameFindsItsDataFromAnywhere) {
  const std::string prefix = MakeTempDir();
  int status = -1;
  std::string log = RunCommand("cmake --install '" + kBuild + "' --prefix '" + prefix + "' 2>&1", &status);
  ASSERT_EQ(status, 0) << log;

  EXPECT_TRUE(IsFile(prefix + "/bin/tethermoon"));
  for (const char* file : InstalledDataFiles()) EXPECT_TRUE(IsFile(prefix + "/share/tethermoon/" + file)) << file;
  ExpectReproducibleGzipOf(prefix + "/share/man/man6/tethermoon.6.gz", kSource + "/dist/tethermoon.6");
  ExpectReproducibleGzipOf(prefix + "/share/doc/tethermoon/changelog.gz", kSource + "/dist/changelog");
  EXPECT_EQ(ReadAll(prefix + "/share/doc/tethermoon/copyright"), ReadAll(kSource + "/dist/copyright"));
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
  // Its one hint is kept: the ID names the desktop file, which users have pinned.
  log = RunCommand("appstreamcli validate --no-net --pedantic '" + prefix +
                       "/share/metainfo/org.tethermoon.Tethermoon.metainfo.xml' 2>&1", &status);
  EXPECT_EQ(status, 0) << log;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > 1 && line[1] == ':') {
      EXPECT_NE(line.find("cid-contains-uppercase-letter"), std::string::npos) << line;
    }
  }

  ExpectOwnLogoFromAnyFolder(prefix + "/bin/tethermoon");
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

// The package `make package` makes (the games layout), which the package.Build test has
// made in the build folder.
TEST(Install, PackageHoldsTheGamesLayoutAndNamesItsLibraries) {
  const std::string deb = RunCommand("ls '" + kPackageBuild + "'/tethermoon_*.deb | head -n 1");
  ASSERT_FALSE(deb.empty()) << "no package in " << kPackageBuild;
  const std::string path = deb.substr(0, deb.find('\n'));

  const std::string contents = RunCommand("dpkg-deb --contents '" + path + "'");
  for (const char* file : {"./usr/games/tethermoon", "./usr/share/doc/tethermoon/copyright",
                           "./usr/share/doc/tethermoon/changelog.gz", "./usr/share/man/man6/tethermoon.6.gz"})
    EXPECT_NE(contents.find(file), std::string::npos) << file << " in\n" << contents;
  for (const char* file : InstalledDataFiles())
    EXPECT_NE(contents.find(std::string("./usr/share/games/tethermoon/") + file), std::string::npos) << file;
  EXPECT_NE(contents.find(std::string("./usr/") + kDesktopEntry), std::string::npos);
  for (int size : kIconSizes) {
    const std::string s = std::to_string(size);
    EXPECT_NE(contents.find("./usr/share/icons/hicolor/" + s + "x" + s + "/apps/tethermoon.png"), std::string::npos);
  }

  // Depends as dpkg-shlibdeps computes it from the program: the packages of the libraries
  // it links, and not libgl1, which it does not link.
  std::set<std::string> depends;
  std::istringstream fields(RunCommand("dpkg-deb -f '" + path + "' Depends"));
  for (std::string field; std::getline(fields, field, ',');) {
    std::istringstream words(field);
    std::string name;
    words >> name;
    depends.insert(name);
  }
  for (const char* library : {"libc6", "libglut3.12", "libglx0", "libopengl0", "libsdl2-2.0-0",
                              "libsdl2-mixer-2.0-0", "libstdc++6", "libx11-6"})
    EXPECT_EQ(depends.count(library), 1u) << library;
  EXPECT_EQ(depends.count("libgl1"), 0u);

  const std::string root = MakeTempDir();
  int status = -1;
  const std::string log = RunCommand("dpkg-deb -x '" + path + "' '" + root + "' 2>&1", &status);
  ASSERT_EQ(status, 0) << log;
  ExpectOwnLogoFromAnyFolder(root + "/usr/games/tethermoon");
}

}  // namespace
