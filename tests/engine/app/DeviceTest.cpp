/*
 * Checks how Device turns locale names into languages and how it passes questions and links on to
 * a backend. The language test is a plain table. The other test asks Device before and after a
 * recording backend is installed, and removes it at the end because Device is a shared instance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Device.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Device;
using engine::LanguageType;

TEST(Device, LocaleNamesGiveTheirLanguageAndAnythingUnknownIsEnglish) {
    struct Case {
        const char* szLocale;
        LanguageType eLanguage;
    } aoCases[] = {
        {"en_US.UTF-8", LanguageType::English},
        {"zh_TW.UTF-8", LanguageType::ChineseTraditional},
        {"zh-Hant-HK", LanguageType::ChineseTraditional},
        {"zh_CN.UTF-8", LanguageType::ChineseSimplified},
        {"zh-Hans", LanguageType::ChineseSimplified},
        {"zh_CN.UTF-8@mo", LanguageType::ChineseSimplified},
        {"ja_JP", LanguageType::Japanese},
        {"FR", LanguageType::French},
        {"de", LanguageType::German},
        {"C", LanguageType::English},
        {"POSIX", LanguageType::English},
        {"", LanguageType::English},
        {"tlh_KLINGON", LanguageType::English},
    };
    for (const Case& roCase : aoCases) {
        EXPECT_EQ(Device::languageFromLocale(roCase.szLocale), roCase.eLanguage) << roCase.szLocale;
    }
}

class RecordingDevice : public engine::DeviceBackend {
  public:
    // Device takes ownership of the backend, so the list lives in the test, where it can be read
    // directly.
    explicit RecordingDevice(std::vector<std::string>* opened) : opened_(opened) {}
    std::string getLocaleName() const override { return "zh_TW"; }
    bool openUrl(const std::string& url) override {
        opened_->push_back(url);
        return true;
    }
    // Forty days in seconds, 3456000, which cannot be mistaken for the 0 that Device gives without
    // a backend.
    std::int64_t getCurrentTime() const override { return 86400 * 40; }

  private:
    std::vector<std::string>* opened_;
};

TEST(Device, OnlyWebAddressesReachTheSystemOpener) {
    LogCapture log;
    std::vector<std::string> opened;
    Device& device = Device::getInstance();
    EXPECT_EQ(device.getCurrentLanguage(), LanguageType::English);
    EXPECT_EQ(device.getCurrentTime(), 0);
    // Without a backend the link is only logged, and the result is false.
    EXPECT_FALSE(device.openUrl("https://example.org"));
    EXPECT_TRUE(log.contains("device: would open https://example.org"));

    device.setBackend(std::make_unique<RecordingDevice>(&opened));
    EXPECT_EQ(device.getCurrentLanguage(), LanguageType::ChineseTraditional);
    EXPECT_EQ(device.getCurrentTime(), 86400 * 40);
    EXPECT_TRUE(device.openUrl("https://www.facebook.com/cryptrail"));
    // The backend accepts whatever it is given, so a false result shows that Device refused the
    // address before passing it on.
    EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(device.openUrl("--help"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.facebook.com/cryptrail"});
    // The backend points at the local list, so it is removed while that list still exists.
    device.setBackend(nullptr);
}

}  // namespace
