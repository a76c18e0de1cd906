#pragma once

#include <cstdio>

namespace engine {
class EventListenerCustom;
}

// Prints one line to standard output for every finished run, when its results come:
// "run N: floors F keys K rescued R". Counts the runs.
class RunReport {
  public:
    explicit RunReport(std::FILE* out = stdout);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    long finishedRuns() const { return runs_; }

  private:
    std::FILE* out_;
    long runs_ = 0;
    engine::EventListenerCustom* listener_ = nullptr;
};
