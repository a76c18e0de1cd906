/*
 * Default command handling for panels: a command either shows or hides the node by a bool, or is
 * logged and refused with false.
 */
#include "Classes/UI/UIBase.h"

#include "Classes/Frame/MyDebug.h"
#include "Classes/UI/MyUIMgr.h"

UIBase::~UIBase() {
    // The manager may not exist when a panel is destroyed; the removal is then skipped.
    if (MyUIMgr* poMgr = MyUIMgr::GetInstanceIfAny())
        poMgr->ForgetUI(this);
}

void UIBase::SetUIIndex(int iUIIndex) {
    _iUIIndex = iUIIndex;
}

bool UIBase::RunUI(UIRunType eType, void* pData, void*) {
    if (eType == UIRun_Show && pData) {
        setVisible(*static_cast<bool*>(pData));
        return true;
    }
    MyDebug::Log(LogType_UI, "[Error] Error Command! UIIndex = %d, Command = %d", _iUIIndex,
                 static_cast<int>(eType));
    return false;
}

bool UIBase::RefuseCommand(UIRunType eType) const {
    MyDebug::Log(LogType_UI, "[Error] Error Common! UIIndex = %d, Common = %d", _iUIIndex,
                 static_cast<int>(eType));
    return false;
}
