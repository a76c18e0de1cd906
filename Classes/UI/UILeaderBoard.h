#pragma once

#include <vector>

#include "Classes/Platform/LeaderBoardData.h"
#include "Classes/UI/UIBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Timeline;
namespace ui {
class Button;
class ImageView;
class ListView;
}  // namespace ui
}  // namespace engine

// The leaderboard panel: three boards from the ranking service (best floors, floors of all runs,
// partners rescued). A board is asked for the first time it is shown, its rows are collected as
// they arrive and drawn when the service reports the list finished; rows stay cached per board
// until the panel is closed.
class UILeaderBoard : public UIBase {
  public:
    static UILeaderBoard* create();

    // Commands 13 (show or hide, bool), 14 and 15 (a row, LeaderBoardData), 16 (list finished).
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;

    void Show(bool bShow);
    void RefreshUI();
    void ResetTypeUI();
    void RefreshTypeUI();
    void EnableAllButton(bool bEnable);
    void ClearReq();

    void update(float fDelta) override;

    int GetBoard() const { return _iBoard; }
    bool IsShown() const { return _bShown; }
    bool IsRequested(int iBoard) const { return _abRequested[iBoard]; }
    const std::vector<LeaderBoardData>& GetRows(int iBoard) const { return _avecRows[iBoard]; }
    engine::ui::ListView* GetListView() const { return _poListView; }
    engine::Node* GetConnecting() const { return _poConnecting; }
    engine::ui::Button* GetBoardButton(int iBoard) const { return _apoBoardButton[iBoard]; }

    static const int _I_BOARD_COUNT = 3;

  protected:
    UILeaderBoard() = default;
    ~UILeaderBoard() override;
    bool init() override;

  private:
    void TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void ShowConnecting();
    engine::ui::Widget* CreateRow(const LeaderBoardData& roRow);

    int _iBoard = 0;
    std::vector<LeaderBoardData> _avecRows[_I_BOARD_COUNT];
    bool _abRequested[_I_BOARD_COUNT] = {};
    // The board's request is answered by rows until its list-finished answer.
    bool _abLoading[_I_BOARD_COUNT] = {};
    bool _bRefreshPending = false;
    bool _bShown = false;

    engine::Node* _poRoot = nullptr;
    engine::Timeline* _poTimeline = nullptr;  // retained
    engine::ui::Button* _poClose = nullptr;
    engine::ui::Button* _apoBoardButton[_I_BOARD_COUNT] = {};
    engine::ui::ImageView* _poTitle = nullptr;
    engine::ui::ListView* _poListView = nullptr;
    engine::ui::Widget* _poRowTemplate = nullptr;  // retained
    engine::Node* _poConnecting = nullptr;
    engine::Timeline* _poConnectingTimeline = nullptr;  // retained
};
