#pragma once

#include "Classes/Team/RoleAction.h"
#include "engine/math/Vec2.h"

// One frame of the leader's path.
struct FollowRecord {
    bool bFacing;  // true: figure drawn with horizontal scale +1
    RoleAction eAction;
    float fVelocityY;        // the leader body's vertical velocity
    engine::Vec2 oPosition;  // the leader's node position, in the team controller's space
};

// The team's shared path history: the leader writes one record per frame, the followers replay
// them a few frames later. A ring of _HISTORY_SIZE records.
class FollowControler {
  public:
    static constexpr int _HISTORY_SIZE = 1024;

    // Every record zeroed; indices at the start of a run.
    FollowControler() { ResetIndex(); }

    // The last-written and next-write indices back to 0 and 1 (start of a run).
    void ResetIndex() {
        _sLastIndex = 0;
        _sNextIndex = 1;
    }
    // Fills every record with one: a role that joins before the leader has written its own
    // records is driven along the leader's starting point, never along stale or zeroed records.
    void Fill(const FollowRecord& roRecord) {
        for (FollowRecord& roSlot : _aRecords)
            roSlot = roRecord;
    }
    // A true modulo: negative indices wrap to the top.
    static short Wrap(int iIndex) {
        int iWrapped = iIndex % _HISTORY_SIZE;
        if (iWrapped < 0)
            iWrapped += _HISTORY_SIZE;
        return static_cast<short>(iWrapped);
    }
    FollowRecord& At(int iIndex) { return _aRecords[Wrap(iIndex)]; }
    const FollowRecord& At(int iIndex) const { return _aRecords[Wrap(iIndex)]; }

    FollowRecord _aRecords[_HISTORY_SIZE] = {};
    short _sLastIndex = 0;
    short _sNextIndex = 1;
};
