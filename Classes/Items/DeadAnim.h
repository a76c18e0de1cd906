#pragma once

#include <string>

#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Items/MyItem.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/Timeline.h"

// A one-shot death effect played where a role died; it ends itself on its last frame.
class DeadAnim : public MyItem {
  public:
    // The effect of the kind (fire, electric, cream, web); null (logged) for other kinds or a
    // failed set-up.
    static DeadAnim* create(DeadAnimType eType);

    // In play: scaled to the run's role size, shown, played once from frame 0. Ended: paused,
    // hidden.
    void UpdateAnim() override;

    engine::Timeline* GetTimeline() const { return _poTimeline.get(); }

  protected:
    DeadAnim();
    // Builds the studio file as a child and runs its timeline, which ends the item at the end.
    bool InitWithFile(const std::string& szFile);

    engine::RefPtr<engine::Timeline> _poTimeline;
};
