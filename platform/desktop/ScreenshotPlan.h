#pragma once

#include <string>

// Which frames of a run are saved as pictures, and under which names. A file name holding
// "%d" gets the frame number (counted from 1) in its place; with an interval N every Nth
// frame is saved, otherwise only the last one. Any other "%" in the name is kept as it is.
class ScreenshotPlan {
  public:
    ScreenshotPlan() = default;
    ScreenshotPlan(std::string pattern, long every) : pattern_(std::move(pattern)), every_(every) {}

    bool isEmpty() const { return pattern_.empty(); }
    bool isNumbered() const { return pattern_.find("%d") != std::string::npos; }
    // Whether frame `frame` (from 1) is saved; `isLast` says no frame follows it.
    bool isDue(long frame, bool isLast) const;
    std::string fileFor(long frame) const;

  private:
    std::string pattern_;
    long every_ = 0;
};
