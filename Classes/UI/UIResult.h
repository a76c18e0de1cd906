#pragma once

#include "Classes/Platform/PlatformDelegates.h"
#include "Classes/UI/UIBase.h"
#include "engine/layout/TimelineDef.h"
#include "engine/ui/Widget.h"

namespace engine {
class Timeline;
namespace ui {
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

// Implemented by the main scene.
class UIResultDelegate {
  public:
    virtual void onLeaderBoardClick() = 0;
    virtual void onResultAnimationFinish() = 0;

  protected:
    virtual ~UIResultDelegate() = default;
};

// The results of a run over the theme's background: floors, keys and rescued partners, the
// new-record mark, again, home, ranking, the two shares, a one-time rating star, and after
// the opening an interstitial or an offer of a rewarded video for coins or a diamond.
class UIResult : public UIBase,
                 public PlatformVideoAdDelegate,
                 public PlatformAdDelegate,
                 public PlatformShareDelegate {
  public:
    enum State {
        State_Opening = 0,
        State_Again = 2,
        State_Home = 3,
        State_Ready = 4,
    };

    // Autoreleased, or null.
    static UIResult* create();
    ~UIResult() override;
    void update(float fDelta) override;
    bool init() override;
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;

    void onVideoAdCompleted() override;
    void onShareCompleted() override;
    void onAdClick() override;
    void onAdClose() override;

    // With true: fills the numbers, reports the score when the run's check copies agree, and
    // opens the panel.
    void Show(bool bShow);
    void ShowNewRecord(bool bNew);
    void SetLevels(int iLevels);
    void SetKeys(int iKeys);
    void SetRescued(int iRescued);
    void EnableAllButton(bool bEnable);

    void OpenInterstitialAd();
    void OpenVideoAdMsg();
    void ShowAdMsg();
    void ShowAdMsg2();
    void ResultLastFrame();
    void onFrameEvent(const engine::FrameEventDef& roEvent);
    void TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType);

    // 1234567 gives "1,234,567"; negative numbers keep their sign.
    static std::string FormatThousands(int iValue);
    // The background picture of a theme index (0 to 3).
    static const char* BackgroundOfTheme(int iThemeIndex);

    UIResultDelegate* _poDelegate = nullptr;
    int _iState = State_Opening;
    bool _bSharePending = false;
    bool _bRated = false;

    engine::Node* _poRoot = nullptr;
    engine::ui::ImageView* _poBackground = nullptr;
    engine::ui::Widget* _poAgain = nullptr;
    engine::ui::Widget* _poRanking = nullptr;
    engine::ui::Widget* _poHome = nullptr;
    engine::ui::Widget* _poFB = nullptr;
    engine::ui::Widget* _poTwitter = nullptr;
    engine::ui::Widget* _poFiveStar = nullptr;
    engine::ui::Text* _poKeys = nullptr;
    engine::ui::Text* _poFloors = nullptr;
    engine::ui::Text* _poRescued = nullptr;
    engine::Node* _poNew = nullptr;
    engine::ui::Widget* _poDim = nullptr;
    engine::Timeline* _poTimeline = nullptr;
    engine::Node* _poAdMsg = nullptr;
    engine::Node* _poAdMsg2 = nullptr;
    engine::ui::Widget* _poAdMsgYes = nullptr;
    engine::ui::Widget* _poAdMsgNo = nullptr;
    engine::ui::Widget* _poAdMsg2Yes = nullptr;
    engine::ui::Widget* _poAdMsg2No = nullptr;

  private:
    UIResult() = default;
    // The achievement bookkeeping after a rating, a video or a share.
    void RewardSteps();
    void ShowPendingNewRoles();
    void PlayClose();
};
