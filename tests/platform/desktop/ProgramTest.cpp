// Runs the real program the way a player or CI does, without a display.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

#ifndef CRYPTRAIL_PROGRAM
#error "CRYPTRAIL_PROGRAM must name the cryptrail program"
#endif

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;  // standard output and error together
};

// A picture loaded as straight RGBA.
class Picture {
  public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded)
            return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool isLoaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    SDL_Color at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    }
    // Whether every pixel of the rectangle is black.
    bool isBlack(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                SDL_Color c = at(x, y);
                if (c.r || c.g || c.b)
                    return false;
            }
        }
        return true;
    }
    // How many pixels of the rectangle lie within `tolerance` of `colour` on every channel.
    int countNear(int x0, int y0, int x1, int y1, SDL_Color colour, int tolerance) const {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height()); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, width()); ++x) {
                SDL_Color c = at(x, y);
                count += std::abs(c.r - colour.r) <= tolerance &&
                         std::abs(c.g - colour.g) <= tolerance &&
                         std::abs(c.b - colour.b) <= tolerance;
            }
        }
        return count;
    }
    // How many different colours the rectangle holds (at most `limit` are counted).
    int colourCount(int x0, int y0, int x1, int y1, int limit = 64) const {
        x0 = std::clamp(x0, 0, width());
        x1 = std::clamp(x1, 0, width());
        y0 = std::clamp(y0, 0, height());
        y1 = std::clamp(y1, 0, height());
        std::vector<Uint32> seen;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                SDL_Color c = at(x, y);
                Uint32 key = (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
                    seen.push_back(key);
                    if (static_cast<int>(seen.size()) >= limit)
                        return limit;
                }
            }
        }
        return static_cast<int>(seen.size());
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// An engine fixture too: the title layout is read to find where its version text lies.
class ProgramTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        char pattern[] = "/tmp/cryptrail-program-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
        EngineFixture::TearDown();
    }

    // Runs the program with no display named, whatever the machine running the tests has.
    // `environment` adds variables ("NAME=value ...") for the program. Standard error joins the
    // output unless `withErrors` is false.
    ProgramRun run(const std::string& arguments, const std::string& environment = "",
                   bool withErrors = true) const {
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                              environment + " '" + std::string(CRYPTRAIL_PROGRAM) +
                              "' --data-dir '" + dir_ +
                              "/data' --resources '" CRYPTRAIL_RESOURCE_DIR "' " + arguments +
                              (withErrors ? " 2>&1" : " 2>/dev/null");
        ProgramRun result;
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return result;
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.output.append(buffer, got);
        int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // The version text of the title's second page in frame pixels, for a frame as tall as the
    // design area and `barWidth` wider on each side; empty when the layout lacks it.
    static SDL_Rect versionTextBox(int barWidth) {
        engine::FileUtils::getInstance().setSearchPaths({"UI", "Dafault", "Font"});
        engine::Node* root = engine::LayoutReader::createNode("HeadPage_2.csb");
        if (!root)
            return SDL_Rect{0, 0, 0, 0};
        root->setPosition(0, 1136);  // where the title scene puts it
        auto* text = dynamic_cast<engine::ui::Text*>(
            engine::LayoutReader::findNodeByPath(root, "headpage2/Version_Number"));
        if (!text)
            return SDL_Rect{0, 0, 0, 0};
        text->setString(CRYPTRAIL_APP_VERSION);
        const engine::Size& size = text->getContentSize();
        engine::Rect box =
            text->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
        return SDL_Rect{barWidth + static_cast<int>(box.minX()),
                        1136 - static_cast<int>(box.maxY()), static_cast<int>(box.size.width),
                        static_cast<int>(box.size.height)};
    }

    std::string dir_;
};

TEST_F(ProgramTest, RunsHeadlessThroughLogoAndTitleAndPicturesTheTitlePage) {
    ProgramRun early = run("--frames 30");
    EXPECT_EQ(early.status, 0) << early.output;
    EXPECT_NE(early.output.find("cryptrail: scene=logo"), std::string::npos) << early.output;

    // A wider frame than the design area: bars left and right of it.
    ProgramRun title = run("--frames 300 --size 800x1136 --screenshot '" + dir_ + "/title.png'");
    ASSERT_EQ(title.status, 0) << title.output;
    EXPECT_NE(title.output.find("display: no display, running headless"), std::string::npos);
    EXPECT_NE(title.output.find("audio: headless run, sounds are silent"), std::string::npos);
    EXPECT_NE(title.output.find("cryptrail: scene=title"), std::string::npos) << title.output;

    Picture picture(dir_ + "/title.png");
    ASSERT_TRUE(picture.isLoaded());
    ASSERT_EQ(picture.width(), 800);
    ASSERT_EQ(picture.height(), 1136);
    EXPECT_TRUE(picture.isBlack(0, 0, 80, 1136)) << "left bar";
    EXPECT_TRUE(picture.isBlack(720, 0, 800, 1136)) << "right bar";

    EXPECT_GT(picture.colourCount(80, 0, 720, 1136), 1) << "the title page is one flat colour";
    EXPECT_FALSE(picture.isBlack(80, 0, 720, 1136));

    // The version text is cream on the dark ground of the page: its box holds many pixels of
    // the text's colour, the same box just above it none or nearly none.
    SDL_Rect version = versionTextBox(80);
    ASSERT_GT(version.w, 0) << "no version text in the title layout";
    ASSERT_GT(version.h, 0);
    const SDL_Color cream{236, 228, 206, 255};
    int inText = picture.countNear(version.x, version.y, version.x + version.w,
                                   version.y + version.h, cream, 24);
    int above = picture.countNear(version.x, version.y - version.h - 4, version.x + version.w,
                                  version.y - 4, cream, 24);
    EXPECT_GE(inText, 20) << "the version text region is not drawn";
    EXPECT_GT(inText, 4 * above + 10) << "the version text region looks like the bare page";
}

// SDL's offscreen display stands in for a desktop: the window loop, its screenshot and the
// mixer (on the dummy audio driver) run as they would on a real one. The display loads the
// system's graphics drivers, whose own allocations the leak checker would report against us,
// so leak checking is off for this one run (headless runs keep it).
TEST_F(ProgramTest, WindowLoopRunsOnAStandInDisplay) {
    ProgramRun result = run("--frames 20 --size 800x1136 --screenshot '" + dir_ + "/window.png'",
                            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                            "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("display: 800x1136 window on offscreen"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("audio: playing through dummy"), std::string::npos);
    EXPECT_NE(result.output.find("frames=20"), std::string::npos);
    // Opening the window shows and hides it on some drivers: that is no trip to the background.
    EXPECT_EQ(result.output.find("the window is away"), std::string::npos) << result.output;
    Picture picture(dir_ + "/window.png");
    ASSERT_TRUE(picture.isLoaded());
    EXPECT_EQ(picture.width(), 800);
    EXPECT_EQ(picture.height(), 1136);
    EXPECT_TRUE(picture.isBlack(0, 0, 80, 1136));
    EXPECT_TRUE(picture.isBlack(720, 0, 800, 1136));
}

// A DISPLAY naming no desktop leaves SDL only its invisible stand-in drivers: that is no
// display, not a window nobody can see or close. (Looking for the desktop starts the system's
// message bus library, whose own allocation the leak checker would report against us.)
TEST_F(ProgramTest, ADisplayThatIsNotThereMeansHeadless) {
    ProgramRun result = run("--frames 5 --screenshot '" + dir_ + "/gone.png'",
                            "DISPLAY=:31999 WAYLAND_DISPLAY=cryptrail-no-such-display "
                            "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("display: no display"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find(" window on "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("audio: headless run, sounds are silent"), std::string::npos);
    Picture picture(dir_ + "/gone.png");
    ASSERT_TRUE(picture.isLoaded());
    EXPECT_EQ(picture.width(), 640);  // the headless frame, not a stand-in window's size
    EXPECT_EQ(picture.height(), 1136);
}

TEST_F(ProgramTest, NumberedScreenshotsEveryNthFrame) {
    ProgramRun result =
        run("--headless --frames 25 --every 10 --screenshot '" + dir_ + "/shot%d.png'");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/shot10.png"));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/shot20.png"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/shot25.png"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/shot5.png"));
}

TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    ProgramRun unwritable =
        run("--headless --frames 5 --screenshot '" + dir_ + "/no/such/dir/x.png'");
    EXPECT_EQ(unwritable.status, 1) << unwritable.output;
    EXPECT_NE(unwritable.output.find("render: cannot write the screenshot"), std::string::npos);
    // Summary still printed: the run itself happened.
    EXPECT_NE(unwritable.output.find("cryptrail: scene="), std::string::npos);

    ProgramRun undrawn = run("--headless --no-render --frames 5 --screenshot '" + dir_ + "/x.png'");
    EXPECT_EQ(undrawn.status, 1) << undrawn.output;
    EXPECT_NE(undrawn.output.find("screenshot: nothing is drawn"), std::string::npos);
}

// A FIFO in the place of each save once stopped the start for good, without a word: now each
// is refused with a line, the game runs from defaults and leaves them as they are. `timeout`
// (passed where the environment goes, so that env runs it) ends a start that would block.
TEST_F(ProgramTest, AFifoInPlaceOfTheSavesDoesNotStopTheStart) {
    namespace fs = std::filesystem;
    const std::string data = dir_ + "/data/";
    fs::create_directories(data);
    ASSERT_EQ(::mkfifo((data + "Pdf.bin").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((data + "Roach.bin").c_str(), 0600), 0);
    ProgramRun run1 = run("--headless --frames 2", "timeout 60");
    EXPECT_EQ(run1.status, 0) << run1.output;
    EXPECT_NE(run1.output.find("Pdf.bin cannot be read (not a regular file)"), std::string::npos)
        << run1.output;
    EXPECT_NE(run1.output.find("Roach.bin cannot be read (not a regular file)"), std::string::npos)
        << run1.output;
    struct stat info;
    ASSERT_EQ(::lstat((data + "Pdf.bin").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// The saves go to the directory named by --data-dir; a second start reads them instead of
// replacing them with a new player's (a replacement would be a new file, a new inode).
TEST_F(ProgramTest, AFirstStartWritesTheSavesAndTheNextStartReadsThem) {
    namespace fs = std::filesystem;
    ProgramRun first = run("--headless --frames 2");
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string data = dir_ + "/data/";
    ASSERT_TRUE(fs::exists(data + "Pdf.bin"));
    ASSERT_TRUE(fs::exists(data + "Roach.bin"));
    EXPECT_EQ(fs::file_size(data + "Pdf.bin"), 194u);
    EXPECT_EQ(fs::file_size(data + "Roach.bin"), 628u);
    auto inode = [&data](const char* name) {
        struct stat info;
        return ::stat((data + name).c_str(), &info) == 0 ? info.st_ino : 0;
    };
    ino_t player = inode("Pdf.bin");
    ino_t roles = inode("Roach.bin");

    ProgramRun second = run("--headless --frames 2");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(inode("Pdf.bin"), player) << "Pdf.bin was replaced";
    EXPECT_EQ(inode("Roach.bin"), roles) << "Roach.bin was replaced";
    EXPECT_EQ(second.output.find("[Error]"), std::string::npos) << second.output;
    // No temporary file of a replacement is left behind.
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(ProgramTest, ADamagedServicesDatabaseIsOneLogLineAndAFreshStart) {
    namespace fs = std::filesystem;
    const std::string data = dir_ + "/data/";
    fs::create_directories(data);
    std::ofstream(data + "services.sqlite", std::ios::binary) << "not a database at all";
    ProgramRun damaged = run("--headless --no-render --frames 2");
    ASSERT_EQ(damaged.status, 0) << damaged.output;
    EXPECT_NE(damaged.output.find("desktop services: the database " + data +
                                  "services.sqlite cannot be read"),
              std::string::npos)
        << damaged.output;
    EXPECT_TRUE(fs::exists(data + "services.sqlite.damaged"));

    ProgramRun next = run("--headless --no-render --frames 2");
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(next.output.find("desktop services:"), std::string::npos) << next.output;
}

TEST_F(ProgramTest, TheFacebookProfileIsTheDefaultOneOrTheFileNamedAndAFaultyOneStops) {
    ProgramRun standard = run("--headless --no-render --frames 2");
    ASSERT_EQ(standard.status, 0) << standard.output;
    EXPECT_NE(
        standard.output.find("desktop facebook: user 100000000000001 (Morgan Graves), logged out"),
        std::string::npos)
        << standard.output;

    std::ofstream(dir_ + "/profile.json")
        << R"({"user": {"id": "42", "name": "Ann"}, "loggedIn": true})";
    ProgramRun other =
        run("--headless --no-render --frames 2 --facebook '" + dir_ + "/profile.json'");
    ASSERT_EQ(other.status, 0) << other.output;
    EXPECT_NE(other.output.find("desktop facebook: user 42 (Ann), logged in"), std::string::npos)
        << other.output;

    std::ofstream(dir_ + "/broken.json") << R"({"user": {}})";
    ProgramRun broken = run("--headless --frames 2 --facebook '" + dir_ + "/broken.json'");
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.output.find(dir_ + "/broken.json: \"user\" needs an object with an \"id\""),
              std::string::npos)
        << broken.output;
    ProgramRun missing = run("--headless --frames 2 --facebook '" + dir_ + "/none.json'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("cannot read the Facebook profile"), std::string::npos);
}

TEST_F(ProgramTest, TheBotPlaysWholeRunsAndTheSameSeedPlaysTheSameRuns) {
    auto runLines = [](const std::string& output) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < output.size()) {
            std::size_t end = output.find('\n', start);
            if (end == std::string::npos)
                end = output.size();
            std::string line = output.substr(start, end - start);
            if (line.compare(0, 4, "run ") == 0)
                lines.push_back(line);
            start = end + 1;
        }
        return lines;
    };
    const std::string arguments = "--headless --no-render --autoplay --runs 3 --seed 7";
    ProgramRun first = run(arguments);
    ASSERT_EQ(first.status, 0) << first.output;
    std::vector<std::string> lines = runLines(first.output);
    ASSERT_EQ(lines.size(), 3u) << first.output;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        unsigned floors = 0, keys = 0, rescued = 0;
        int number = 0;
        char tail = 0;
        EXPECT_EQ(std::sscanf(lines[i].c_str(), "run %d: floors %u keys %u rescued %u%c", &number,
                              &floors, &keys, &rescued, &tail),
                  4)
            << lines[i];
        EXPECT_EQ(number, static_cast<int>(i + 1));
        EXPECT_GE(floors, 1u);
    }
    EXPECT_NE(first.output.find("cryptrail: scene=main state=5"), std::string::npos);
    // The same seed from a fresh data directory again: the same runs.
    std::error_code error;
    std::filesystem::remove_all(dir_ + "/data", error);
    ProgramRun second = run(arguments, "", false);
    EXPECT_EQ(runLines(second.output), lines) << second.output;
    // Standard output holds the run lines and the closing line, nothing else.
    std::string expected;
    for (const std::string& line : lines)
        expected += line + "\n";
    EXPECT_EQ(second.output.substr(0, expected.size()), expected);
    EXPECT_EQ(second.output.find('\n', expected.size()), second.output.size() - 1) << second.output;
}

TEST_F(ProgramTest, TheBotThatLooksAheadLeavesNoTraceOfItsCopies) {
    // Every file of the data directory with its bytes.
    auto dataFiles = [this] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/data")) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    };
    auto freshRun = [&](const std::string& arguments) {
        std::error_code error;
        std::filesystem::remove_all(dir_ + "/data", error);
        return run(arguments, "", false);
    };
    // Mid-run at the last frame: the copies it played out never reached a result, so none
    // could have saved; only the game itself wrote the data directory, as without the bot's
    // foresight.
    const std::string plain = "--headless --no-render --autoplay --seed 3 --frames 1500";
    ProgramRun without = freshRun(plain);
    ASSERT_EQ(without.status, 0) << without.output;
    const auto writtenWithout = dataFiles();
    ProgramRun first = freshRun(plain + " --foresight");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(dataFiles(), writtenWithout);
    // Standard output holds the closing line once: the copies print nothing, and what this
    // process had buffered is not written again by them.
    EXPECT_EQ(first.output, "cryptrail: scene=main state=3 frames=1500\n");
}

TEST_F(ProgramTest, BadOptionsStopBeforeRunning) {
    ProgramRun result = run("--size 12");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find("usage: cryptrail"), std::string::npos);
}

}  // namespace
