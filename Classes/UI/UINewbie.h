#pragma once

#include <string>

#include "Classes/UI/UIBase.h"
#include "engine/math/Color.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

namespace engine {
class Timeline;
struct FrameEventDef;
namespace ui {
class Text;
class TextField;
}  // namespace ui
}  // namespace engine

// The tutorial of a player without a name: an optional Facebook link, the name with its
// consent box, then 26 message steps with a guide character. Several steps press buttons of
// other panels through UI commands, so the player is led through a free summon, the role
// panel, the tools menu and the achievements into a first run, and after its results through
// the closing steps to an account dialog that offers a Facebook share.
class UINewbie : public UIBase {
  public:
    static constexpr int _STEP_COUNT = 26;
    static constexpr int _DEMO_ROLE_COUNT = 5;
    // Bytes a name keeps: the save holds 16 and a terminating zero.
    static constexpr int _NAME_MAX_BYTES = 16;

    // Autoreleased, or null when one of its layouts or widgets is missing.
    static UINewbie* create();
    bool init() override;
    void update(float fDelta) override;
    // 20 (int*: step index, shows step index + 1), 21 (int*: guide animation 1 to 3),
    // 22 (bool*: a link answer, true when the account has a cloud profile); others refused.
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;

    void TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void TouchEventFBLogin(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void TouchEventCRReward(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void OnFrameEvent(const engine::FrameEventDef& roEvent);

    // Shows the node of step iStep (1 to 26); other numbers are ignored.
    void ShowStep(int iStep);
    // The guide visible, playing animation iAnim (1 Stand, 2 Run, 3 Fly) in a loop.
    void ShowGuide(int iAnim);

    // The timeline of demonstration role n (1 to 5), or null.
    engine::Timeline* GetDemoTimeline(int n) const {
        return n >= 1 && n <= _DEMO_ROLE_COUNT ? _apoDemoTimeline[n - 1] : nullptr;
    }

    bool _bConsent = false;
    bool _bLinkResultPending = false;
    bool _bCloudProfileFound = false;

  private:
    UINewbie() = default;
    ~UINewbie() override = default;

    bool InitTeaching();
    bool InitSteps();
    void InitDemoRoles();
    void InitGuide();
    bool InitFBPrompt();
    bool InitAccount();
    void EnableOK(bool bEnable);
    void OnNameOK();
    void OnStepPressed(int iStep);
    void AfterLinkResult();
    void PlayTeaching(const char* szAnimation);
    void MoveGuide(float fX, float fY);
    void SetStepText(int iStep, int iTextRow);
    int StepOfButton(const engine::Node* poButton) const;
    static void SetRowText(engine::ui::Text* poText, int iTextRow, const engine::Color4B& roColor);

    engine::Node* _poTeachingRoot = nullptr;
    engine::Node* _poNameDialog = nullptr;
    engine::ui::TextField* _poNameField = nullptr;
    engine::ui::Widget* _poNameOK = nullptr;
    engine::ui::CheckBox* _poConsentBox = nullptr;
    engine::Node* _apoStep[_STEP_COUNT] = {};
    engine::ui::Widget* _apoStepButton[_STEP_COUNT] = {};
    engine::ui::Text* _apoStepText[_STEP_COUNT] = {};
    engine::Timeline* _poTeachingTimeline = nullptr;
    engine::Timeline* _apoDemoTimeline[_DEMO_ROLE_COUNT] = {};
    engine::Node* _poGuide = nullptr;
    engine::Timeline* _poGuideTimeline = nullptr;
    engine::Node* _poFBPrompt = nullptr;
    engine::ui::Widget* _poFBYes = nullptr;
    engine::ui::Widget* _poFBNo = nullptr;
    engine::Node* _poAccount = nullptr;
    engine::ui::Widget* _poAccountYes = nullptr;
    engine::ui::Widget* _poAccountClose = nullptr;
    engine::ui::CheckBox* _poAccountCheck = nullptr;
};
