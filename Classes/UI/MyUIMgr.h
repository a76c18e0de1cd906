#pragma once

#include <map>

#include "Classes/UI/UIBase.h"
#include "Classes/UI/UIRunType.h"

// The panel registry: panels register under their UI index, and anyone sends them commands by
// index. Panels are not owned (they are nodes of the main scene); a registered panel is
// removed from the registry when it is destroyed, so a command never reaches a freed panel.
class MyUIMgr {
  public:
    static MyUIMgr* GetInstance();
    static void Release();
    // The registry when it exists, without creating it (for destructors at exit).
    static MyUIMgr* GetInstanceIfAny() { return _poInstance; }

    // Sets the panel of iIndex, replacing an earlier one; a null panel is refused.
    void RegisterUI(int iIndex, UIBase* poUI);
    // Calls the panel's RunUI; false (one log line) when no panel has the index.
    bool RunUI(int iIndex, UIRunType eType, void* pData = nullptr, void* pData2 = nullptr);
    // The panel registered under iIndex, or null.
    UIBase* GetUI(int iIndex) const;
    // Drops every entry that points at poUI (called by UIBase's destructor).
    void ForgetUI(const UIBase* poUI);

    // The UI index that receives UIRun_ShareResult when a Facebook share ends.
    int _iShareUIIndex = 0;

  private:
    MyUIMgr() = default;
    ~MyUIMgr() = default;

    std::map<int, UIBase*> _mapUI;
    static MyUIMgr* _poInstance;
};
