/*
 * Records a play session and plays it back, with the seed, options, saves, inputs and results all
 * held in file_. A recording fills it in beginRecording, appends inputs through noteEvent, and
 * gets its results and final frame in finish, which writes it out. A replay loads it in
 * beginReplay, which must succeed before feedFrame, isFinished and finish have a session to work
 * with. Results of either mode gather in results_, and finish saves them or compares them with the
 * loaded ones. Frame numbers on both sides come from the Director's total frame count, which is
 * what lines inputs and results up.
 */
#include "platform/desktop/ReplaySession.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Classes/Frame/MyStateHash.h"
#include "engine/app/Application.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextField.h"
#include "platform/desktop/Fingerprint.h"
#include "platform/desktop/Options.h"

namespace {

// Pads to 16 digits, so 255 becomes 00000000000000ff and two hashes can be compared digit by
// digit.
std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "%016" PRIx64, value);
    return text;
}

std::string describe(const ReplayCheckpoint& result) {
    return "\"" + result.line + "\" at frame " + std::to_string(result.frame) + ", state " +
           hex(result.stateHash);
}

// "result N at frame F: LINE (state HASH)".
std::string describeResult(std::size_t index, const ReplayCheckpoint& result) {
    // The index counts from 0 but is shown from 1, as in compareResults, so "result 3" means the
    // same entry in both kinds of message.
    return "result " + std::to_string(index + 1) + " at frame " + std::to_string(result.frame) +
           ": " + result.line + " (state " + hex(result.stateHash) + ")";
}

// The regular files directly in the data directory, which hold every save and setting.
bool snapshotDataDirectory(const std::string& dataDir,
                           std::vector<std::pair<std::string, std::string>>& files,
                           std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(dataDir, code), end; !code && it != end; it.increment(code)) {
        if (it->is_regular_file(code))
            paths.push_back(it->path());
    }
    if (code) {
        error = "cannot list the data directory " + dataDir;
        return false;
    }
    // Directory order is unspecified; sorting gives the same saves the same order in every
    // recording.
    std::sort(paths.begin(), paths.end());
    if (paths.size() > ReplayFile::kMaxSavedFiles) {
        error = "the data directory " + dataDir + " holds more files than a replay keeps";
        return false;
    }
    std::size_t total = 0;
    // A failure part way leaves the files read so far in `files`, so the list is usable only after
    // a true return.
    for (const fs::path& path : paths) {
        std::string bytes;
        ReplayReadStatus status = readReplayBytes(path.string(), bytes, error);
        if (status != ReplayReadStatus::Ok)
            return false;
        total += bytes.size();
        // Both limits are inclusive, and the total is a running sum, so reading stops at the first
        // file that passes either one.
        if (bytes.size() > ReplayFile::kMaxSavedFileBytes ||
            total > ReplayFile::kMaxSavedTotalBytes) {
            error = "the data directory " + dataDir + " holds more than a replay keeps";
            return false;
        }
        // Just the name is kept, without its directory, because beginReplay writes the file into a
        // different one.
        files.emplace_back(path.filename().string(), std::move(bytes));
    }
    return true;
}

}  // namespace

// Touches are queued on the Director in design space, so the window size at playback does not
// shift them. Lifecycle and text events act at once, during this call.
void applyReplayEvent(const ReplayEvent& event, engine::Application& app) {
    engine::Director& director = engine::Director::getInstance();
    engine::Vec2 point(event.x, event.y);
    switch (event.kind) {
        case ReplayEvent::Kind::TouchDown:
            director.queueTouchInDesignSpace(engine::TouchPhase::Began, event.touchId, point);
            break;
        case ReplayEvent::Kind::TouchMove:
            director.queueTouchInDesignSpace(engine::TouchPhase::Moved, event.touchId, point);
            break;
        case ReplayEvent::Kind::TouchUp:
            director.queueTouchInDesignSpace(engine::TouchPhase::Ended, event.touchId, point);
            break;
        case ReplayEvent::Kind::TouchCancel:
            director.queueTouchInDesignSpace(engine::TouchPhase::Cancelled, event.touchId, point);
            break;
        case ReplayEvent::Kind::Background:
            app.applicationDidEnterBackground();
            break;
        case ReplayEvent::Kind::Foreground:
            app.applicationWillEnterForeground();
            break;
        case ReplayEvent::Kind::Text:
            // The focused field is looked up at playback rather than recorded. With no field
            // focused the text is dropped, as SdlInput::typeText does with live input.
            if (engine::ui::TextField* field = engine::ui::TextField::getFocusedField())
                field->insertText(event.text);
            break;
        case ReplayEvent::Kind::DeleteBackward:
            if (engine::ui::TextField* field = engine::ui::TextField::getFocusedField())
                field->deleteBackward();
            break;
    }
}

// scratchDir_ is set only by beginReplay, so a recording session deletes nothing here. The session
// must outlive the game's use of the data directory. The error_code overload keeps a failed
// removal from throwing out of the destructor.
ReplaySession::~ReplaySession() {
    if (!scratchDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratchDir_, ignored);
    }
}

// Flags are written as "1" or "0" and runs as a decimal number, the forms beginReplay parses. A
// new option that affects play needs an entry here and a matching read there.
std::vector<std::pair<std::string, std::string>> ReplaySession::recordedOptions(
    const Options& options) {
    std::vector<std::pair<std::string, std::string>> recorded;
    recorded.emplace_back("offline", options.offline ? "1" : "0");
    recorded.emplace_back("autoplay", options.autoplay ? "1" : "0");
    recorded.emplace_back("runs", std::to_string(options.runs));
    // Whether the bot may look ahead; a session whose bot could not (a window) says so later.
    recorded.emplace_back("foresight", options.autoplay && options.foresight ? "1" : "0");
    return recorded;
}

// Replaces the value in place when the name exists, so names set this way stay unique; otherwise
// appends the pair.
void ReplaySession::setOption(const std::string& name, const std::string& value) {
    for (auto& option : file_.options) {
        if (option.first == name) {
            option.second = value;
            return;
        }
    }
    file_.options.emplace_back(name, value);
}

// The saves are copied as they are at this moment, so call this before the game has changed
// anything in `dataDir`. On failure file_ may be partly filled and the session should not go on.
bool ReplaySession::beginRecording(const Options& options, std::int64_t seed,
                                   const std::string& dataDir, const std::string& resourceDir,
                                   std::string& error) {
    ContentFingerprint content = fingerprintContent(resourceDir);
    if (!content.ok) {
        error = "cannot read the content in " + resourceDir + " to fingerprint it";
        return false;
    }
    file_.buildFingerprint = buildFingerprint();
    file_.dataFingerprint = content.hash;
    file_.dataFileCount = content.fileCount;
    file_.seed = seed;
    file_.options = recordedOptions(options);
    if (!snapshotDataDirectory(dataDir, file_.savedFiles, error))
        return false;
    return true;
}

// The file is checked before anything is created or `options` is touched, so a refusal over build
// or content leaves both the disk and the options as they were.
int ReplaySession::beginReplay(const std::string& path, const std::string& resourceDir,
                               Options& options, bool rerecord, std::string& error) {
    replayPath_ = path;
    std::string why;
    if (loadReplay(path, file_, why) != ReplayReadStatus::Ok) {
        error = "replay " + path + " refused: " + why;
        return kRefused;
    }
    std::string build = buildFingerprint();
    ContentFingerprint content = fingerprintContent(resourceDir);
    if (rerecord) {
        if (!content.ok) {
            error = "cannot read the content in " + resourceDir + " to fingerprint it";
            return kRefused;
        }
        if (file_.buildFingerprint != build || content.hash != file_.dataFingerprint ||
            content.fileCount != file_.dataFileCount) {
            std::fprintf(stderr,
                         "cryptrail: re-recording %s, made by another build or with other "
                         "content, with this build and content\n",
                         path.c_str());
        }
        // Taking over this build's fingerprints makes the two checks below pass, and finish()
        // later saves them with the new results. The inputs, seed and saves stay those of the
        // loaded file.
        file_.buildFingerprint = build;
        file_.dataFingerprint = content.hash;
        file_.dataFileCount = content.fileCount;
    }
    if (file_.buildFingerprint != build) {
        error = "replay " + path + " refused: recorded by another build (" +
                file_.buildFingerprint + "), this one is " + build;
        return kRefused;
    }
    if (!content.ok || content.hash != file_.dataFingerprint ||
        content.fileCount != file_.dataFileCount) {
        error = "replay " + path + " refused: recorded with other content (" +
                std::to_string(file_.dataFileCount) + " files, fingerprint " +
                hex(file_.dataFingerprint) + "), " + resourceDir + " has " +
                std::to_string(content.fileCount) + " files, fingerprint " + hex(content.hash);
        return kRefused;
    }

    // The saves go to a private directory, so a replay neither reads nor changes the player's.
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the directory would land at the root of the file
    // system.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/cryptrail-replay-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a zero
    // byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error = "cannot make a data directory for the replay in " + pattern;
        return kRefused;
    }
    // Stored before the saves are written, so the destructor also cleans up when one of the writes
    // below fails.
    scratchDir_ = name.data();
    for (const auto& saved : file_.savedFiles) {
        std::ofstream out(scratchDir_ + "/" + saved.first, std::ios::binary);
        out.write(saved.second.data(), static_cast<std::streamsize>(saved.second.size()));
        // A file that could not be opened is caught here too, since writing to an unopened stream
        // sets its failure state.
        if (!out) {
            error = "cannot write the recorded save " + saved.first;
            return kRefused;
        }
    }

    options.dataDir = scratchDir_;
    options.hasSeed = true;
    options.seed = static_cast<long>(file_.seed);
    options.frames = static_cast<long>(file_.finalFrame);
    options.offline = file_.option("offline") == "1";
    options.autoplay = file_.option("autoplay") == "1";
    // A file without this option gives -1, which also keeps the runs > 0 case below from applying.
    options.runs = std::strtol(file_.option("runs", "-1").c_str(), nullptr, 10);
    // Sessions from before the bot looked ahead played without it.
    options.foresight = file_.option("foresight", "0") == "1";
    // Played again to be recorded anew, a session that ended after its runs ends after them
    // again, however long they take now.
    if (rerecord && options.runs > 0)
        options.frames = -1;
    return 0;
}

// The frame and the state hash are read at the moment of the call, so it has to come before the
// game moves on from the state being recorded.
void ReplaySession::noteResult(const std::string& line) {
    ReplayCheckpoint result;
    result.frame = engine::Director::getInstance().getTotalFrames();
    result.line = line;
    result.stateHash = MyStateHash::HashGameState();
    results_.push_back(std::move(result));
}

// Ignored while replaying. Otherwise inputs noted during a re-recording would be appended to the
// loaded list, and feedFrame would play them a second time.
void ReplaySession::noteEvent(ReplayEvent event) {
    if (mode_ != Mode::Record)
        return;
    event.frame = engine::Director::getInstance().getTotalFrames();
    file_.events.push_back(std::move(event));
}

// Relies on events being in ascending frame order, as noteEvent appends them. With events at
// frames 10, 10 and 12, frame 10 applies two, frame 11 none and frame 12 the last. Comparing with
// <= means an event whose frame was passed is applied late rather than blocking the ones behind
// it.
void ReplaySession::feedFrame(engine::Application& app) {
    std::uint64_t frame = engine::Director::getInstance().getTotalFrames();
    while (nextEvent_ < file_.events.size() && file_.events[nextEvent_].frame <= frame)
        applyReplayEvent(file_.events[nextEvent_++], app);
}

bool ReplaySession::isFinished() const {
    return engine::Director::getInstance().getTotalFrames() >= file_.finalFrame;
}

std::vector<std::string> ReplaySession::compareResults(
    const std::vector<ReplayCheckpoint>& recorded, const std::vector<ReplayCheckpoint>& replayed) {
    std::vector<std::string> differences;
    // Results are paired by position, not by content. With 3 recorded and 2 replayed, the first
    // two are compared and the third is reported missing; one lost in the middle makes the later
    // pairs differ as well.
    std::size_t common = std::min(recorded.size(), replayed.size());
    for (std::size_t i = 0; i < common; ++i) {
        const ReplayCheckpoint& want = recorded[i];
        const ReplayCheckpoint& got = replayed[i];
        if (want == got)
            continue;
        // Names the first difference in order of weight: a changed line hides a changed state, and
        // a changed state hides a changed frame. Both full results follow in the message, so
        // nothing is lost.
        std::string what = want.line != got.line             ? "line"
                           : want.stateHash != got.stateHash ? "game state"
                                                             : "frame";
        differences.push_back("result " + std::to_string(i + 1) + " differs in its " + what +
                              ": recorded " + describe(want) + ", replayed " + describe(got));
    }
    for (std::size_t i = common; i < recorded.size(); ++i)
        differences.push_back("result " + std::to_string(i + 1) + " missing: recorded " +
                              describe(recorded[i]));
    for (std::size_t i = common; i < replayed.size(); ++i)
        differences.push_back("result " + std::to_string(i + 1) + " is new: replayed " +
                              describe(replayed[i]));
    return differences;
}

int ReplaySession::finish(const std::string& endLine, const std::string& path, bool verify) {
    // The end of the session counts as a result of its own, so a session with 2 finished runs has
    // 3 results. It must be added before results_ is saved or compared, and calling finish twice
    // would add it twice.
    noteResult(endLine);
    std::uint64_t frames = engine::Director::getInstance().getTotalFrames();
    // A replay given a path is a re-recording: its new results replace the loaded ones, and no
    // comparison takes place even with `verify` set.
    if (mode_ == Mode::Record || !path.empty()) {
        file_.checkpoints = results_;
        file_.finalFrame = frames;
        if (!saveReplay(path, file_)) {
            std::fprintf(stderr, "cryptrail: cannot write the replay %s\n", path.c_str());
            return 1;
        }
        for (std::size_t i = 0; i < results_.size(); ++i)
            std::printf("recorded %s\n", describeResult(i, results_[i]).c_str());
        std::fprintf(stderr,
                     "cryptrail: recorded %zu inputs and %zu results over %" PRIu64
                     " frames in %s\n",
                     file_.events.size(), results_.size(), frames, path.c_str());
        return 0;
    }
    if (!verify || !path.empty())
        return 0;
    // Differences go to standard error. When there are none, the results go to standard output in
    // the same form as "recorded" lines, with "verified" in front.
    std::vector<std::string> differences = compareResults(file_.checkpoints, results_);
    for (const std::string& difference : differences)
        std::fprintf(stderr, "cryptrail: verify: %s\n", difference.c_str());
    if (!differences.empty()) {
        std::fprintf(stderr, "cryptrail: verify: %s differs from its recording\n",
                     replayPath_.c_str());
        return kVerifyFailed;
    }
    for (std::size_t i = 0; i < results_.size(); ++i)
        std::printf("verified %s\n", describeResult(i, results_[i]).c_str());
    std::fprintf(stderr, "cryptrail: verify: %zu results over %" PRIu64 " frames as recorded\n",
                 results_.size(), frames);
    return 0;
}
