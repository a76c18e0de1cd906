#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

// The weighted draw shared by the segment and trap tables: rows sorted by appear level unlock
// as the level rises, and each draw picks one unlocked row with a chance of its weight over the
// weight sum of the unlocked rows, to 1/10000. TRow needs iAppearLevel, Prob and
// usRandomThreshold.
template <typename TRow>
class MyRandomList {
  public:
    enum DrawResult {
        DrawResult_Drawn,
        DrawResult_NothingUnlocked,
        DrawResult_ZeroWeight,  // every unlocked row weighs 0: no slice can be cut
        DrawResult_ProbError,
    };

    void Append(TRow* poRow) { vecRows.push_back(poRow); }
    // Sorts by appear level, records the size and locks every row.
    void Seal() {
        std::stable_sort(vecRows.begin(), vecRows.end(), [](const TRow* a, const TRow* b) {
            return a->iAppearLevel < b->iAppearLevel;
        });
        usSize = static_cast<unsigned short>(vecRows.size());
        Lock();
    }
    void Lock() {
        usUnlocked = 0;
        usTotal = 0;
    }

    // Unlocks every row whose appear level is at most iLevel, then draws with a random value
    // of 0..9999 from lrand48. Rows stay unlocked until Lock().
    DrawResult Draw(int iLevel, TRow*& rpoRow, int& riRandom) {
        rpoRow = nullptr;
        riRandom = 0;
        bool bUnlocked = false;
        while (usUnlocked < usSize && iLevel >= vecRows[usUnlocked]->iAppearLevel) {
            usTotal = static_cast<unsigned short>(usTotal + vecRows[usUnlocked]->Prob);
            ++usUnlocked;
            bUnlocked = true;
        }
        if (usUnlocked == 0)
            return DrawResult_NothingUnlocked;
        if (usTotal == 0)
            return DrawResult_ZeroWeight;
        if (bUnlocked)
            UpdateThresholds();
        riRandom = static_cast<int>(lrand48() % 10000);
        for (TRow* poRow : vecRows) {
            if (poRow->usRandomThreshold >= riRandom) {
                rpoRow = poRow;
                return DrawResult_Drawn;
            }
        }
        return DrawResult_ProbError;
    }

    unsigned short usUnlocked = 0;
    unsigned short usTotal = 0;
    unsigned short usSize = 0;
    std::vector<TRow*> vecRows;

  private:
    void UpdateThresholds() {
        unsigned int uiRunning = 0;
        for (unsigned short i = 0; i < usUnlocked; ++i) {
            uiRunning += vecRows[i]->Prob * 10000u;
            vecRows[i]->usRandomThreshold = static_cast<unsigned short>(uiRunning / usTotal);
        }
    }
};
