#pragma once

#include <string>

#include "engine/app/Device.h"

// The desktop's device: the language from the locale variables (LC_ALL, LC_MESSAGES, LANG, in
// that order), and web pages opened with the system's opener, started directly (no shell), so
// an address is one argument whatever it holds. Headless, an address is only logged.
class DesktopDevice : public engine::DeviceBackend {
  public:
    // `opener`: the program given the address ("xdg-open"); empty: log only (headless).
    explicit DesktopDevice(std::string opener) : opener_(std::move(opener)) {}

    std::string getLocaleName() const override;
    bool openUrl(const std::string& url) override;

  private:
    std::string opener_;
};
