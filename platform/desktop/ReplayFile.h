#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A recorded session: what it was played with (build, content, seed, options, the saves it
// started from), every input the host gave the game with its frame, and what came out (the
// run lines and the game-state hash at the end of each run, and at the end of the session).
// The byte format is in docs/replays.md; reading is bounded and checks everything before it
// allocates.
struct ReplayEvent {
    enum class Kind : std::uint8_t {
        TouchDown = 1,
        TouchMove = 2,
        TouchUp = 3,
        TouchCancel = 4,
        Background = 5,  // the window lost focus or was minimised: the game pauses
        Foreground = 6,  // it is back
        Text = 7,        // typed text for the focused text field
        DeleteBackward = 8,
    };
    std::uint64_t frame = 0;  // frames finished before the event reached the game
    Kind kind = Kind::TouchDown;
    std::int32_t touchId = 0;  // touches only
    float x = 0.0f;            // touches only, design points
    float y = 0.0f;
    std::string text;  // text only

    bool operator==(const ReplayEvent& other) const;
    bool isTouch() const { return kind >= Kind::TouchDown && kind <= Kind::TouchCancel; }
};

struct ReplayCheckpoint {
    std::uint64_t frame = 0;
    std::string line;  // "run N: floors F keys K rescued R", or the session's end line
    std::uint64_t stateHash = 0;
    bool operator==(const ReplayCheckpoint& other) const {
        return frame == other.frame && line == other.line && stateHash == other.stateHash;
    }
};

struct ReplayFile {
    // Limits the reader enforces; a writer never exceeds them.
    static constexpr std::size_t kMaxFileBytes = 256u << 20;
    static constexpr std::size_t kMaxTextBytes = 4096;
    static constexpr std::size_t kMaxOptions = 64;
    static constexpr std::size_t kMaxSavedFiles = 64;
    static constexpr std::size_t kMaxSavedFileBytes = 16u << 20;
    static constexpr std::size_t kMaxSavedTotalBytes = 64u << 20;
    static constexpr std::uint32_t kFormatVersion = 1;

    std::string buildFingerprint;
    std::uint64_t dataFingerprint = 0;
    std::uint32_t dataFileCount = 0;
    std::int64_t seed = 0;
    // Options the run depends on, by name ("autoplay", "runs", "offline", ...).
    std::vector<std::pair<std::string, std::string>> options;
    // The files of the data directory the session started with (saves, settings), by name.
    std::vector<std::pair<std::string, std::string>> savedFiles;
    std::vector<ReplayEvent> events;  // in frame order
    std::vector<ReplayCheckpoint> checkpoints;
    std::uint64_t finalFrame = 0;  // frames the session ran

    // The value of an option, or `fallback`.
    std::string option(const std::string& name, const std::string& fallback = "") const;
};

enum class ReplayReadStatus {
    Ok,
    Unreadable,
    BadMagic,
    BadVersion,
    Truncated,
    BadChecksum,
    BadData
};

// The bytes of a file; Unreadable when missing, a directory, or above the size limit.
ReplayReadStatus readReplayBytes(const std::string& path, std::string& bytes, std::string& error);
// Parses and checks a whole file's bytes; on failure `error` says what is wrong.
ReplayReadStatus parseReplay(const std::uint8_t* data, std::size_t size, ReplayFile& file,
                             std::string& error);
ReplayReadStatus loadReplay(const std::string& path, ReplayFile& file, std::string& error);

std::string serializeReplay(const ReplayFile& file);
// The checksum the last eight bytes of a file hold, over every byte before them (for tools and
// tests that build files by hand).
std::uint64_t replayChecksum(const std::uint8_t* data, std::size_t size);
// Writes the file crash-safely; false when it cannot.
bool saveReplay(const std::string& path, const ReplayFile& file);
