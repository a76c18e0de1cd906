#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

// Small settings kept in "UserDefault.json" in the writable directory. Every change is written
// at once, crash-safely, so nothing set is ever lost.
class KeyValueStore {
  public:
    static KeyValueStore& getInstance();

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Forgets the loaded values so the next access reads the file again (a new writable
    // directory, tests).
    void reload();
    std::string getFilePath() const;

  private:
    using Value = std::variant<int, double, bool, std::string>;
    KeyValueStore() = default;
    void ensureLoaded();
    void save();
    const Value* find(const std::string& key);

    std::map<std::string, Value> values_;
    bool loaded_ = false;
};

}  // namespace engine
