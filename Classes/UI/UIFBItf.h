#pragma once

#include "Classes/UI/UIBase.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {
class Text;
}
}  // namespace engine

enum PDDataFromType : int {
    PDDataFrom_Local = 0,
    PDDataFrom_Cloud = 1,
};

// The local-or-cloud choice after a Facebook link: when the linked cloud record holds
// progress, both copies are shown side by side and the player picks one and confirms it; an
// empty cloud record keeps the local data at once. The choice opens only in the wait state, so
// an answer that arrives during a run waits for it to end.
class UIFBItf : public UIBase {
  public:
    // Autoreleased, hidden, or null when its layout is missing.
    static UIFBItf* create();
    bool init() override;
    void update(float fDelta) override;
    // Command 23 with a pointer to bool "has cloud data"; others are refused.
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;

    void SelectedDataFrom(PDDataFromType eType);
    void ActiveData(PDDataFromType eType);
    void ShowLocalAndCloudData();
    void TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType);

    PDDataFromType _eDataFrom = PDDataFrom_Cloud;
    bool _bShowChoicePending = false;
    bool _bKeepLocalPending = false;

  private:
    UIFBItf() = default;
    ~UIFBItf() override = default;
    engine::ui::Widget* FindWidget(const char* szName) const;
    void SetText(const char* szName, const char* szText) const;
    void SetNumber(const char* szName, int iValue) const;

    engine::Node* _poRoot = nullptr;
    engine::Node* _poLocalMS = nullptr;
    engine::Node* _poCloudMS = nullptr;
    engine::Node* _poBoxL = nullptr;
    engine::Node* _poBoxR = nullptr;
};
