#pragma once

#include <cstdio>
#include <functional>
#include <string>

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
    // Floors of all finished runs together, and of the deepest one.
    long totalFloors() const { return floors_; }
    int bestFloors() const { return best_; }
    // Hears every line as it is printed (without its line end), for replays.
    void setLineListener(std::function<void(const std::string&)> listener) {
        lineListener_ = std::move(listener);
    }

  private:
    std::FILE* out_;
    long runs_ = 0;
    long floors_ = 0;
    int best_ = 0;
    engine::EventListenerCustom* listener_ = nullptr;
    std::function<void(const std::string&)> lineListener_;
};
