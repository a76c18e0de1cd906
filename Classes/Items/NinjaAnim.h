#pragma once

#include "Classes/Items/MyItem.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/Timeline.h"

// The one-shot effect played where a partner or the treasure was rescued; it ends itself on
// its last frame.
class NinjaAnim : public MyItem {
  public:
    static constexpr int _TAG = 3005;
    // Sound played when the effect starts.
    static constexpr int _SOUND_INDEX = 17;

    // Null (logged) when the set-up fails.
    static NinjaAnim* create();

    bool Init() override;
    // In play: sound, shown, played once from frame 0 (no scaling). Ended: paused, hidden.
    void UpdateAnim() override;

    engine::Timeline* GetTimeline() const { return _poTimeline.get(); }

  protected:
    NinjaAnim();

    engine::RefPtr<engine::Timeline> _poTimeline;
};
