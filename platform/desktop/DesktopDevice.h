#pragma once

#include <string>

#include "engine/app/Device.h"

// The desktop's device: the language from the locale variables (LC_ALL, LC_MESSAGES, LANG, in
// that order), web pages opened with the system's opener, started directly (no shell), so an
// address is one argument whatever it holds (headless, an address is only logged), and the
// calendar time: the system's in a window, where a person plays by the day, and a fixed time
// headless (or whenever one is given), so headless runs repeat.
class DesktopDevice : public engine::DeviceBackend {
  public:
    // `opener`: the program given the address ("xdg-open"); empty: log only (headless).
    explicit DesktopDevice(std::string opener) : opener_(std::move(opener)) {}

    // A fixed calendar time in seconds since 1970; without one the system clock is read.
    void setFixedTime(std::int64_t seconds) {
        fixedTime_ = seconds;
        hasFixedTime_ = true;
    }

    std::string getLocaleName() const override;
    bool openUrl(const std::string& url) override;
    std::int64_t getCurrentTime() const override;

  private:
    std::string opener_;
    bool hasFixedTime_ = false;
    std::int64_t fixedTime_ = 0;
};
