#pragma once

#include "Classes/Data/AchievementData.h"
#include "Classes/UI/UIBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Timeline;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

// The achievements panel: the achievements of one display tab with their reward roles, progress
// or completed mark and a blinking mark for completions not seen yet; tabs that hold unseen
// completions carry an animated badge.
class UIAchievement : public UIBase {
  public:
    static UIAchievement* create();

    // Command 17 (show or hide, bool); hiding also asks the resident panel to refresh its
    // achievement marker.
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;

    void Show(bool bShow);
    void ResetTypeUI();
    void RefreshTypeUI();
    void RefreshUI();

    int GetTab() const { return _iTab; }
    engine::ui::ListView* GetListView() const { return _poListView; }
    engine::Node* GetBadge(int iTab) const { return _apoBadge[iTab]; }
    engine::Timeline* GetBadgeTimeline(int iTab) const { return _apoBadgeTimeline[iTab]; }

    // The achievement that only shows while advertising is allowed.
    static const int _I_VIDEO_AD_ACHIEVEMENT = 44;

  protected:
    UIAchievement() = default;
    ~UIAchievement() override;
    bool init() override;

  private:
    void TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType);
    // A filled copy of the entry template for the row.
    engine::ui::Widget* CreateEntry(const AchievementData* poRow);

    int _iTab = 0;
    engine::Node* _poRoot = nullptr;
    engine::ui::Button* _poClose = nullptr;
    engine::ui::Button* _apoTabButton[ACH_DISPLAY_COUNT] = {};
    engine::Node* _apoBadge[ACH_DISPLAY_COUNT] = {};
    engine::Timeline* _apoBadgeTimeline[ACH_DISPLAY_COUNT] = {};  // retained
    engine::ui::ListView* _poListView = nullptr;
    engine::ui::Widget* _poItemTemplate = nullptr;  // retained
};
