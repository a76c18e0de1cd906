#pragma once

#include "Classes/Items/Surprise.h"

// A key: any living role that touches it collects one key and one coin, once per placement.
class Surprise_Money : public Surprise {
  public:
    static constexpr int _TAG = 2004;
    static constexpr int _SOUND_INDEX = 13;

    // Null (logged) when the set-up fails.
    static Surprise_Money* create();

    bool Init() override;
    // Collectable exactly while in play; in play shown and looping from frame 0.
    void UpdateAnim() override;
    void OnRoleHit(Role* poRole) override;

    bool IsCollectable() const { return _bCollectable; }
    engine::Timeline* GetTimeline() const { return _poTimeline.get(); }

  protected:
    Surprise_Money() { setTag(_TAG); }

  private:
    bool _bCollectable = false;
    engine::Node* _poFigure = nullptr;
    engine::RefPtr<engine::Timeline> _poTimeline;
};
