#pragma once

#include <benchmark/benchmark.h>

#include <string>

// The figures of one run: every measured sample pooled by name across repetitions,
// single values (the title screen's processor use), and the ratios the goals are set
// in. The two reporters print them after Google Benchmark's own output: the console
// one as a table and as `ratio NAME VALUE` / `figure NAME VALUE` lines, the file one as
// a "tethermoon" member of the JSON.

// One sample of `name`, in seconds.
void AddSample(const std::string& name, double seconds);
// A single value of `name` (its unit is part of the name).
void SetFigure(const std::string& name, double value);

class SummaryConsoleReporter : public benchmark::ConsoleReporter {
 public:
  using benchmark::ConsoleReporter::ConsoleReporter;
  void Finalize() override;
};

class SummaryJsonReporter : public benchmark::JSONReporter {
 public:
  void Finalize() override;
};
