/*
 * Listens for the game state changing to GameState_EndPause, counts each such change as a finished
 * run, and prints its line, which also goes to the line listener if one is set.
 */
#include "platform/desktop/RunReport.h"

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"

namespace {

// After the main scene's own listener, which evaluates the run.
constexpr int kPriority = 100;

}  // namespace

RunReport::RunReport(std::FILE* out) : out_(out) {
    RegistCustomEvent(
        listener_, EVENT_GAME_STATE_CHANGE, kPriority, [this](engine::EventCustom* event) {
            if (MyGameStateMgr::GetEventGameState(event) != GameState_EndPause)
                return;
            const MyPlayerDataMgr* player = MyPlayerDataMgr::GetInstance();
            ++runs_;
            // Runs of 5 and then 3 floors give a total of 8 and a best of 5.
            floors_ += player->_iNowLevel;
            if (player->_iNowLevel > best_)
                best_ = player->_iNowLevel;
            char line[96];
            std::snprintf(line, sizeof(line), "run %ld: floors %d keys %u rescued %u", runs_,
                          player->_iNowLevel, player->_usKeys, player->_usRescued);
            std::fprintf(out_, "%s\n", line);
            // Flushed per run, so a reader on a pipe sees the line at once.
            std::fflush(out_);
            if (lineListener_)
                lineListener_(line);
        });
}

// The callback captures this object, so it must not stay registered after it.
RunReport::~RunReport() {
    UnregistCustomEvent(listener_);
}
