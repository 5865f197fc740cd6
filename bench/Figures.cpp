/*
 * Keeps every timed sample and every single figure in two file-level maps, filled by AddSample and
 * SetFigure while the benchmarks run and read only when a reporter finishes. Each reporter's
 * Finalize sorts a copy of each name's samples into a median, a nearest-rank 99th percentile and a
 * best. It then derives ratios from the medians and prints them with the figures. The console
 * reporter adds text after Google Benchmark's own table, and the JSON reporter writes the end of
 * the file itself.
 */
#include "Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <ostream>
#include <vector>

namespace {

// Seconds, by name. A deque grows in small blocks: the program frees no large block
// while it measures (see CapturedFrame.cpp).
std::map<std::string, std::deque<double>> samples;
// Single values by name, with the unit in the name; a later SetFigure of the same name replaces
// the earlier one.
std::map<std::string, double> figures;

struct Summary {
  size_t count = 0;
  double median = NAN;  // seconds
  double p99 = NAN;     // seconds: the 99th percentile (nearest rank)
  double best = NAN;    // seconds
};

// An unknown or empty name gives count 0 and NaN values, which Number prints as null.
Summary Summarise(const std::string& name) {
  Summary summary;
  auto found = samples.find(name);
  if (found == samples.end() || found->second.empty()) return summary;
  std::vector<double> sorted(found->second.begin(), found->second.end());
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  summary.count = n;
  // With an even count the two middle values are averaged: for 4 samples, sorted[1] and sorted[2].
  summary.median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  // Nearest rank: for 40 samples, ceil(39.6) = 40 picks index 39, the slowest; a single sample
  // picks index 0.
  summary.p99 = sorted[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n))) - 1];
  summary.best = sorted.front();
  return summary;
}

double Median(const std::string& name) { return Summarise(name).median; }

struct Ratio {
  const char* name;
  double value;
};

// The ratios whose samples this run took: a run of some benchmarks alone (a filter, or
// the full-screen run) leaves the others out.
std::vector<Ratio> Ratios() {
  const double frame = Median("frame@100");
  const double limit = std::min(Median("limit-rings@100"), Median("limit-batch@100"));
  std::vector<Ratio> ratios = {
      {"frame/limit@100", frame / limit},
      {"frame/literal@100", frame / Median("literal@100")},
      {"frame/stars@100", frame / Median("stars@100")},
      {"update/frame@100", Median("update@100") / frame},
      {"p99/median@100", Summarise("frame@100").p99 / frame},
      {"startup/empty", Median("startup/game") / Median("startup/empty")},
      {"readback/frame@100", Median("frame+readback@100") / frame},
  };
  // A ratio built on a name this run did not measure is NaN, and a zero median makes it infinite;
  // either is dropped, so only measured ratios are printed.
  ratios.erase(std::remove_if(ratios.begin(), ratios.end(), [](const Ratio& r) { return !std::isfinite(r.value); }),
               ratios.end());
  return ratios;
}

// The menu's processor use, game and X server together, in per cent of one core.
double MenuProcessorUse() {
  auto game = figures.find("menu-cpu%/game");
  auto server = figures.find("menu-cpu%/xserver");
  // NaN unless both halves were measured; both reporters then leave the sum out.
  if (game == figures.end() || server == figures.end()) return NAN;
  return game->second + server->second;
}

std::string Number(double value) {
  // JSON has no NaN or infinity, so such values are written as null.
  if (!std::isfinite(value)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

void AddSample(const std::string& name, double seconds) { samples[name].push_back(seconds); }

void SetFigure(const std::string& name, double value) { figures[name] = value; }

void SummaryConsoleReporter::Finalize() {
  // The base table comes first, and the pooled table follows it.
  benchmark::ConsoleReporter::Finalize();
  std::ostream& out = GetOutputStream();
  char line[160];
  out << "\n";
  std::snprintf(line, sizeof line, "%-18s %8s %12s %12s %12s\n", "pooled samples", "count",
                "median ms", "p99 ms", "best ms");
  out << line;
  for (const auto& [name, values] : samples) {
    const Summary s = Summarise(name);
    std::snprintf(line, sizeof line, "%-18s %8zu %12.4f %12.4f %12.4f\n", name.c_str(), s.count,
                  s.median * 1e3, s.p99 * 1e3, s.best * 1e3);
    out << line;
  }
  // Figures come out in name order, because the map is sorted.
  for (const auto& [name, value] : figures) out << "figure " << name << " " << Number(value) << "\n";
  out << "\n";
  for (const Ratio& ratio : Ratios()) out << "ratio " << ratio.name << " " << Number(ratio.value) << "\n";
  if (std::isfinite(MenuProcessorUse())) out << "figure menu-cpu% " << Number(MenuProcessorUse()) << "\n";
}

void SummaryJsonReporter::Finalize() {
  std::ostream& out = GetOutputStream();
  // The base Finalize is not called; this closes the benchmarks array itself and adds the
  // "tethermoon" member before the final brace.
  out << "\n  ],\n  \"tethermoon\": {\n    \"samples\": {";
  // The first entry is preceded by a newline alone and each later one by a comma, so no trailing
  // comma is written.
  const char* separator = "\n";
  for (const auto& [name, values] : samples) {
    const Summary s = Summarise(name);
    out << separator << "      \"" << name << "\": {\"count\": " << s.count
        << ", \"median_ms\": " << Number(s.median * 1e3) << ", \"p99_ms\": " << Number(s.p99 * 1e3)
        << ", \"best_ms\": " << Number(s.best * 1e3) << "}";
    separator = ",\n";
  }
  out << "\n    },\n    \"figures\": {";
  separator = "\n";
  for (const auto& [name, value] : figures) {
    out << separator << "      \"" << name << "\": " << Number(value);
    separator = ",\n";
  }
  // Uses the separator left by the figures loop, so a comma is written only if a figure came
  // before it.
  if (std::isfinite(MenuProcessorUse())) out << separator << "      \"menu-cpu%\": " << Number(MenuProcessorUse());
  out << "\n    },\n    \"ratios\": {";
  separator = "\n";
  for (const Ratio& ratio : Ratios()) {
    out << separator << "      \"" << ratio.name << "\": " << Number(ratio.value);
    separator = ",\n";
  }
  out << "\n    }\n  }\n}\n";
}
