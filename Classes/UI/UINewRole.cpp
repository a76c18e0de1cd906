/*
 * Shows newly obtained roles from a queue, one per press of the OK button. RunUI copies the list
 * it is given into _vecNewRole and ShowNewRole takes entries off its back, swapping the picture
 * and the figure in the holder each time. TouchEvent calls ShowNewRole again until the queue is
 * empty and then hides the panel.
 */
#include "Classes/UI/UINewRole.h"

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"

namespace {

const int _SOUND_REVEAL = 14;
const int _SOUND_CLICK = 6;

}  // namespace

UINewRole* UINewRole::create() {
    auto* poPanel = new UINewRole();
    if (!poPanel->init()) {
        delete poPanel;
        return nullptr;
    }
    poPanel->autorelease();
    return poPanel;
}

// A null result is meaningful: ShowNewRole hides the message picture for it.
const char* UINewRole::PictureOfType(NewRoleType eType) {
    switch (eType) {
        case NewRole_Achievement:
            return "Resource/UI/newrolec-06.png";
        case NewRole_Treasure:
            return "Resource/UI/newrolec-05.png";
        default:
            return nullptr;
    }
}

// The sprite sheet is registered before the layout is created, so that its frames are there when
// the layout looks for them. Root, role holder and OK button are required; the message picture and
// the opening animation may be missing.
bool UINewRole::init() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("UI_GetRole.plist",
                                                                    "UI_GetRole.png");
    engine::Node* poNode = engine::LayoutReader::createNode("GetRole_TW.csb");
    if (!poNode) {
        MyDebug::Log(LogType_UI, "UINewRole can't load GetRole_TW.csb");
        return false;
    }
    poNode->setPosition(MyScreenMgr::GetInstance()->_oTopLeft);
    addChild(poNode);
    _poRoot = getChildByName("UI_GetRole_TW");
    _poRoleHolder = _poRoot ? _poRoot->findDescendantByName("GetRole_Role") : nullptr;
    _poOK = _poRoot ? dynamic_cast<engine::ui::Widget*>(_poRoot->findDescendantByName("GetRole_OK"))
                    : nullptr;
    _poMessage =
        _poRoot ? dynamic_cast<engine::ui::ImageView*>(_poRoot->findDescendantByName("GetRole_MS"))
                : nullptr;
    if (!_poRoot || !_poRoleHolder || !_poOK) {
        MyDebug::Log(LogType_UI, "UINewRole: GetRole_TW.csb misses its widgets");
        return false;
    }
    _poOK->addTouchEventListener([this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
        TouchEvent(poSender, eType);
    });
    _poTimeline = engine::LayoutReader::createTimeline("GetRole_TW.csb");
    if (_poTimeline) {
        runAction(_poTimeline);
        _poTimeline->play("Open", true);
    }
    return true;
}

// A new list replaces whatever was still waiting in the queue instead of being added to it.
bool UINewRole::RunUI(UIRunType eType, void* pData, void*) {
    MyAudioDataMgr::GetInstance()->Play(_SOUND_REVEAL, false);
    if (eType != UIRun_ShowNewRole)
        return RefuseCommand(eType);
    const auto* pvecList = static_cast<const std::vector<ShowNewRoleData>*>(pData);
    if (!pvecList || pvecList->empty())
        return true;
    _vecNewRole = *pvecList;
    ShowNewRole();
    return true;
}

void UINewRole::ShowNewRole() {
    if (_vecNewRole.empty())
        return;
    // Copied, not referenced, because pop_back destroys the entry.
    const ShowNewRoleData oEntry = _vecNewRole.back();
    _vecNewRole.pop_back();
    if (_poMessage) {
        const char* szPicture = PictureOfType(oEntry.eType);
        if (szPicture)
            _poMessage->loadTexture(szPicture);
        _poMessage->setVisible(szPicture != nullptr);
    }
    // The previous figure's timeline runs on the holder and not on the figure, so removing the
    // child would not end it; it has to be stopped before the next one starts.
    _poRoleHolder->stopAllActions();
    _poRoleHolder->removeAllChildrenWithCleanup(true);
    RoleData* poRole =
        MyRoleDataMgr::GetInstance()->GetData(static_cast<unsigned short>(oEntry.iRoleID));
    engine::Node* poFigure = poRole && !poRole->strPath.empty()
                                 ? engine::LayoutReader::createNode(poRole->strPath)
                                 : nullptr;
    // Without a figure the holder stays empty and the failure is logged, but the panel still opens
    // so that the player can press on to the next role.
    if (poFigure) {
        poFigure->setPosition(92.0f, 68.0f);
        _poRoleHolder->addChild(poFigure);
        if (engine::Timeline* poTimeline = engine::LayoutReader::createTimeline(poRole->strPath)) {
            _poRoleHolder->runAction(poTimeline);
            poTimeline->play(ANIM_STAND, true);
        }
    } else {
        MyDebug::Log(LogType_UI, "UINewRole: no figure for role %d", oEntry.iRoleID);
    }
    setVisible(true);
}

// With three new roles the first is shown by RunUI, two presses bring the others and the third
// press hides the panel.
void UINewRole::TouchEvent(engine::Ref*, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    MyAudioDataMgr::GetInstance()->Play(_SOUND_CLICK, false);
    if (_vecNewRole.empty()) {
        setVisible(false);
        return;
    }
    ShowNewRole();
}
