/*
 * Answers questions about the language, web pages and the calendar by combining an optional host
 * backend with logic of its own. Locale names from the backend pass through languageFromLocale,
 * which lowercases them, cuts off the language part and looks it up. The locale and day-of-year
 * helpers are static and work without a backend.
 */
#include "engine/app/Device.h"

#include <cctype>
#include <ctime>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/WebClient.h"

namespace engine {

namespace {

std::string lowered(const std::string& text) {
    std::string result = text;
    // tolower is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

Device& Device::getInstance() {
    static Device instance;
    return instance;
}

void Device::setBackend(std::unique_ptr<DeviceBackend> backend) {
    backend_ = std::move(backend);
}

LanguageType Device::getCurrentLanguage() const {
    return backend_ ? languageFromLocale(backend_->getLocaleName()) : LanguageType::English;
}

bool Device::openUrl(const std::string& url) {
    // The address is checked before the backend is looked at, so a refused one is reported as
    // refused even when there is no opener.
    if (!WebClient::isWebAddress(url)) {
        logf("device: refused to open \"%s\": only http and https addresses", url.c_str());
        return false;
    }
    if (!backend_) {
        logf("device: would open %s (no system opener)", url.c_str());
        return false;
    }
    return backend_->openUrl(url);
}

int Device::getDayOfYear(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time that cannot be converted gives 0, the same answer as 1 January.
    if (!localtime_r(&time, &local))
        return 0;
    return local.tm_yday;
}

LanguageType Device::languageFromLocale(const std::string& locale) {
    std::string name = lowered(locale);
    // With no separator, end is npos and substr keeps the whole name, so "fr" stays "fr".
    std::size_t end = name.find_first_of("_-.@");
    std::string language = name.substr(0, end);
    if (language == "zh") {
        // The script or region follows the language: "zh_TW", "zh-Hant-HK"; an encoding
        // (".UTF-8") or modifier ("@...") ends them.
        std::string rest = name.substr(end == std::string::npos ? name.size() : end);
        // The text still begins with its separator, so the search starts at 1: "_tw.utf-8" is cut
        // to "_tw".
        rest = rest.substr(0, rest.find_first_of(".@", 1));
        bool traditional = false;
        std::size_t start = 0;
        // start always rests on a separator, and each part runs from the character after it to the
        // next one: "-hant-hk" gives "hant", then "hk". For a plain "zh" the text is empty, the
        // loop is skipped and the result is simplified.
        while (start < rest.size()) {
            std::size_t next = rest.find_first_of("_-", start + 1);
            std::string part = rest.substr(
                start + 1, next == std::string::npos ? std::string::npos : next - start - 1);
            if (part == "hant" || part == "tw" || part == "hk" || part == "mo")
                traditional = true;
            if (next == std::string::npos)
                break;
            start = next;
        }
        return traditional ? LanguageType::ChineseTraditional : LanguageType::ChineseSimplified;
    }
    static const std::pair<const char*, LanguageType> kLanguages[] = {
        {"en", LanguageType::English}, {"ja", LanguageType::Japanese},
        {"ko", LanguageType::Korean},  {"fr", LanguageType::French},
        {"de", LanguageType::German},  {"es", LanguageType::Spanish},
        {"it", LanguageType::Italian}, {"pt", LanguageType::Portuguese},
        {"ru", LanguageType::Russian},
    };
    for (const auto& entry : kLanguages) {
        if (language == entry.first)
            return entry.second;
    }
    return LanguageType::English;
}

}  // namespace engine
