#pragma once

#include <vector>

#include "Classes/Data/ShowNewRoleData.h"
#include "Classes/UI/UIBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Timeline;
namespace ui {
class ImageView;
}
}  // namespace engine

// Presents newly obtained roles one at a time, last obtained first, with the figure and, for
// roles won from an achievement or a treasure, a picture that says how.
class UINewRole : public UIBase {
  public:
    // Autoreleased, or null.
    static UINewRole* create();
    bool init() override;
    // Plays the reveal sound on every command; command 12 takes a list of new roles (a null
    // or empty one shows nothing and still counts as handled).
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;
    // Shows the last entry of the list and removes it.
    void ShowNewRole();
    void TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType);

    // The how-obtained picture of a kind, or null for kinds that show none.
    static const char* PictureOfType(NewRoleType eType);

    std::vector<ShowNewRoleData> _vecNewRole;
    engine::Node* _poRoot = nullptr;
    engine::Node* _poRoleHolder = nullptr;
    engine::ui::Widget* _poOK = nullptr;
    engine::ui::ImageView* _poMessage = nullptr;
    engine::Timeline* _poTimeline = nullptr;

  private:
    UINewRole() = default;
    ~UINewRole() override = default;
};
