#pragma once

#include <vector>

#include "Classes/Items/Surprise.h"
#include "Classes/Team/Role.h"
#include "engine/core/RefPtr.h"

// A mine on a platform: the first role that touches it sets it off, and the blast kills every
// living role within the square root of "Trap_P1" of it.
class Surprise_Landmine : public Surprise {
  public:
    static constexpr int _TAG = 17;
    static constexpr int _SOUND_INDEX = 19;
    // Room for the victims of a blast without growing.
    static constexpr std::size_t _VICTIMS_RESERVE = 32;

    Surprise_Landmine() { setTag(_TAG); }

    bool Init() override;
    // In play: armed, shown, "General" looping. Ended: disarmed, paused, hidden.
    void UpdateAnim() override;
    void OnRoleHit(Role* poRole) override;

    bool IsArmed() const { return _bArmed; }
    engine::Timeline* GetTimeline() const { return _poTimeline.get(); }

  private:
    // Kills every living role in range, immune ones only blink.
    void Blast();

    // The blast's victims, chosen before any dies.
    std::vector<engine::RefPtr<Role>> _vecVictims;
    engine::Node* _poFigure = nullptr;
    engine::RefPtr<engine::Timeline> _poTimeline;
    bool _bArmed = false;
};
