#include "Compositor.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Eventually.h"
#include "GameProcess.h"

// After GoogleTest, which names types None and Bool: Xlib defines both as macros.
#include <X11/Xlib.h>

namespace {

// Where X servers make their sockets. Weston binds its X socket there but does not
// make the folder, so on a machine where no X server ran before it would fail.
const char* const kSocketFolder = "/tmp/.X11-unix";
const mode_t kSocketFolderMode = 01777;  // anyone's sockets, each removable by its owner only

void MakeSocketFolder() {
  if (mkdir(kSocketFolder, kSocketFolderMode) == 0) chmod(kSocketFolder, kSocketFolderMode);  // past the umask
}

// The names in `folder` that begin with `prefix`.
std::vector<std::string> Entries(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
  }
  closedir(dir);
  return names;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

Compositor::Setup Compositor::Weston() {
  return {{"weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland", "--debug", "--width=1920",
           "--height=1080", "--idle-time=0"},
          "xserver listening on display "};
}

Compositor::Setup Compositor::Mutter() {
  return {{"dbus-run-session", "--", "mutter", "--wayland", "--headless", "--virtual-monitor", "1920x1080",
           "--virtual-monitor", "1280x1024"},
          "Using public X11 display "};
}

// mkdtemp makes the runtime folder with mode 0700, as a session's must be.
Compositor::Compositor(const Setup& setup) : setup(setup), runtimeDir(MakeTempDir()) {
  MakeSocketFolder();
  for (const char* name : {"DISPLAY", "XAUTHORITY"}) saved.emplace_back(name, Variable(name));
  ServerProcess::Options options;
  options.argv = setup.argv;
  // Its own runtime folder, and no display of the test's surroundings to nest in.
  options.env = {{"XDG_RUNTIME_DIR", runtimeDir}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}, {"XAUTHORITY", ""}};
  server = std::make_unique<ServerProcess>(options);
}

Compositor::~Compositor() {
  server.reset();
  ApplyEnvironment(saved);
}

bool Compositor::WaitForX(double seconds) {
  const std::string note = setup.displayNote + ":";
  if (!server->WaitForLog(note, seconds)) return false;
  const std::string log = Log();
  size_t at = log.find(note) + note.size();
  std::string display = ":";
  while (at < log.size() && std::isdigit(static_cast<unsigned char>(log[at]))) display += log[at++];
  if (display == ":") return false;
  ApplyEnvironment({{"DISPLAY", display}});
  // Mutter's Xwayland takes only clients with its own authority: it overrides any other
  // XAUTHORITY that the test process had.
  return Eventually(seconds, [&] {
    if (!server->Running()) return false;
    ApplyEnvironment({{"XAUTHORITY", Authority()}});
    Display* connection = XOpenDisplay(display.c_str());
    if (connection) XCloseDisplay(connection);
    return connection != nullptr;
  });
}

std::string Compositor::Authority() const {
  const std::vector<std::string> files = Entries(runtimeDir, ".mutter-Xwaylandauth.");
  return files.empty() ? std::string() : runtimeDir + "/" + files.front();
}

std::string Compositor::WaylandDisplay() const {
  for (const std::string& name : Entries(runtimeDir, "wayland-")) {
    if (name.find('.') == std::string::npos) return name;  // not its ".lock"
  }
  return std::string();
}

pid_t Compositor::XwaylandPid() const {
  DIR* proc = opendir("/proc");
  if (!proc) return -1;
  pid_t found = -1;
  while (const dirent* entry = readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    // "pid (name) state ppid pgrp ...": the name may hold spaces and parentheses.
    std::ifstream in(std::string("/proc/") + entry->d_name + "/stat");
    std::string stat;
    std::getline(in, stat);
    const size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    pid_t parent = 0, group = 0;
    rest >> state >> parent >> group;
    // Xwayland runs in the compositor's process group; a crashed one may linger
    // unreaped for a moment.
    if (stat.substr(open + 1, close - open - 1) == "Xwayland" && group == server->Pid() && state != 'Z') {
      found = std::atoi(entry->d_name);
      break;
    }
  }
  closedir(proc);
  return found;
}

GameProcess::Options Compositor::Game(std::vector<std::string> args) const {
  GameProcess::Options options = QuietGame(std::move(args));
  options.env.insert(options.env.end(),
                     {{"DISPLAY", Variable("DISPLAY")},
                      {"XAUTHORITY", Variable("XAUTHORITY")},
                      // A bus address where none listens: without one, a client of the
                      // session bus would start a bus daemon of its own and leave it behind.
                      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtimeDir + "/bus"}});
  return options;
}
