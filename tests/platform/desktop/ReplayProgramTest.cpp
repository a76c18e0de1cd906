// Records and replays sessions of the real program, headless, and checks what --verify and the
// refusals say.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/ReplayFile.h"

#ifndef CRYPTRAIL_PROGRAM
#error "CRYPTRAIL_PROGRAM must name the cryptrail program"
#endif

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    // Stays -1 when the program could not be started or did not exit normally, so it matches none
    // of the exit codes the tests expect: 0 for success, 1 for a replay that differs, 2 for a
    // refused file.
    int status = -1;
    std::string output;  // standard output and error together

    // The lines that start with `prefix`, in order.
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> found;
        std::size_t start = 0;
        while (start < output.size()) {
            std::size_t end = output.find('\n', start);
            // A last line without a newline still counts. With one, `start` reaches the size and
            // the loop ends, so "a\n" gives one line and no empty one after it.
            if (end == std::string::npos)
                end = output.size();
            std::string line = output.substr(start, end - start);
            if (line.compare(0, prefix.size(), prefix) == 0)
                found.push_back(line);
            start = end + 1;
        }
        return found;
    }
    bool says(const std::string& text) const { return output.find(text) != std::string::npos; }
};

class ReplayProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X's, so this must be a writable array and not
        // a pointer to a literal. Each test gets a directory of its own and cannot meet another
        // test's files.
        char pattern[] = "/tmp/cryptrail-replay-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The overload with an error code does not throw when something cannot be removed.
        std::error_code error;
        fs::remove_all(dir_, error);
    }

    // Runs the program headless without drawing; `arguments` are added as they are.
    ProgramRun run(const std::string& arguments,
                   const std::string& resources = CRYPTRAIL_RESOURCE_DIR) const {
        // The display variables are removed so that the run cannot depend on a desktop session.
        // TMPDIR points into the test's directory, which is where leftovers() looks. The single
        // quotes keep paths with spaces whole, but a path holding a single quote would end them
        // early; callers quote the paths within `arguments` themselves.
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TMPDIR='" +
                              dir_ + "' '" + std::string(CRYPTRAIL_PROGRAM) +
                              "' --headless --no-render --resources '" + resources + "' " +
                              arguments + " 2>&1";
        ProgramRun result;
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return result;
        char buffer[4096];
        std::size_t got = 0;
        // Reads to the end before pclose(): a program with more output than the pipe holds would
        // otherwise be stuck writing or lose its reader. Appending by count keeps zero bytes as
        // well.
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.output.append(buffer, got);
        int status = pclose(pipe);
        // pclose() gives a wait status, not the exit code, which has to be taken out of it.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    ReplayFile load(const std::string& name) const {
        ReplayFile file;
        std::string error;
        // EXPECT and not ASSERT, since ASSERT can only be used in functions that return void.
        // After a failure the test goes on with whatever `file` holds.
        EXPECT_EQ(loadReplay(path(name), file, error), ReplayReadStatus::Ok) << error;
        return file;
    }
    void save(const std::string& name, const ReplayFile& file) const {
        // A failure here leaves only save(), not the test that called it; the test is still marked
        // as failed.
        ASSERT_TRUE(saveReplay(path(name), file));
    }
    // The scratch directories the program left in its TMPDIR.
    int leftovers() const {
        int count = 0;
        // rfind() from position 0 can only match at the start, and each match adds 1. Files a test
        // makes here must therefore not have names starting with "cryptrail-".
        for (const auto& entry : fs::directory_iterator(dir_))
            count += entry.path().filename().string().rfind("cryptrail-", 0) == 0;
        return count;
    }

    std::string dir_;
};

ReplayEvent tap(std::uint64_t frame, ReplayEvent::Kind kind, float x, float y) {
    ReplayEvent event;
    event.frame = frame;
    event.kind = kind;
    event.touchId = 0;
    event.x = x;
    event.y = y;
    return event;
}

TEST_F(ReplayProgramTest, ABotThatLooksAheadIsKeptAsSuchAndReplaysAsRecorded) {
    ProgramRun recorded = run("--autoplay --foresight --frames 1200 --seed 4 --record '" +
                              path("looking.replay") + "'");
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    EXPECT_EQ(load("looking.replay").option("foresight"), "1");
    // Its copies of the game choose the same again, so the state at the end is the same.
    ProgramRun replayed = run("--replay '" + path("looking.replay") + "' --verify");
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    // The session's end counts as a result too, so the 1 means that no run was finished within the
    // 1200 frames.
    EXPECT_TRUE(replayed.says("verify: 1 results over 1200 frames as recorded")) << replayed.output;
}

TEST_F(ReplayProgramTest, TheBotsRunsReplayAsRecorded) {
    ProgramRun recorded =
        run("--autoplay --runs 2 --seed 11 --record '" + path("bot.replay") + "'");
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    std::vector<std::string> runLines = recorded.lines("run ");
    ASSERT_EQ(runLines.size(), 2u) << recorded.output;

    ReplayFile file = load("bot.replay");
    EXPECT_EQ(file.seed, 11);
    EXPECT_EQ(file.option("autoplay"), "1");
    EXPECT_EQ(file.option("runs"), "2");
    EXPECT_EQ(file.option("foresight"), "0");
    EXPECT_TRUE(file.events.empty()) << "the bot's own touches are played again, not kept";
    ASSERT_EQ(file.checkpoints.size(), 3u);  // two runs and the session's end
    // The recording keeps the very line the program printed, so a printed run can be compared with
    // its checkpoint as text.
    EXPECT_EQ(file.checkpoints[0].line, runLines[0]);
    EXPECT_EQ(file.checkpoints[1].line, runLines[1]);
    // A hash that ignored the game's state could be the same for both runs, and comparing it would
    // then prove nothing.
    EXPECT_NE(file.checkpoints[0].stateHash, file.checkpoints[1].stateHash);

    // No option but the file: seed, bot and run count come from it.
    ProgramRun replayed = run("--replay '" + path("bot.replay") + "' --verify");
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(replayed.lines("run "), runLines);
    EXPECT_TRUE(replayed.says("verify: 3 results over " + std::to_string(file.finalFrame) +
                              " frames as recorded"))
        << replayed.output;
    EXPECT_EQ(leftovers(), 0) << "the replay's data directory is left behind";
}

// The recorded results are edited as a change of the game would change them: each difference
// is named, and the program exits 1.
TEST_F(ReplayProgramTest, VerifyNamesEveryDifferenceAndFails) {
    ASSERT_EQ(run("--autoplay --runs 2 --seed 5 --record '" + path("bot.replay") + "'").status, 0);
    const ReplayFile good = load("bot.replay");
    struct Case {
        const char* name;
        void (*edit)(ReplayFile&);
        const char* message;
    };
    // Results are counted from 1, so checkpoints[1] is result 2. The recording has three: two runs
    // and the end. A copy added at the back makes a fourth that the replay never reaches. Removing
    // the first moves the others up, so the replay's first run meets the second run's record and
    // simply differs.
    const Case cases[] = {
        {"run line", [](ReplayFile& f) { f.checkpoints[1].line += "0"; },
         "result 2 differs in its line"},
        {"state hash", [](ReplayFile& f) { f.checkpoints[0].stateHash ^= 1; },
         "result 1 differs in its game state"},
        {"a run more", [](ReplayFile& f) { f.checkpoints.push_back(f.checkpoints.back()); },
         "result 4 missing"},
        {"a run fewer", [](ReplayFile& f) { f.checkpoints.erase(f.checkpoints.begin()); },
         "differs"},
    };
    for (const Case& c : cases) {
        // Each case starts from the unedited recording, so the edits do not add up. save() writes
        // a valid file, which is why the result is 1 for a difference and not 2 for a refusal.
        ReplayFile changed = good;
        c.edit(changed);
        save("changed.replay", changed);
        ProgramRun replayed = run("--replay '" + path("changed.replay") + "' --verify");
        EXPECT_EQ(replayed.status, 1) << c.name << "\n" << replayed.output;
        EXPECT_TRUE(replayed.says(c.message)) << c.name << "\n" << replayed.output;
        EXPECT_TRUE(replayed.says("differs from its recording")) << c.name;
    }
}

// Touches reach the game at their frames: a session with taps on the title ends elsewhere than
// the same session without them, and a recording made with them verifies.
TEST_F(ReplayProgramTest, RecordedTouchesPlayAtTheirFrames) {
    ASSERT_EQ(run("--frames 700 --seed 3 --data-dir '" + path("data") + "' --record '" +
                  path("quiet.replay") + "'")
                  .status,
              0);
    ReplayFile quiet = load("quiet.replay");
    ReplayFile taps = quiet;
    // Taps in the middle of the screen through the logo and both title pages, then on the
    // start button's place.
    for (std::uint64_t frame : {150u, 250u, 350u, 450u}) {
        // Each tap lasts 4 frames and the next starts 100 later, so the events stay in order, and
        // the last, at 454, lies before the final frame. A file breaking either rule would be
        // refused instead of played.
        taps.events.push_back(tap(frame, ReplayEvent::Kind::TouchDown, 320.0f, 568.0f));
        taps.events.push_back(tap(frame + 2, ReplayEvent::Kind::TouchMove, 321.0f, 566.0f));
        taps.events.push_back(tap(frame + 4, ReplayEvent::Kind::TouchUp, 321.0f, 566.0f));
    }
    save("taps.replay", taps);

    // Its results are those of the quiet session: verifying it shows the taps' effect.
    ProgramRun mismatch = run("--replay '" + path("taps.replay") + "' --verify");
    EXPECT_EQ(mismatch.status, 1) << mismatch.output;

    // Without --verify the old results are not compared, so the program exits 0 although they no
    // longer fit. Recording at the same time stores the same touches with the results they really
    // lead to.
    ProgramRun rerecorded =
        run("--replay '" + path("taps.replay") + "' --record '" + path("taps2.replay") + "'");
    ASSERT_EQ(rerecorded.status, 0) << rerecorded.output;
    ReplayFile again = load("taps2.replay");
    EXPECT_EQ(again.events, taps.events);
    EXPECT_EQ(again.seed, 3);
    ProgramRun verified = run("--replay '" + path("taps2.replay") + "' --verify");
    EXPECT_EQ(verified.status, 0) << verified.output;
}

// A replay starts from the saves the session started from, in a directory of its own: the
// player's files are neither read nor changed.
TEST_F(ReplayProgramTest, TheRecordedSavesAreTheReplaysStart) {
    std::string data = path("data");
    // This first session is only there to leave a save behind, so that the recorded one below has
    // something to start from.
    ASSERT_EQ(run("--autoplay --runs 1 --seed 9 --data-dir '" + data + "'").status, 0);
    ASSERT_TRUE(fs::exists(data + "/Pdf.bin"));
    ProgramRun recorded = run("--autoplay --runs 1 --seed 9 --data-dir '" + data + "' --record '" +
                              path("second.replay") + "'");
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    ReplayFile file = load("second.replay");
    bool hasSave = false;
    for (const auto& saved : file.savedFiles)
        hasSave = hasSave || saved.first == "Pdf.bin";
    EXPECT_TRUE(hasSave) << "the player's save is not in the recording";

    // The player's data changes after the recording; the replay does not see it.
    fs::remove_all(data);
    fs::create_directories(data);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the program starts.
    std::ofstream(data + "/Pdf.bin") << "not a save";
    // The data directory is named on purpose: the replay must pass although the save there is
    // unusable, and the text must be unchanged afterwards, which shows that nothing was written to
    // it.
    ProgramRun replayed =
        run("--replay '" + path("second.replay") + "' --verify --data-dir '" + data + "'");
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    std::ifstream kept(data + "/Pdf.bin");
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not a save");
}

TEST_F(ReplayProgramTest, WithoutASeedTheClocksSeedIsKept) {
    ProgramRun recorded = run("--autoplay --runs 1 --record '" + path("clock.replay") + "'");
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    ReplayFile file = load("clock.replay");
    EXPECT_TRUE(recorded.says("recording with seed " + std::to_string(file.seed)));
    // Only the file can supply the seed here, so a match shows that the kept seed is the one the
    // session really used.
    EXPECT_EQ(run("--replay '" + path("clock.replay") + "' --verify").status, 0);
}

TEST_F(ReplayProgramTest, FilesFromElsewhereOrDamagedAreRefused) {
    ASSERT_EQ(run("--frames 60 --seed 1 --record '" + path("short.replay") + "'").status, 0);
    ReplayFile other = load("short.replay");
    // Only the fingerprint changes, and save() gives the file a fitting checksum, so the build is
    // the only ground for refusal.
    other.buildFingerprint = "cryptrail 0.9 some other compiler";
    save("other-build.replay", other);
    ProgramRun build = run("--replay '" + path("other-build.replay") + "' --verify");
    EXPECT_EQ(build.status, 2) << build.output;
    EXPECT_TRUE(build.says("recorded by another build (cryptrail 0.9 some other compiler)"))
        << build.output;

    // The same content with one file changed by a byte.
    std::string content = path("content");
    fs::copy(CRYPTRAIL_RESOURCE_DIR, content, fs::copy_options::recursive);
    {
        // A space after the end of JSON text does not change its meaning, so only a comparison of
        // the bytes can notice it. The inner block closes the stream, and so writes the space out,
        // before the program runs.
        std::ofstream text(content + "/Data/Text.json", std::ios::app);
        text << " ";
    }
    ProgramRun changed = run("--replay '" + path("short.replay") + "' --verify", content);
    EXPECT_EQ(changed.status, 2) << changed.output;
    EXPECT_TRUE(changed.says("recorded with other content")) << changed.output;

    std::ifstream in(path("short.replay"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    std::string flipped = bytes;
    // One bit in the middle of the file, away from the magic and the lengths at the front, so that
    // the checksum is what catches it.
    flipped[flipped.size() / 2] ^= 0x01;
    const Case cases[] = {
        {"cut short", bytes.substr(0, bytes.size() - 3), "truncated"},
        {"a byte changed", flipped, "checksum mismatch"},
        {"another kind of file", "PNG not a replay at all", "bad magic"},
        {"empty", "", "bad magic"},
    };
    for (const Case& c : cases) {
        // The same file is replaced for each case; truncating it keeps bytes of a longer earlier
        // case from remaining behind a shorter one.
        std::ofstream(path("damaged.replay"), std::ios::binary | std::ios::trunc) << c.bytes;
        ProgramRun damaged = run("--replay '" + path("damaged.replay") + "' --verify");
        EXPECT_EQ(damaged.status, 2) << c.name << "\n" << damaged.output;
        EXPECT_TRUE(damaged.says("refused")) << c.name << "\n" << damaged.output;
        EXPECT_TRUE(damaged.says(c.message)) << c.name << "\n" << damaged.output;
    }
    EXPECT_EQ(run("--replay '" + path("missing.replay") + "'").status, 2);
    // Checked after all the runs above, so a refused replay must leave no scratch directory
    // either.
    EXPECT_EQ(leftovers(), 0);
}

}  // namespace
