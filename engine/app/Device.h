#pragma once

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
};

// The device's language and URL opener for the game. Without a backend the language is
// English and addresses are only logged.
class Device {
  public:
    static Device& getInstance();

    // The host installs its backend; null goes back to none.
    void setBackend(std::unique_ptr<DeviceBackend> backend);
    // The device language; English for anything not listed.
    LanguageType getCurrentLanguage() const;
    // Opens an http or https address with the system; anything else is refused (logged).
    bool openUrl(const std::string& url);

    // The language of a locale name: the part before "_", "-", "." or "@", with Chinese told
    // apart by region or script (Hant, TW, HK, MO: traditional). English when unknown.
    static LanguageType languageFromLocale(const std::string& locale);

  private:
    Device() = default;
    std::unique_ptr<DeviceBackend> backend_;
};

}  // namespace engine
