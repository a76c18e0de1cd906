#pragma once

#include <string>
#include <vector>

#include "Classes/Data/TrapData.h"
#include "tests/Team/TeamFixture.h"

class MyItem;
class Surprise;
struct OriginData;

// The team's play area (TeamFixture) with every table of the real data pack, the theme set to
// Thriller (its figures and sheet), the trap and pickup factories in the item pools, and a
// sound backend that records what is played.
class SurpriseFixture : public TeamFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The real row of a trap identifier (Thriller rows are 101 to 110).
    static const TrapData* Row(unsigned short usID);
    // A copy of a real row that the test may change; kept until the end of the test.
    TrapData* RowCopy(unsigned short usID);
    // Builds the row's trap and plays it on the scroll layer at a world position, as the pools
    // do; destroyed at the end of the test.
    Surprise* PlaceTrap(const TrapData* poRow, const engine::Vec2& oWorld);
    Surprise* PlaceTrap(unsigned short usID, const engine::Vec2& oWorld);
    // Keeps an item built by the test until its end.
    template <class T>
    T* Keep(T* poItem) {
        if (poItem)
            _vecItems.push_back(poItem);
        return poItem;
    }
    // A role of the team placed at a world position (followers are not driven in the step that
    // follows, the leader is).
    Role* RoleAt(std::size_t i, const engine::Vec2& oWorld);
    // Adds the role of the identifier at the tail of the team (role 4 resists spikes, 10 mines,
    // 7 beams, 6 lasers, 3 ghosts, 9 flames and spikes, 8 arrows, 15 fireballs).
    Role* AddMember(unsigned short usRoleID);
    // Adds followers until the team has iCount roles, then lets them settle on the floor.
    void BuildTeam(std::size_t iCount);
    // The file names of the sounds played since the start (or the last ClearSounds).
    const std::vector<std::string>& Sounds() const;
    bool Played(const std::string& szPart) const;
    void ClearSounds();
    // Death animations of a kind now in play.
    static int PlayingDeadAnims(DeadAnimType eType);
    // Steps until fnDone or iMax steps; the number of steps taken.
    template <class F>
    int StepUntil(F fnDone, int iMax) {
        int i = 0;
        while (i < iMax && !fnDone()) {
            Step(1);
            ++i;
        }
        return i;
    }

  private:
    std::vector<MyItem*> _vecItems;
    std::vector<TrapData*> _vecRows;
};
