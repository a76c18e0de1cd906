#pragma once

#include <vector>

#include "Classes/World/WalkArea.h"

namespace engine {
class Action;
}

// A row of spinning pieces that pushes the walking group sideways while the leader stands on
// it: to the left for a left-tilting platform, to the right otherwise.
class RotatePlatForm : public WalkArea {
  public:
    static constexpr int _TAG = 12;
    static constexpr float _PIECE_WIDTH = 35.0f;

    RotatePlatForm(int iFloorIndex, bool bLeft);
    ~RotatePlatForm() override;
    // Takes every piece of the marker and spins each; the box is 35 points wide per piece.
    bool Init(engine::Node* poMarker) override;
    // Raises the level, then pushes the leader by the platform's push.
    void OnLeaderHit(Role* poRole) override;
    // Takes back every push the leader gathered.
    void OnLeaderLeave(Role* poRole) override;
    // The pieces spin while the segment is in play and stand still while it is idle. The spins
    // start at the first play, so a platform prepared in a pool and not played yet costs the
    // frame's action walk nothing.
    void Play(int iSegmentLevel) override;
    void Done() override;

    bool IsLeft() const { return _bLeft; }
    int GetPieceCount() const { return _iPieceCount; }

  private:
    bool _bLeft = false;
    int _iPieceCount = 0;
    // One spin per piece, in the order of the children, made once and played again; retained.
    std::vector<engine::Action*> _vecSpins;
    bool _bSpinning = false;
};
