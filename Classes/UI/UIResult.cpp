/*
 * Fills the results panel after a run and turns its button presses into state changes, shares,
 * rewards and ads. Show starts the opening animation in State_Opening, and its last frame lets
 * ResultLastFrame hand out new roles, roll for ads and move to State_Ready, the one state in which
 * TouchEvent acts. Again and Home store their choice in _iState and play the closing, whose
 * ChangeState frame event switches the game before the last frame hides the panel. _iState and
 * _bRated thus steer both the animations and the callbacks. init must succeed before the rest is
 * used, which create takes care of.
 */
#include "Classes/UI/UIResult.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UILayoutHelper.h"
#include "engine/app/Device.h"
#include "engine/io/KeyValueStore.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

// The same key is read in init and written when the star is pressed, so the star stays away in
// later sessions.
const char* const _SZ_RATE_KEY = "Rate";
const char* const _SZ_STORE_URL = "https://play.google.com/store/apps/details?id=org.cryptrail.app";
const char* const _SZ_SHARE_TITLE = "Cryptrail \xE5\xA2\x93\xE7\xA9\xB4\xE4\xB9\x8B\xE8\xB7\xAF";
// The single %d takes a picture number from 1 to 5, chosen in TouchEvent.
const char* const _SZ_SHARE_PICTURE = "https://cryptrail.org/share/%d.png";
const int _TEXT_COIN_OFFER = 28;
const int _TEXT_DIAMOND_OFFER = 32;

// Indexed by theme index, so the order must follow the theme order. A new theme needs its own
// entry here, because a missing one would be a null pointer.
const char* const _aszBackground[THEME_COUNT] = {
    "Resource/UI/Result/Result-09.png",
    "Resource/UI/Result/Result-08.png",
    "Resource/UI/Result/Result-10.png",
    "Resource/UI/Result/Result-11.png",
};

// Indices handed to MyAudioDataMgr::Play, so they must stay in step with its sound data.
enum Sound {
    Sound_Close = 10,
    Sound_Ranking = 15,
};

}  // namespace

using UILayoutHelper::FindQuietly;
using UILayoutHelper::LoadLayoutAsChild;
using UILayoutHelper::SetVisible;

// init runs before autorelease, so a panel that fails can be deleted directly without the pool
// releasing it a second time.
UIResult* UIResult::create() {
    auto* poPanel = new UIResult();
    if (!poPanel->init()) {
        delete poPanel;
        return nullptr;
    }
    poPanel->autorelease();
    return poPanel;
}

// The delegate bases leave their registrations with the platform interface themselves.
UIResult::~UIResult() = default;

// Builds the text from the last digit to the first and puts a comma in front after each full group
// of three. The sign is taken off first so that it is not counted as a digit: -12345 becomes
// "12345", then "345", then "12,345", and returns as "-12,345". The buffer of 16 holds the longest
// int, 11 characters with its sign, and the terminating zero.
std::string UIResult::FormatThousands(int iValue) {
    char szDigits[16];
    std::snprintf(szDigits, sizeof(szDigits), "%d", iValue);
    std::string strDigits = szDigits;
    std::string strSign;
    if (!strDigits.empty() && strDigits[0] == '-') {
        strSign = "-";
        strDigits.erase(0, 1);
    }
    std::string strOut;
    int iCount = 0;
    for (auto it = strDigits.rbegin(); it != strDigits.rend(); ++it) {
        // The test on iCount > 0 keeps a comma from being placed behind the last digit, since 0 %
        // 3 is also 0.
        if (iCount > 0 && iCount % 3 == 0)
            strOut.insert(strOut.begin(), ',');
        strOut.insert(strOut.begin(), *it);
        ++iCount;
    }
    return strSign + strOut;
}

// An index outside the table falls back to the first background, so the result is never null.
const char* UIResult::BackgroundOfTheme(int iThemeIndex) {
    if (iThemeIndex < 0 || iThemeIndex >= THEME_COUNT)
        iThemeIndex = 0;
    return _aszBackground[iThemeIndex];
}

bool UIResult::init() {
    engine::SpriteFrameCache& roFrames = engine::SpriteFrameCache::getInstance();
    roFrames.addSpriteFramesWithFile("UI_GameOver_1.plist", "UI_GameOver_1.png");
    roFrames.addSpriteFramesWithFile("UI_GameOver_2.plist", "UI_GameOver_2.png");

    _poRoot = LoadLayoutAsChild(this, "GameOver_TW.csb", "UI_GameOver_TW");
    _poBackground = FindQuietly<engine::ui::ImageView>(_poRoot, "GameOver_Result_BM");
    _poAgain = FindQuietly<engine::ui::Widget>(_poRoot, "GameOver_Again");
    _poRanking = FindQuietly<engine::ui::Widget>(_poRoot, "GameOver_Ranking");
    _poHome = FindQuietly<engine::ui::Widget>(_poRoot, "GameOver_Home");
    _poFB = FindQuietly<engine::ui::Widget>(_poRoot, "GameOver_FB");
    _poTwitter = FindQuietly<engine::ui::Widget>(_poRoot, "GameOver_Titter");
    _poFiveStar = FindQuietly<engine::ui::Widget>(_poRoot, "FiveStar");
    _poKeys = FindQuietly<engine::ui::Text>(_poRoot, "GameOver_KeyNB");
    _poFloors = FindQuietly<engine::ui::Text>(_poRoot, "GameOver_Floors");
    _poRescued = FindQuietly<engine::ui::Text>(_poRoot, "GameOver_Rescued");
    _poNew = FindQuietly<engine::Node>(_poRoot, "GameOver_New");
    _poDim = FindQuietly<engine::ui::Widget>(_poRoot, "GameOver_Dim");
    // Only the root, Again and Home are required, because without those two buttons the player
    // could not leave the panel. The other widgets may be missing, and their uses check for null.
    if (!_poRoot || !_poAgain || !_poHome) {
        MyDebug::Log(LogType_UI, "UIResult::init misses its layout");
        return false;
    }

    _poTimeline = engine::LayoutReader::createTimeline("GameOver_TW.csb");
    if (_poTimeline) {
        // Both callbacks drive the state machine: the last frame ends an opening or closing, and
        // the frame event marks the moment within the closing when the game state changes.
        _poTimeline->setLastFrameCallFunc([this] { ResultLastFrame(); });
        _poTimeline->setFrameEventCallFunc(
            [this](const engine::FrameEventDef& roEvent) { onFrameEvent(roEvent); });
        runAction(_poTimeline);
    }

    MyTextDataMgr* poTexts = MyTextDataMgr::GetInstance();
    struct Offer {
        const char* szFile;
        const char* szRoot;
        const char* szText;
        int iText;
        // Addresses of the panel's own members, so that one loop can load both offers and store
        // their nodes.
        engine::Node** ppoRoot;
        engine::ui::Widget** ppoYes;
        engine::ui::Widget** ppoNo;
        const char* szYes;
        const char* szNo;
    };
    const Offer aOffers[] = {
        {"AdvertisingMS.csb", "UI_AdvertisingMS", "AdvertisingMS_MS", _TEXT_COIN_OFFER, &_poAdMsg,
         &_poAdMsgYes, &_poAdMsgNo, "AdvertisingMS_Y", "AdvertisingMS_N"},
        {"AdvertisingMS2.csb", "UI_AdvertisingMS2", "AdvertisingMS2_MS", _TEXT_DIAMOND_OFFER,
         &_poAdMsg2, &_poAdMsg2Yes, &_poAdMsg2No, "AdvertisingMS2_Y", "AdvertisingMS2_N"},
    };
    for (const Offer& roOffer : aOffers) {
        *roOffer.ppoRoot = LoadLayoutAsChild(this, roOffer.szFile, roOffer.szRoot);
        *roOffer.ppoYes = FindQuietly<engine::ui::Widget>(*roOffer.ppoRoot, roOffer.szYes);
        *roOffer.ppoNo = FindQuietly<engine::ui::Widget>(*roOffer.ppoRoot, roOffer.szNo);
        // Offers start hidden and appear only through ShowAdMsg or ShowAdMsg2.
        SetVisible(*roOffer.ppoRoot, false);
        if (auto* poText = FindQuietly<engine::ui::Text>(*roOffer.ppoRoot, roOffer.szText)) {
            poText->setFontName("DFFN_Y8.TTC");
            poText->setFontSize(24);
            poText->setString(poTexts->GetData(roOffer.iText)->strText);
        }
    }
    for (engine::ui::Widget* poWidget :
         {_poAgain, _poRanking, _poHome, _poFB, _poTwitter, _poFiveStar, _poAdMsgYes, _poAdMsgNo,
          _poAdMsg2Yes, _poAdMsg2No}) {
        if (poWidget) {
            poWidget->addTouchEventListener(
                [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
                    TouchEvent(poSender, eType);
                });
        }
    }

    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // With ads switched off the panel counts as rated, which hides the star and selects the
    // animations without it. Otherwise the stored answer decides, and a missing key means not
    // rated.
    _bRated = poPlayer->_bAdOn
                  ? engine::KeyValueStore::getInstance().getBoolForKey(_SZ_RATE_KEY, false)
                  : true;
    scheduleUpdate();
    return true;
}

bool UIResult::RunUI(UIRunType eType, void*, void*) {
    // The share is only noted here and credited in the next update, so the caller does not run
    // into the achievement and role steps.
    if (eType == UIRun_ShareResult) {
        _bSharePending = true;
        return true;
    }
    return RefuseCommand(eType);
}

void UIResult::update(float) {
    if (_bSharePending) {
        // Cleared before the call, so one request is credited once, and a request that arrives
        // during onShareCompleted is kept for the next update.
        _bSharePending = false;
        onShareCompleted();
    }
}

void UIResult::ShowNewRecord(bool bNew) {
    SetVisible(_poNew, bNew);
}

void UIResult::SetLevels(int iLevels) {
    if (_poFloors)
        _poFloors->setString(FormatThousands(iLevels));
}

void UIResult::SetKeys(int iKeys) {
    if (_poKeys)
        _poKeys->setString(FormatThousands(iKeys));
}

void UIResult::SetRescued(int iRescued) {
    if (_poRescued)
        _poRescued->setString(FormatThousands(iRescued));
}

// The star and the offer buttons are not in this list. They are held back by the state check in
// TouchEvent instead.
void UIResult::EnableAllButton(bool bEnable) {
    for (engine::ui::Widget* poWidget : {_poAgain, _poRanking, _poHome, _poFB, _poTwitter}) {
        if (poWidget)
            poWidget->setTouchEnabled(bEnable);
    }
}

void UIResult::Show(bool bShow) {
    // Hiding leaves _iState and the numbers as they are; the next Show(true) sets them again.
    if (!bShow) {
        setVisible(false);
        return;
    }
    // An offer left open from the last results must not pay a second time.
    SetVisible(_poAdMsg, false);
    SetVisible(_poAdMsg2, false);

    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    if (_poBackground)
        _poBackground->loadTexture(BackgroundOfTheme(ThemeIndex(poPlayer->_eThemeType)));
    SetLevels(poPlayer->_iNowLevel);
    SetKeys(poPlayer->_usKeys);
    SetRescued(poPlayer->_usRescued);
    // The score is reported only when the run's check passes. A failed check affects the report
    // alone, and the panel still opens with the plain numbers.
    if (poPlayer->IsRunDataIntact()) {
        MyChartsMgr::GetInstance()->UpdateScore(poPlayer->GetCheckedNowLevel(),
                                                poPlayer->_iNowLevel, poPlayer->_usRescued,
                                                poPlayer->_iLastSelRoleID);
    } else {
        MyDebug::Log(LogType_UI, "UIResult: the run's numbers fail their check, not reported");
    }
    setVisible(true);
    SetVisible(_poFiveStar, !_bRated);
    // Each animation exists with and without the star, and the choice must match the star's
    // visibility set just above.
    if (_poTimeline)
        _poTimeline->play(_bRated ? "Open" : "StarOpen", false);
    // The buttons stay off until ResultLastFrame turns them on, while the dim layer takes touches
    // until PlayClose releases it.
    EnableAllButton(false);
    if (_poDim)
        _poDim->setTouchEnabled(true);
    _iState = State_Opening;
}

void UIResult::ResultLastFrame() {
    // The last frame of a closing arrives with State_Again or State_Home, both within this range,
    // and then the panel only has to disappear.
    if (_iState >= 1 && _iState <= 3) {
        setVisible(false);
        return;
    }
    // The looping StarWait can bring this callback back in State_Ready. Returning here keeps the
    // roles and the ad rolls to one pass per opening.
    if (_iState != State_Opening)
        return;
    if (!_bRated && _poTimeline)
        _poTimeline->play("StarWait", true);
    if (_poDelegate)
        _poDelegate->onResultAnimationFinish();
    ShowPendingNewRoles();
    EnableAllButton(true);
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // The interstitial and the video offer roll separately, so one opening can bring both, either
    // or none.
    if (poPlayer->_bAdOn && MyPlatformInterface::GetInstance()->IsNetworkLink()) {
        OpenInterstitialAd();
        OpenVideoAdMsg();
    }
    _iState = State_Ready;
}

void UIResult::OpenInterstitialAd() {
    // lrand48() % 10 gives 0 to 9, and 0, 1 and 2 pass, so about 3 openings in 10 go on. _bNoAd
    // blocks the interstitial but not the video offer.
    if (lrand48() % 10 > 2 || MyPlayerDataMgr::GetInstance()->_bNoAd)
        return;
    MyPlatformInterface* poPlatform = MyPlatformInterface::GetInstance();
    poPlatform->SetAdDelegate(this);
    poPlatform->ShowAd();
}

void UIResult::OpenVideoAdMsg() {
    if (lrand48() % 10 > 2 || MyPlayerDataMgr::GetInstance()->_bNewPlayer)
        return;
    // Of the values 0 to 99, 15 to 99 choose the coin offer and 0 to 14 the diamond offer. After
    // the first roll of 3 in 10, that is about 25.5 percent coins and 4.5 percent diamond.
    if (lrand48() % 100 > 14) {
        ShowAdMsg();
    } else {
        ShowAdMsg2();
    }
}

void UIResult::ShowAdMsg() {
    SetVisible(_poAdMsg, true);
}

void UIResult::ShowAdMsg2() {
    SetVisible(_poAdMsg2, true);
}

void UIResult::onFrameEvent(const engine::FrameEventDef& roEvent) {
    if (roEvent.name != "ChangeState")
        return;
    MyGameStateMgr* poState = MyGameStateMgr::GetInstance();
    // Again passes through the waiting state before it starts the next run, in the same call,
    // while Home stops at waiting. In other states the event changes nothing.
    if (_iState == State_Again) {
        poState->ChangGameState(GameState_Wait);
        poState->ChangGameState(GameState_Start);
    } else if (_iState == State_Home) {
        poState->ChangGameState(GameState_Wait);
    }
}

void UIResult::PlayClose() {
    // The next run starts before the closing ends: its touches must reach the steering.
    if (_poDim)
        _poDim->setTouchEnabled(false);
    // _bRated is read anew here: a player who pressed the star since the opening gets "Close",
    // which fits the star now being hidden.
    if (_poTimeline)
        _poTimeline->play(_bRated ? "Close" : "StarClose", false);
    MyAudioDataMgr::GetInstance()->Play(Sound_Close, false);
}

void UIResult::TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    // Leaving State_Ready also locks the panel, so a second press on Again or Home during the
    // closing has no effect.
    if (eType != engine::ui::TouchEventType::Ended || _iState != State_Ready)
        return;
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    MyPlatformInterface* poPlatform = MyPlatformInterface::GetInstance();
    if (poSender == _poAgain) {
        // Set before PlayClose, because the frame event and the last frame of the closing read it
        // to know what was chosen.
        _iState = State_Again;
        PlayClose();
    } else if (poSender == _poHome) {
        _iState = State_Home;
        PlayClose();
    } else if (poSender == _poRanking) {
        if (_poDelegate)
            _poDelegate->onLeaderBoardClick();
        // The ranking panel may not exist yet, in which case the press is only logged, though the
        // sound still plays.
        if (MyUIMgr::GetInstance()->GetUI(UIIndex_LeaderBoard)) {
            bool bShow = true;
            MyUIMgr::GetInstance()->RunUI(UIIndex_LeaderBoard, UIRun_ShowLeaderBoard, &bShow);
        } else {
            MyDebug::Log(LogType_UI, "UIResult: the ranking panel is not available yet");
        }
        MyAudioDataMgr::GetInstance()->Play(Sound_Ranking, false);
    } else if (poSender == _poFB) {
        char szText[260];
        std::snprintf(szText, sizeof(szText), "%s%d%s", "I achieved ", poPlayer->_iNowLevel,
                      " floors in Cryptrail! How many floors have you completed?\nCome "
                      "challenge with me!");
        char szPicture[128];
        // lrand48() is never negative, so % 5 gives 0 to 4 and the added 1 makes it 1 to 5.
        std::snprintf(szPicture, sizeof(szPicture), _SZ_SHARE_PICTURE,
                      static_cast<int>(lrand48() % 5) + 1);
        // Records this panel as the origin of the share. This branch credits nothing itself; the
        // credit comes through UIRun_ShareResult and update.
        MyUIMgr::GetInstance()->_iShareUIIndex = UIIndex_Result;
        MyFBMgr::GetInstance()->FBShare(_SZ_STORE_URL, _SZ_SHARE_TITLE, szText, szPicture);
    } else if (poSender == _poTwitter) {
        // The Twitter share is counted at the press, without passing through _bSharePending.
        onShareCompleted();
        poPlatform->ShareToTwitter(poPlayer->_iNowLevel);
    } else if (poSender == _poFiveStar) {
        // Flag and stored key are both set before the store opens, so the star stays hidden in
        // this session and in later ones.
        _bRated = true;
        engine::KeyValueStore::getInstance().setBoolForKey(_SZ_RATE_KEY, true);
        MyRoleAchDataMgr::GetInstance()->UpdateAchievement(AchType_Rate, 1);
        RewardSteps();
        SetVisible(_poFiveStar, false);
        engine::Device::getInstance().openUrl(_SZ_STORE_URL);
    } else if (poSender == _poAdMsgYes || poSender == _poAdMsg2Yes) {
        const bool bCoins = poSender == _poAdMsgYes;
        // The offer closes before the reward is added, so the same offer cannot be accepted twice.
        SetVisible(bCoins ? _poAdMsg : _poAdMsg2, false);
        poPlatform->SetVideoAdDelegate(this);
        poPlatform->ShowVideoAd();
        if (bCoins) {
            poPlayer->AddCoin(MySetUp::_VIDEO_AD_EARN_COIN);
        } else {
            poPlayer->AddDiamond(1);
        }
        // Saves the coins or the diamond. RewardSteps below saves the achievement data, which is
        // kept by another manager.
        poPlayer->SaveData();
        MyRoleAchDataMgr::GetInstance()->UpdateAchievement(AchType_VideoAd, 1);
        RewardSteps();
    } else if (poSender == _poAdMsgNo) {
        SetVisible(_poAdMsg, false);
    } else if (poSender == _poAdMsg2No) {
        SetVisible(_poAdMsg2, false);
    }
}

// Call this after UpdateAchievement, so that the new progress is part of what is saved and
// uploaded and can already yield a new role.
void UIResult::RewardSteps() {
    MyRoleAchDataMgr::GetInstance()->SaveData();
    MyChartsMgr::GetInstance()->UploadLocalData();
    ShowPendingNewRoles();
}

void UIResult::ShowPendingNewRoles() {
    // A local list passed by address, so the pointer is valid only during the RunUI call.
    std::vector<ShowNewRoleData> vecNewRole;
    if (MyRoleAchDataMgr::GetInstance()->GetNewOwnRole(vecNewRole))
        MyUIMgr::GetInstance()->RunUI(UIIndex_NewRole, UIRun_ShowNewRole, &vecNewRole);
}

// Reached from update for a reported share and directly from the Twitter button. Each call adds
// one to the share achievement.
void UIResult::onShareCompleted() {
    MyRoleAchDataMgr::GetInstance()->UpdateAchievement(AchType_Share, 1);
    MyRoleAchDataMgr::GetInstance()->SaveData();
    MyChartsMgr::GetInstance()->UploadLocalData();
    ShowPendingNewRoles();
}

void UIResult::onVideoAdCompleted() {}
void UIResult::onAdClick() {}
void UIResult::onAdClose() {}
