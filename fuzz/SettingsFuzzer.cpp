// The settings store on any "UserDefault.json": every getter gives a value, the game's volumes
// stay in range, and a value set afterwards reads back at the next start.
#include <cmath>
#include <fstream>
#include <string>

#include "Classes/Data/MyAudioDataMgr.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/KeyValueStore.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    engine::KeyValueStore& roStore = engine::KeyValueStore::getInstance();
    // The temporary stream closes at the end of this statement, so the whole input is in the file
    // before reload reads it.
    std::ofstream(roStore.getFilePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pucData), static_cast<std::streamsize>(uSize));
    roStore.reload();
    // The empty key and "x" join the game's own keys, and each is read as all four types whatever
    // type the file gives it.
    for (const char* szKey : {"MusicVolume", "EffectVolume", "Rate", "", "x"}) {
        roStore.getIntegerForKey(szKey, 3);
        float fValue = roStore.getFloatForKey(szKey, 0.5f);
        // Infinity passes; only NaN fails.
        fuzz::Check(std::isfinite(fValue) || std::isinf(fValue), "a float is a number");
        roStore.getBoolForKey(szKey, true);
        roStore.getStringForKey(szKey, "default");
    }
    engine::AudioEngine::getInstance().setBackend(nullptr);
    // Created after the reload and released below, so that the volumes checked come from this
    // input and not from an earlier instance.
    MyAudioDataMgr* poAudio = MyAudioDataMgr::GetInstance();
    for (float fVolume : {poAudio->GetMusicVolume(), poAudio->GetEffectVolume()})
        fuzz::Check(fVolume >= 0.0f && fVolume <= 1.0f, "volumes are clamped on read");
    MyAudioDataMgr::Release();

    roStore.setIntegerForKey("FuzzCheck", 12345);
    // Reloading makes the check read the value back from the file instead of from memory.
    roStore.reload();
    fuzz::Check(roStore.getIntegerForKey("FuzzCheck") == 12345, "a set value reads back");
    roStore.reload();
    fuzz::EndInput();
    return 0;
}
