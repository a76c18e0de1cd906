/*
 * Keeps settings in a sorted map that mirrors one JSON file. Every getter goes through find() and
 * every setter through ensureLoaded(), so the file is read on first use and not before. A change
 * updates the map and then save() writes the whole map out again. Types come from the file or the
 * setter, and each getter converts only between the types it names, giving the default otherwise.
 */
#include "engine/io/KeyValueStore.h"

#include <cmath>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"

namespace engine {

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

std::string KeyValueStore::getFilePath() const {
    return FileUtils::getInstance().getWritablePath() + "UserDefault.json";
}

// Only clears the memory; the file is read at the next access, from wherever getFilePath() points
// by then.
void KeyValueStore::reload() {
    values_.clear();
    loaded_ = false;
}

void KeyValueStore::ensureLoaded() {
    if (loaded_)
        return;
    // Set before the read, so a missing or unreadable file is tried once and not at every access.
    loaded_ = true;
    std::string text = FileUtils::getInstance().getStringFromFile(getFilePath());
    if (text.empty())
        return;
    rapidjson::Document document;
    // Iterative: a damaged file nested deeply cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        logf("store: %s is unreadable, starting with defaults", getFilePath().c_str());
        return;
    }
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        const auto& value = it->value;
        // Built with the length, so a key holding a zero character is not cut short.
        std::string key(it->name.GetString(), it->name.GetStringLength());
        if (value.IsBool()) {
            values_[key] = value.GetBool();
        } else if (value.IsInt()) {
            values_[key] = value.GetInt();
        } else if (value.IsNumber()) {
            values_[key] = value.GetDouble();
        } else if (value.IsString()) {
            values_[key] = std::string(value.GetString(), value.GetStringLength());
        }
    }
}

void KeyValueStore::save() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // The whole map is written each time, in key order, so equal settings give the same file.
    for (const auto& [key, value] : values_) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        if (const int* i = std::get_if<int>(&value)) {
            writer.Int(*i);
        } else if (const double* d = std::get_if<double>(&value)) {
            writer.Double(*d);
        } else if (const bool* b = std::get_if<bool>(&value)) {
            writer.Bool(*b);
        } else {
            const std::string& s = std::get<std::string>(value);
            writer.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
        }
    }
    writer.EndObject();
    writeFileAtomically(getFilePath(), buffer.GetString(), buffer.GetSize());
}

// The pointer leads into the map and lasts only until that entry is erased or the store reloaded;
// the getters copy the value at once.
const KeyValueStore::Value* KeyValueStore::find(const std::string& key) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* value = find(key);
    if (!value)
        return defaultValue;
    if (const int* i = std::get_if<int>(value))
        return *i;
    if (const double* d = std::get_if<double>(value)) {
        // A number from the file may lie beyond int; such a value is not an integer setting.
        if (*d > -2147483649.0 && *d < 2147483648.0)
            return static_cast<int>(*d);
        return defaultValue;
    }
    if (const bool* b = std::get_if<bool>(value))
        return *b ? 1 : 0;
    return defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* value = find(key);
    if (!value)
        return defaultValue;
    if (const double* d = std::get_if<double>(value))
        return static_cast<float>(*d);
    if (const int* i = std::get_if<int>(value))
        return static_cast<float>(*i);
    return defaultValue;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* value = find(key);
    if (!value)
        return defaultValue;
    if (const bool* b = std::get_if<bool>(value))
        return *b;
    // Any int but 0 counts as true. Doubles and strings are not converted: a stored 1.0 gives the
    // default.
    if (const int* i = std::get_if<int>(value))
        return *i != 0;
    return defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
    const Value* value = find(key);
    if (!value)
        return defaultValue;
    if (const std::string* s = std::get_if<std::string>(value))
        return *s;
    return defaultValue;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    ensureLoaded();
    values_[key] = value;
    save();
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    // JSON has no such numbers: writing one would leave a file that no longer reads.
    if (!std::isfinite(value)) {
        logf("store: %s is not a finite number, not stored", key.c_str());
        // Returns before the map is touched, so a value stored earlier under the key stays.
        return;
    }
    ensureLoaded();
    // Every float is exactly representable as a double, so getFloatForKey() gives back the same
    // float.
    values_[key] = static_cast<double>(value);
    save();
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    ensureLoaded();
    values_[key] = value;
    save();
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    values_[key] = value;
    save();
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    // Deleting an absent key changes nothing and so costs no write.
    if (values_.erase(key) > 0)
        save();
}

}  // namespace engine
