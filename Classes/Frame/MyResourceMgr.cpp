/*
 * Loads a fixed list of sprite sheets into the sprite frame cache, one per scheduler tick, so that
 * the work is spread over time. The constructor fills the lists and schedules Preload, so the
 * first GetInstance call is what starts the loading. Preload moves _uiNext through the list and
 * removes its own schedule at the end.
 */
#include "Classes/Frame/MyResourceMgr.h"

#include "Classes/Frame/MyDebug.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/sprite/SpriteFrameCache.h"

MyResourceMgr* MyResourceMgr::_poInstance = nullptr;

MyResourceMgr* MyResourceMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyResourceMgr();
    return _poInstance;
}

void MyResourceMgr::Release() {
    if (!_poInstance)
        return;
    // The static pointer is cleared before the reference is dropped, so code running during
    // destruction cannot reach the dying instance through it.
    MyResourceMgr* poInstance = _poInstance;
    _poInstance = nullptr;
    poInstance->release();
}

MyResourceMgr::MyResourceMgr() {
    // The two lists are matched by index: sheet i is loaded with texture i, so they must keep the
    // same length and order.
    _oSheets = {"UI_Wait.plist",        "UI_Game.plist",          "UI_GetRole.plist",
                "UI_AchieveShop.plist", "UI_ReplaceLead_1.plist", "UI_Summon_3.plist"};
    _oTextures = {"UI_Wait.png",        "UI_Game.png",          "UI_GetRole.png",
                  "UI_AchieveShop.png", "UI_ReplaceLead_1.png", "UI_Summon_3.png"};
    if (!_oSheets.empty()) {
        engine::Director::getInstance().getScheduler().schedule(
            "Preload", this, 0.016f, engine::Scheduler::kRepeatForever, 0.0f, false,
            [this](float fTick) { Preload(fTick); });
    }
}

MyResourceMgr::~MyResourceMgr() {
    // The scheduled lambda captures a bare this, so the callback has to go before the object does.
    if (engine::Director::hasInstance()) {
        engine::Director::getInstance().getScheduler().unscheduleAllForTarget(this);
    }
}

void MyResourceMgr::Preload(float) {
    if (_uiNext < _oSheets.size()) {
        // A sheet that is missing is logged by the cache; the next one still loads.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(_oSheets[_uiNext],
                                                                        _oTextures[_uiNext]);
        MyDebug::Log(LogType_Manager, "preload %d", static_cast<int>(_uiNext));
        ++_uiNext;
    }
    // Tested after the increment, so the tick that loads the sixth sheet and raises _uiNext from 5
    // to 6 also ends the schedule.
    if (_uiNext >= _oSheets.size()) {
        engine::Director::getInstance().getScheduler().unscheduleAllForTarget(this);
    }
}
