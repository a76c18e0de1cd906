#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class LanguageType {
    English,
    ChineseTraditional,
    ChineseSimplified,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Italian,
    Portuguese,
    Russian,
};

// What the host tells about the device: its locale name and how it opens web pages.
class DeviceBackend {
  public:
    virtual ~DeviceBackend() = default;
    // A locale name as the system gives it ("zh_TW.UTF-8", "en-US", "fr"); empty if unknown.
    virtual std::string getLocaleName() const = 0;
    // Hands an address (already checked to be http or https) to the system; false on failure.
    virtual bool openUrl(const std::string& url) = 0;
    // The calendar time in seconds since 1970 (UTC), for what goes by the day.
    virtual std::int64_t getCurrentTime() const = 0;
};

// The device's language, URL opener and calendar time for the game. Without a backend the
// language is English, addresses are only logged and the time is 0 (1 January 1970).
class Device {
  public:
    static Device& getInstance();

    // The host installs its backend; null goes back to none.
    void setBackend(std::unique_ptr<DeviceBackend> backend);
    // The device language; English for anything not listed.
    LanguageType getCurrentLanguage() const;
    // Opens an http or https address with the system; anything else is refused (logged).
    bool openUrl(const std::string& url);
    // Seconds since 1970; games read the calendar only here, so a run can fix it.
    std::int64_t getCurrentTime() const { return backend_ ? backend_->getCurrentTime() : 0; }
    // The day of the year (0 to 365) of a time in the device's local time zone.
    static int getDayOfYear(std::int64_t seconds);

    // The language of a locale name: the part before "_", "-", "." or "@", with Chinese told
    // apart by region or script (Hant, TW, HK, MO: traditional). English when unknown.
    static LanguageType languageFromLocale(const std::string& locale);

  private:
    Device() = default;
    std::unique_ptr<DeviceBackend> backend_;
};

}  // namespace engine
