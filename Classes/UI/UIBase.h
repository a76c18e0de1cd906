#pragma once

#include "Classes/UI/UIRunType.h"
#include "engine/scene/Node.h"

// Base of every panel: a node with a UI index and the default command handling.
class UIBase : public engine::Node {
  public:
    // Stores the index used in the panel's log lines (0 until set).
    virtual void SetUIIndex(int iUIIndex);
    // Command 0 shows or hides the panel by the pointed-to bool and returns true (a null
    // pointer is refused like an unknown command); any other command logs and returns false.
    // Panels override it for their own commands.
    virtual bool RunUI(UIRunType eType, void* pData, void* pData2);

    int GetUIIndex() const { return _iUIIndex; }

  protected:
    UIBase() = default;
    // Leaves the registry, so nothing sends commands to a destroyed panel.
    ~UIBase() override;
    // The line a panel's own RunUI logs for a command it does not handle; returns false.
    bool RefuseCommand(UIRunType eType) const;

    int _iUIIndex = 0;
};
