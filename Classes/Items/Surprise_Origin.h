#pragma once

#include "Classes/Items/Surprise.h"

// A partner waiting on a platform: the leader that touches it rescues it, and a random role of
// its partner kind joins the tail of the team. It stands on its anchor, its body half its
// height above it.
class Surprise_Origin : public Surprise {
  public:
    static constexpr int _TAG = 14;
    static constexpr float _SCALE = 0.7f;

    // Null (logged) when the set-up fails.
    static Surprise_Origin* create(const OriginData* poData);

    bool Init() override;
    // In play: collectable, energy added, shown, looping. Ended: back at its idle offset.
    void UpdateAnim() override;
    // Only the leader rescues.
    void OnRoleHit(Role* poRole) override;

    bool IsCollectable() const { return _bCollectable; }
    engine::Timeline* GetTimeline() const { return _poTimeline.get(); }

  protected:
    Surprise_Origin() { setTag(_TAG); }
    // The figure and the leader-only body; the node's idle offset is half the row's height.
    bool InitPickup(float fScale);
    // Shared by partner and treasure: collectable flag, energy, visibility, timeline, offset.
    void UpdatePickup();
    // Ends the pickup after the rescue effect showed where it stood; false when it could not
    // be collected (ended already, or not the leader).
    bool Collect(Role* poRole);

    bool _bCollectable = false;
    engine::Node* _poFigure = nullptr;
    engine::RefPtr<engine::Timeline> _poTimeline;
};
