/*
 * Runs the leaderboard panel as a small state machine around the selected board, _iBoard. Show
 * asks the ranking service for a board that has no rows cached yet and puts up the connecting
 * animation; RunUI then collects the answer row by row and, at the list-finished command, sets
 * _bRefreshPending. The next update sees that flag, unlocks the board buttons and lets RefreshUI
 * build the list from the cached rows. Closing drops rows and flags, so the next opening asks
 * again.
 */
#include "Classes/UI/UILeaderBoard.h"

#include <cstdio>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/UI/UILayoutHelper.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

const char* const _SZ_OWNER = "UILeaderBoard";

// What sets one board apart. The number sent to the service is not the array index: index 0 asks
// for board 1.
struct Board {
    int iNumber;  // sent to the ranking service
    const char* szAnimation;
    const char* szButton;
    const char* szPicture;
    const char* szSelectedPicture;
    const char* szTitle;
};

// The position in this table is also the value of _iBoard and the index into the buttons, flags
// and cached rows, so an entry can't be moved without moving its data everywhere. The first two
// boards share a title picture.
const Board _A_BOARDS[UILeaderBoard::_I_BOARD_COUNT] = {
    {1, "BestFloors", "BestFloors_Button", "Resource/UI/Role/Rankingc-09.png",
     "Resource/UI/Role/Rankingc-09a.png", "Resource/UI/Role/Rankingc-01.png"},
    {2, "CumulatedFloors", "CumulatedFloors_Button", "Resource/UI/Role/Rankingc-10.png",
     "Resource/UI/Role/Rankingc-10a.png", "Resource/UI/Role/Rankingc-01.png"},
    {3, "PartnersRescued", "PartnersRescued_Button", "Resource/UI/Role/Rankingc-11.png",
     "Resource/UI/Role/Rankingc-11a.png", "Resource/UI/Role/Rankingc-00.png"},
};

// Indexed by place minus one: place 3 takes the last entry.
const char* const _SZ_MEDALS[3] = {"Resource/UI/Role/Ranking-06.png",
                                   "Resource/UI/Role/Ranking-07.png",
                                   "Resource/UI/Role/Ranking-08.png"};
const engine::Color4B _O_TEXT_COLOR{89, 66, 27, 255};
const engine::Color4B _O_RECORD_COLOR{192, 132, 32, 255};
const int _I_SOUND_BUTTON = 6;

}  // namespace

// Until autorelease is called nothing else owns the panel, so a failed init has to delete it here.
// The caller gets an autoreleased panel or null.
UILeaderBoard* UILeaderBoard::create() {
    auto* poPanel = new UILeaderBoard();
    if (!poPanel->init()) {
        delete poPanel;
        return nullptr;
    }
    poPanel->autorelease();
    return poPanel;
}

UILeaderBoard::~UILeaderBoard() {
    for (engine::Ref* poRef :
         {static_cast<engine::Ref*>(_poTimeline), static_cast<engine::Ref*>(_poRowTemplate),
          static_cast<engine::Ref*>(_poConnectingTimeline)})
        if (poRef)
            poRef->release();
}

// Builds the panel with the first board selected but asks the service for nothing; that waits for
// Show. A missing button, title, list or row makes it fail, since later methods use these pointers
// without testing them.
bool UILeaderBoard::init() {
    if (!UIBase::init())
        return false;
    _iBoard = 0;
    ClearReq();
    _bRefreshPending = false;
    _bShown = false;
    _poRoot = UILayoutHelper::LoadLayout(this, "Ranking_TW.csb", "UI_Ranking_TW");
    _poTimeline = engine::LayoutReader::createTimeline("Ranking_TW.csb");
    if (!_poRoot || !_poTimeline)
        return false;
    _poTimeline->retain();
    using UILayoutHelper::Find;
    auto oTouch = [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
        TouchEvent(poSender, eType);
    };
    _poClose = Find<engine::ui::Button>(_poRoot, "Ranking_Close", _SZ_OWNER);
    bool bFound = _poClose != nullptr;
    for (int i = 0; i < _I_BOARD_COUNT; ++i) {
        _apoBoardButton[i] = Find<engine::ui::Button>(_poRoot, _A_BOARDS[i].szButton, _SZ_OWNER);
        bFound = bFound && _apoBoardButton[i];
    }
    _poTitle = Find<engine::ui::ImageView>(_poRoot, "Ranking_Title", _SZ_OWNER);
    _poListView = Find<engine::ui::ListView>(_poRoot, "Ranking_LV", _SZ_OWNER);
    // The sample row sits inside the list. Find returns null for a null list as well, so the one
    // test below covers both.
    auto* poRow = Find<engine::ui::Widget>(_poListView, "Ranking_Panel_1", _SZ_OWNER);
    if (!bFound || !_poTitle || !_poListView || !poRow)
        return false;
    _poClose->addTouchEventListener(oTouch);
    for (engine::ui::Button* poButton : _apoBoardButton)
        poButton->addTouchEventListener(oTouch);
    _poRoot->runAction(_poTimeline);
    RefreshTypeUI();
    _poListView->setClippingEnabled(true);
    // The sample row has to be copied before the list is emptied, because emptying takes it out of
    // the layout. CreateRow clones this copy for each entry.
    _poRowTemplate = poRow->clone();
    _poRowTemplate->retain();
    _poListView->removeAllChildren();

    _poConnecting =
        UILayoutHelper::LoadLayout(this, "Ranking_Connecting.csb", "UI_Ranking_Connecting");
    _poConnectingTimeline = engine::LayoutReader::createTimeline("Ranking_Connecting.csb");
    if (!_poConnecting || !_poConnectingTimeline)
        return false;
    _poConnectingTimeline->retain();
    _poConnecting->runAction(_poConnectingTimeline);
    // Started once here; afterwards the animation is only paused and resumed, not played anew.
    _poConnectingTimeline->play("Ranking_Connecting", true);
    _poConnecting->setVisible(true);
    // Without this update would not be called, and finished lists would stay undrawn.
    scheduleUpdate();
    return true;
}

// A show or row command without data is refused; a late row or list-finished command counts as
// handled although it changes nothing.
bool UILeaderBoard::RunUI(UIRunType eType, void* pData, void*) {
    switch (eType) {
        case UIRun_ShowLeaderBoard:
            if (!pData)
                break;
            Show(*static_cast<bool*>(pData));
            return true;
        case UIRun_AddRankRow:
        case UIRun_AddListRow: {
            if (!pData)
                break;
            // Rows belong to the board being loaded; any other answer is late and dropped, so
            // it is never drawn twice.
            if (!_bShown || !_abLoading[_iBoard])
                return true;
            // Works on a copy so that the name can be given a terminator: CreateRow later reads it
            // as a C string, and a name filling the whole array would otherwise run on past its
            // end.
            LeaderBoardData oRow = *static_cast<const LeaderBoardData*>(pData);
            oRow.Name[sizeof(oRow.Name) - 1] = '\0';
            _avecRows[_iBoard].push_back(oRow);
            return true;
        }
        // Clearing the loading flag closes the board to further rows and makes a second
        // list-finished command harmless. A list that finishes without rows is still refreshed and
        // simply comes out empty.
        case UIRun_ListFinished:
            if (_bShown && _abLoading[_iBoard]) {
                _abLoading[_iBoard] = false;
                _bRefreshPending = true;
            }
            return true;
        default:
            break;
    }
    return RefuseCommand(eType);
}

// Opening has three cases: a board not asked for yet is requested, one still loading is left to
// its list-finished command, and one already loaded is redrawn from its cache by the next update.
void UILeaderBoard::Show(bool bShow) {
    if (bShow) {
        _poListView->removeAllItems();
        if (_abRequested[_iBoard]) {
            // Still loading: the rows are drawn when the list finishes.
            if (!_abLoading[_iBoard])
                _bRefreshPending = true;
        } else {
            _poTimeline->play(_A_BOARDS[_iBoard].szAnimation, true);
            // Rows are stored under _iBoard, so the board must not change while they arrive. The
            // buttons stay off until update has a finished list to draw.
            EnableAllButton(false);
            MyChartsMgr::GetInstance()->RankRequest(_A_BOARDS[_iBoard].iNumber);
            _abRequested[_iBoard] = true;
            _abLoading[_iBoard] = true;
            ShowConnecting();
        }
    } else {
        // Closing empties the cache of all boards, not just the visible one, but keeps _iBoard:
        // the panel reopens on the board last chosen.
        for (std::vector<LeaderBoardData>& rvecRows : _avecRows)
            rvecRows.clear();
        ClearReq();
        _bRefreshPending = false;
    }
    _bShown = bShow;
    setVisible(bShow);
}

void UILeaderBoard::ShowConnecting() {
    _poConnectingTimeline->resume();
    _poConnecting->setVisible(true);
}

void UILeaderBoard::ResetTypeUI() {
    for (int i = 0; i < _I_BOARD_COUNT; ++i)
        _apoBoardButton[i]->loadTextureNormal(_A_BOARDS[i].szPicture);
}

// Every button first gets its plain picture, so the previously selected one loses its highlight
// without the method having to know which it was.
void UILeaderBoard::RefreshTypeUI() {
    ResetTypeUI();
    _apoBoardButton[_iBoard]->loadTextureNormal(_A_BOARDS[_iBoard].szSelectedPicture);
    _poTitle->loadTexture(_A_BOARDS[_iBoard].szTitle);
}

void UILeaderBoard::EnableAllButton(bool bEnable) {
    for (engine::ui::Button* poButton : _apoBoardButton)
        poButton->setEnabled(bEnable);
}

void UILeaderBoard::ClearReq() {
    for (int i = 0; i < _I_BOARD_COUNT; ++i) {
        _abRequested[i] = false;
        _abLoading[i] = false;
    }
}

// Acts on the end of a touch only, so one press counts once. A press on the board already selected
// makes the sound and changes nothing else.
void UILeaderBoard::TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    MyAudioDataMgr::GetInstance()->Play(_I_SOUND_BUTTON, false);
    if (poSender == _poClose) {
        Show(false);
        return;
    }
    for (int i = 0; i < _I_BOARD_COUNT; ++i) {
        if (poSender != _apoBoardButton[i] || i == _iBoard)
            continue;
        _iBoard = i;
        RefreshTypeUI();
        // Show plays the board's animation only when it sends a request, so a board coming from
        // the cache needs it started here.
        _poTimeline->play(_A_BOARDS[i].szAnimation, true);
        Show(true);
        // Also covers a cached board, where Show doesn't put up the connecting animation; the
        // refresh in the next update takes it down again.
        ShowConnecting();
        return;
    }
}

// Drawing waits for this call instead of happening inside the command, so however many requests
// for a refresh come between two frames, the list is built once.
void UILeaderBoard::update(float) {
    if (!_bRefreshPending)
        return;
    EnableAllButton(true);
    RefreshUI();
    _bRefreshPending = false;
}

// Rebuilds the whole list in the order the rows arrived; nothing is sorted here. The old items go
// first, or a second refresh would show each row twice.
void UILeaderBoard::RefreshUI() {
    _poConnectingTimeline->pause();
    _poConnecting->setVisible(false);
    _poListView->removeAllItems();
    for (const LeaderBoardData& roRow : _avecRows[_iBoard])
        _poListView->pushBackCustomItem(CreateRow(roRow));
    _poListView->refreshView();
    _poListView->jumpToTop();
}

// Fills a clone of the sample row. Place, medal, figure and record are each skipped when their
// node is missing, so a changed layout loses that part of the row only.
engine::ui::Widget* UILeaderBoard::CreateRow(const LeaderBoardData& roRow) {
    using engine::ui::Text;
    engine::ui::Widget* poItem = _poRowTemplate->clone();
    auto* poPlace = dynamic_cast<Text*>(poItem->findDescendantByName("Record_Places_NB"));
    auto* poMedal =
        dynamic_cast<engine::ui::ImageView*>(poItem->findDescendantByName("Record_Places_Drawing"));
    char szNumber[32];
    // Medals for the first three places only; every other place, 0 and below too, is a number.
    const bool bMedal = roRow.Place >= 1 && roRow.Place <= 3;
    if (poMedal) {
        poMedal->setVisible(bMedal);
        if (bMedal)
            poMedal->loadTexture(_SZ_MEDALS[roRow.Place - 1]);
    }
    // The number and the medal share the place column, so one is hidden when the other shows:
    // place 2 gets the second medal and an empty text, place 4 the text "4".
    if (poPlace) {
        poPlace->setVisible(!bMedal);
        std::snprintf(szNumber, sizeof(szNumber), "%d", roRow.Place);
        poPlace->setTextColor(_O_TEXT_COLOR);
        poPlace->setString(bMedal ? "" : szNumber);
    }

    MyRoleDataMgr* poRoles = MyRoleDataMgr::GetInstance();
    engine::Node* poLead = poItem->findDescendantByName("Ranking_Lead");
    // The id comes from the service, so its range is tested before the cast to unsigned short:
    // 65537 would otherwise turn into role 1. An id outside the role table leaves the row without
    // a figure.
    if (poLead && roRow.RoleID > 0 && roRow.RoleID < 65535 &&
        poRoles->GetDataMap().count(static_cast<unsigned short>(roRow.RoleID))) {
        const RoleData* poRole = poRoles->GetData(static_cast<unsigned short>(roRow.RoleID));
        if (engine::Node* poFigure = UILayoutHelper::CreateRoleFigure(poRole)) {
            // CreateRoleFigure returns null for a null role, so poRole can be used once there is a
            // figure.
            poFigure->setPosition(poRole->oOffset - engine::Vec2(26.0f, 4.0f));
            poFigure->setScale(0.37f);
            poLead->addChild(poFigure);
        }
    }

    auto* poName = dynamic_cast<Text*>(poItem->findDescendantByName("Ranking_Name"));
    UILayoutHelper::SetText(poName, roRow.Name, 36.0f, _O_TEXT_COLOR);
    if (auto* poRecord = dynamic_cast<Text*>(poItem->findDescendantByName("Ranking_Record"))) {
        std::snprintf(szNumber, sizeof(szNumber), "%d", roRow.Record);
        poRecord->enableShadow(_O_TEXT_COLOR, engine::Vec2(2.0f, -2.0f));
        poRecord->setTextColor(_O_RECORD_COLOR);
        poRecord->setString(szNumber);
    }
    return poItem;
}
