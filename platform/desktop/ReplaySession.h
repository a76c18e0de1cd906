#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/ReplayFile.h"

namespace engine {
class Application;
}  // namespace engine
struct Options;

// One recorded or replayed session of the program (--record FILE, --replay FILE [--verify]).
// Recording keeps the seed, the fingerprints, the options a run depends on, the saves the
// session started from, every input the host hands the game with its frame, and a result at
// the end of every run and of the session. Replaying starts from a private copy of those
// saves, feeds the inputs at their frames instead of live input, and collects the results
// again; verifying compares them.
class ReplaySession {
  public:
    enum class Mode { Record, Replay };

    // Exit codes of the program.
    static constexpr int kVerifyFailed = 1;
    static constexpr int kRefused = 2;

    explicit ReplaySession(Mode mode) : mode_(mode) {}
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    Mode mode() const { return mode_; }

    // Recording: notes what the session starts from; `dataDir` is read for the saves. False
    // (with `error`) when the content or the saves cannot be read.
    bool beginRecording(const Options& options, std::int64_t seed, const std::string& dataDir,
                        const std::string& resourceDir, std::string& error);
    // Replaying: reads and checks the file against this build and content, makes the private
    // data directory with the recorded saves, and sets the options the session was recorded
    // with (seed, data directory, frames and the options runs depend on). Returns 0, or
    // kRefused with `error` saying why.
    // With `rerecord`, a file from another build or content is played all the same (its inputs
    // are what is kept), and finish() writes it again with this build's results.
    int beginReplay(const std::string& path, const std::string& resourceDir, Options& options,
                    bool rerecord, std::string& error);

    // An input the host handed the game (recording); the current frame is filled in.
    void noteEvent(ReplayEvent event);
    // Replaying: hands the game the inputs recorded at the current frame.
    void feedFrame(engine::Application& app);
    // Replaying: whether the recorded session's frames are all played.
    bool isFinished() const;

    // The session ends: `endLine` is the program's exit line. Recording (or re-recording a
    // replay) writes the file to `path`; replaying with `verify` compares the results. Returns the
    // exit status: 0, kVerifyFailed or (when the file cannot be written) 1; messages go to standard
    // error.
    int finish(const std::string& endLine, const std::string& path, bool verify);

    // Recording: sets an option the session depends on, once the host knows it (whether the
    // bot could look ahead is known only once the window opened or did not).
    void setOption(const std::string& name, const std::string& value);

    // A run ended with this line: its result is the line and the game state now.
    void noteResult(const std::string& line);

    const std::vector<ReplayCheckpoint>& results() const { return results_; }
    const std::string& dataDirectory() const { return scratchDir_; }

    // The options a recorded session depends on, by name.
    static std::vector<std::pair<std::string, std::string>> recordedOptions(const Options& options);
    // The differences between recorded and replayed results, one line each; empty when equal.
    static std::vector<std::string> compareResults(const std::vector<ReplayCheckpoint>& recorded,
                                                   const std::vector<ReplayCheckpoint>& replayed);

  private:
    Mode mode_;
    ReplayFile file_;
    std::size_t nextEvent_ = 0;
    std::vector<ReplayCheckpoint> results_;
    std::string scratchDir_;
    std::string replayPath_;
};

// Hands one recorded input to the game as the host would have.
void applyReplayEvent(const ReplayEvent& event, engine::Application& app);
