#pragma once

#include <vector>

#include "Classes/UI/UIBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Timeline;
namespace ui {
class Button;
class ImageView;
class ListView;
class Text;
}  // namespace ui
}  // namespace engine
struct RoleData;

// One entry of the role list, in list order. The widget pointers point into the list's items
// and are not owned; the figure and its timeline are null when the figure could not be built.
struct LISTVIEW_ROLE_DATA {
    int iRoleID;
    bool bOwn;
    bool bNew;
    engine::Node* poFigure;
    engine::Timeline* poTimeline;
    engine::Node* poChoose;
    engine::Node* poNew;
    engine::Node* poLock;
};

// The role panel: the roles of the four themes by tab, owned, new or locked, their texts and trap
// resistances, buying a locked role for diamonds, and picking the next leader.
class UIRole : public UIBase {
  public:
    static UIRole* create();

    // Commands 0 (show or hide, bool) and 19 (select a list position, int).
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;

    void Show(bool bShow);
    void RefreshRoleStyleUI(int iTab);
    void RefreshRoleStyleNewUI(int iTab);
    void RefreshRoleStyleNewUI();
    // Ignored when iPosition is not a position of the current list.
    void SelectedRole(int iPosition);
    void ShowInfo(int iPosition);
    void ShowResistanceInfo(const RoleData* poRole);
    // 0 stops the figure, 1 "Stand", 2 "Run", 3 "Fly" (looped).
    void SetAction(int iPosition, int iAction);
    void GetLastSelRole();
    void ResetRoleStyleImageViewZOrder();
    void AdjustRoleStyleImageViewZOrder(int iTab);

    void update(float fDelta) override;

    int GetTab() const { return _iTab; }
    int GetSelected() const { return _iSelected; }
    const std::vector<LISTVIEW_ROLE_DATA>& GetListData() const { return _vecListData; }
    bool IsBuyPending() const { return _bBuyPending; }

    // Diamonds a role costs.
    static const int _I_ROLE_PRICE = 30;
    // Tag of the first list item's button; the position is the tag minus this.
    static const int _I_ROLE_TAG = 120000;
    static const int _I_RESISTANCE_ICONS = 4;

  protected:
    UIRole() = default;
    ~UIRole() override;
    bool init() override;

  private:
    bool InitMsgUI();
    // Hides OK, Unlock, the price and the icons and clears the texts: nothing is selected.
    void ClearInfo();
    bool IsListPosition(int iPosition) const;
    void ScrollToSelected();
    void TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void TouchEventRole(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void TouchEventMsg(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void OnOkClick();
    void GrantBoughtRole();

    int _iTab = 0;
    int _iSelected = 0;
    std::vector<LISTVIEW_ROLE_DATA> _vecListData;
    int _iBuyRoleID = 0;
    bool _bBuyPending = false;
    bool _bMsgUIReady = false;

    engine::ui::Widget* _poItemTemplate = nullptr;  // retained
    engine::Node* _poRoot = nullptr;
    engine::Node* _apoTabImage[4] = {};
    engine::ui::Button* _apoTabButton[4] = {};
    engine::Node* _apoTabNew[4] = {};
    engine::ui::Button* _poClose = nullptr;
    engine::ui::ListView* _poListView = nullptr;
    engine::ui::Text* _poLeadName = nullptr;
    engine::ui::Text* _poLeadIntroduction = nullptr;
    engine::ui::Text* _poGetwayIntroduction = nullptr;
    engine::ui::Button* _poOK = nullptr;
    engine::ui::Button* _poUnlock = nullptr;
    engine::ui::Text* _poUnlockMoney = nullptr;
    engine::ui::ImageView* _apoResistance[_I_RESISTANCE_ICONS] = {};

    engine::Node* _poMsgRoot = nullptr;
    engine::Node* _poEnoughDiamonds = nullptr;
    engine::Node* _poNotEnoughDiamonds = nullptr;
    engine::ui::Button* _poBuyYes = nullptr;
    engine::ui::Button* _poBuyNo = nullptr;
    engine::ui::Button* _poNotEnoughNo = nullptr;
};
