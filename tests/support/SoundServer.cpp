#include "SoundServer.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "Eventually.h"

const char SoundServer::kSink[] = "tethermoon_test_sink";

namespace {

const double kPollSeconds = 0.05;
const int kPactlSeconds = 5;  // a pactl that takes longer than this has failed
// The recorder's latency: the file holds what was played within a few hundredths of a
// second. With its default the recorder hands on large blocks, and the last of what was
// played is missing from the file for a long while.
const int kRecordLatency = 20;  // milliseconds

// pipewire, and once its socket is there the session manager and the PulseAudio server
// on top of it. When pipewire ends before that, the script ends too, and Start sees it
// at once.
const char kServersScript[] =
    "pipewire &\n"
    "while [ ! -S \"$XDG_RUNTIME_DIR/pipewire-0\" ]; do\n"
    "  kill -0 $! 2>/dev/null || exit 1\n"
    "  sleep 0.05\n"
    "done\n"
    "wireplumber &\n"
    "pipewire-pulse &\n"
    "wait\n";

const char kBusSocket[] = "/bus";  // in the runtime folder, as a login session has it

// Variables that point a PipeWire or PulseAudio client somewhere else than the runtime
// folder, or a PulseAudio stream at another sink.
const char* const kElsewhere[] = {"PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR", "PULSE_SERVER",
                                  "PULSE_RUNTIME_PATH", "PULSE_SINK", "PULSE_SOURCE"};

bool IsSocket(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

SoundServer::SoundServer() {
  const std::string root = MakeTempDir();
  home = root + "/home";
  runtime = root + "/runtime";
  // Private to its user, as a login session's runtime folder is.
  mkdir(runtime.c_str(), 0700);
  // A client that finds no server yet must not start a PulseAudio daemon of its own.
  std::filesystem::create_directories(home + "/.config/pulse");
  std::ofstream(home + "/.config/pulse/client.conf") << "autospawn = no\n";

  ServerProcess::Options options;
  options.argv = {"dbus-daemon", "--session", "--nofork", "--nopidfile",
                  "--address=unix:path=" + runtime + kBusSocket};
  options.env = ClientEnv();
  bus = std::make_unique<ServerProcess>(options);
}

Environment SoundServer::ClientEnv() const {
  Environment env = {
      {"HOME", home},
      {"XDG_CONFIG_HOME", home + "/.config"},
      {"XDG_STATE_HOME", home + "/.local/state"},  // wireplumber's stored volumes
      {"XDG_RUNTIME_DIR", runtime},
      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + kBusSocket},
  };
  for (const char* name : kElsewhere) env.emplace_back(name, "");
  return env;
}

std::string SoundServer::Pactl(const std::string& args, int* status) const {
  // env takes its unsettings before the first setting.
  std::string unset, set;
  for (const auto& [name, value] : ClientEnv()) {
    if (value.empty()) {
      unset += " -u " + name;
    } else {
      set += " " + name + "='" + value + "'";
    }
  }
  return RunCommand("timeout " + std::to_string(kPactlSeconds) + " env" + unset + set + " pactl " + args + " 2>&1",
                    status);
}

bool SoundServer::Start(double seconds, std::string* error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  auto left = [&] { return std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count(); };
  auto fail = [&](const std::string& what) {
    *error = what + "\n--- the session's log:\n" + Log();
    return false;
  };

  // The servers find the bus at start-up, as they would in a desktop session.
  bool ready = false;
  Eventually(left(), [&] {
    ready = IsSocket(runtime + kBusSocket);
    return ready || !bus->Running();
  }, kPollSeconds);
  if (!ready) return fail("no session bus");
  Stop();
  ServerProcess::Options options;
  options.argv = {"sh", "-c", kServersScript};
  options.env = ClientEnv();  // the servers use the folders their clients are given
  servers = std::make_unique<ServerProcess>(options);

  int status = -1;
  std::string output;
  Eventually(left(), [&] {
    output = Pactl("info", &status);
    return status == 0 || !servers->Running();
  }, kPollSeconds);
  if (status != 0) return fail("pipewire-pulse takes no clients: " + output);
  output = Pactl(std::string("load-module module-null-sink sink_name=") + kSink, &status);
  if (status != 0) return fail("no null sink: " + output);
  output = Pactl(std::string("set-default-sink ") + kSink, &status);
  if (status != 0) return fail("the null sink is not made the default: " + output);
  // The default that the server reports is the one wireplumber chose: once it names the
  // sink, new streams go there.
  Eventually(left(), [&] {
    ready = Pactl("get-default-sink") == std::string(kSink) + "\n";
    return ready || !servers->Running();
  }, kPollSeconds);
  if (!ready) return fail("wireplumber never took the null sink as the default");
  return true;
}

void SoundServer::Stop() {
  if (!servers) return;
  stoppedLog += servers->Log();
  servers.reset();
}

std::string SoundServer::Log() const {
  return bus->Log() + stoppedLog + (servers ? servers->Log() : std::string());
}

std::unique_ptr<ServerProcess> SoundServer::Record(const std::string& path) const {
  ServerProcess::Options options;
  options.argv = {"parec",
                  "--device=" + std::string(kSink) + ".monitor",
                  "--format=s16le",
                  "--rate=" + std::to_string(kRecordRate),
                  "--channels=" + std::to_string(kRecordChannels),
                  "--raw",
                  "--latency-msec=" + std::to_string(kRecordLatency),
                  path};
  options.env = ClientEnv();
  return std::make_unique<ServerProcess>(options);
}
