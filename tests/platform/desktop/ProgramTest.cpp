// Runs the real program the way a player or CI does, without a display.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
    // How many different colours the rectangle holds (at most `limit` are counted).
    int colourCount(int x0, int y0, int x1, int y1, int limit = 64) const {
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

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/cryptrail-program-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    // Runs the program with no display named, whatever the machine running the tests has.
    // `environment` adds variables ("NAME=value ...") for the program.
    ProgramRun run(const std::string& arguments, const std::string& environment = "") const {
        std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment + " '" +
            std::string(CRYPTRAIL_PROGRAM) + "' --data-dir '" + dir_ +
            "/data' --resources '" CRYPTRAIL_RESOURCE_DIR "' " + arguments + " 2>&1";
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

    static bool hasTitleContent() {
        return std::filesystem::exists(CRYPTRAIL_RESOURCE_DIR "/Layer/HeadPage_1.csb") ||
               std::filesystem::exists(CRYPTRAIL_RESOURCE_DIR "/UI/HeadPage_1.csb");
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

    if (!hasTitleContent()) {
        GTEST_SKIP() << "the title page's layouts are not in Resources/ yet: only the bars "
                        "are checked";
    }
    EXPECT_GT(picture.colourCount(80, 0, 720, 1136), 1) << "the title page is one flat colour";
    EXPECT_FALSE(picture.isBlack(80, 0, 720, 1136));
}

// SDL's offscreen display stands in for a desktop: the window loop, its screenshot and the
// mixer (on the dummy audio driver) run as they would on a real one.
TEST_F(ProgramTest, WindowLoopRunsOnAStandInDisplay) {
    ProgramRun result = run("--frames 20 --size 800x1136 --screenshot '" + dir_ + "/window.png'",
                            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("display: 800x1136 window on offscreen"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("audio: playing through dummy"), std::string::npos);
    EXPECT_NE(result.output.find("frames=20"), std::string::npos);
    Picture picture(dir_ + "/window.png");
    ASSERT_TRUE(picture.isLoaded());
    EXPECT_EQ(picture.width(), 800);
    EXPECT_EQ(picture.height(), 1136);
    EXPECT_TRUE(picture.isBlack(0, 0, 80, 1136));
    EXPECT_TRUE(picture.isBlack(720, 0, 800, 1136));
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

TEST_F(ProgramTest, BadOptionsStopBeforeRunning) {
    ProgramRun result = run("--size 12");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find("usage: cryptrail"), std::string::npos);
}

}  // namespace
