// Sprite sheets on any text, cut from a real picture: a sheet adds all its frames or none, and
// what it added can be found and removed.
#include <string>

#include "engine/sprite/SpriteFrameCache.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    static bool s_bPicture = fuzz::CopyRealResource("UI/UI_Wait.png");
    fuzz::Check(s_bPicture, "the sheet's picture is there");
    fuzz::WriteResource("Fuzz.plist", std::string(reinterpret_cast<const char*>(pucData), uSize));
    engine::SpriteFrameCache& roCache = engine::SpriteFrameCache::getInstance();
    roCache.removeAllSpriteFrames();
    bool bAdded = roCache.addSpriteFramesWithFile("Fuzz.plist", "UI/UI_Wait.png");
    fuzz::Check(bAdded == roCache.isSheetLoaded("Fuzz.plist"), "a sheet is loaded when added");
    fuzz::Check(bAdded || roCache.getSpriteFrameCount() == 0, "a refused sheet adds nothing");
    // A second load of the same sheet replaces its frames.
    std::size_t uCount = roCache.getSpriteFrameCount();
    if (bAdded) {
        fuzz::Check(roCache.addSpriteFramesWithFile("Fuzz.plist", "UI/UI_Wait.png"), "again");
        fuzz::Check(roCache.getSpriteFrameCount() == uCount, "a reload keeps the count");
    }
    roCache.removeSpriteFramesFromFile("Fuzz.plist");
    fuzz::Check(roCache.getSpriteFrameCount() == 0, "removing the sheet removes its frames");
    fuzz::EndInput();
    return 0;
}
