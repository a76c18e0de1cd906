/*
 * Prints results as usual while filing them in a two-level map, from kind to number of roles,
 * which the lookups then read without ever adding entries.
 */
#include "bench/support/RoleCountReporter.h"

#include <cstdlib>

void RoleCountReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        std::string name = run.benchmark_name();
        std::size_t slash = name.find('/');
        // Names without a slash are printed but not kept.
        if (slash == std::string::npos)
            continue;
        // For "Plain/8/real_time" the kind is "Plain" and roles is 8, as atoi stops at the next
        // slash.
        int roles = std::atoi(name.c_str() + slash + 1);
        // Creates the entry on first sight; a later run with the same kind and roles overwrites
        // its time and like-named counters.
        Figures& figures = runs_[name.substr(0, slash)][roles];
        figures.time = run.GetAdjustedRealTime();
        for (const auto& [counterName, value] : run.counters)
            figures.counters[counterName] = value;
    }
}

const std::map<int, RoleCountReporter::Figures>& RoleCountReporter::runsOf(
    const std::string& kind) const {
    // Static, so that the returned reference outlives the call.
    static const std::map<int, Figures> none;
    auto it = runs_.find(kind);
    return it == runs_.end() ? none : it->second;
}

const RoleCountReporter::Figures* RoleCountReporter::find(const std::string& kind,
                                                          int roles) const {
    const std::map<int, Figures>& byRoles = runsOf(kind);
    auto it = byRoles.find(roles);
    return it == byRoles.end() ? nullptr : &it->second;
}

double RoleCountReporter::counter(const std::string& kind, int roles,
                                  const std::string& name) const {
    const Figures* figures = find(kind, roles);
    if (!figures)
        return 0.0;
    auto it = figures->counters.find(name);
    return it == figures->counters.end() ? 0.0 : it->second;
}

int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
