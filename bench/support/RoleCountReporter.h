#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The usual console table, and every run named "<kind>/<roles>" kept by kind and number of
// roles (its adjusted real time and its counters), for a table of ratios printed by a subclass's
// Finalize once all runs are in.
class RoleCountReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;

  protected:
    struct Figures {
        double time = 0.0;
        std::map<std::string, double> counters;
    };
    // The runs of one kind by number of roles; empty for a kind that did not run.
    const std::map<int, Figures>& runsOf(const std::string& kind) const;
    // The run of a kind with that many roles, or null.
    const Figures* find(const std::string& kind, int roles) const;
    // A counter of that run, or 0.
    double counter(const std::string& kind, int roles, const std::string& name) const;

  private:
    std::map<std::string, std::map<int, Figures>> runs_;
};

// A benchmark program's main with a reporter of its own: runs what the command line selects.
int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter);
