// The web client over libcurl against a real HTTP server on the loopback, and the friends'
// picture loader on top of it.
#include "platform/desktop/CurlWebTransport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Classes/UI/FriendPictureLoader.h"
#include "engine/net/WebClient.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// Runs the web client over the real transport against a server inside the test process. Answers
// reach their callbacks while frames are stepped, so tests wait with StepUntil and then check what
// arrived.
class CurlWebTransportTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        runEmptyScene();
        ASSERT_TRUE(server.isRunning());
        engine::WebClient::getInstance().setTransport(std::make_unique<CurlWebTransport>());
    }
    void TearDown() override {
        // Lets held answers go first, so the server is no longer keeping a download open when the
        // transport is taken away.
        server.release();
        engine::WebClient::getInstance().setTransport(nullptr);
        EngineFixture::TearDown();
    }
    // Makes a real PNG by saving a plain texture to the data folder and reading the file back.
    // Each pixel takes 4 bytes, so 100 by 100 needs 40000.
    std::vector<unsigned char> Png(int width, int height) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 90);
        engine::Texture* texture = engine::Texture::createWithPixels(width, height, pixels);
        std::string path = dataDir() + "/fixture.png";
        EXPECT_TRUE(engine::ImageFile::savePng(*texture, path));
        std::ifstream file(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
    }
    // Gives up silently after 3000 rounds, at least 6 seconds, so a caller has to check its
    // condition afterwards. The short sleep gives the transfer time between frames.
    void StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    LoopbackHttpServer server;
};

TEST_F(CurlWebTransportTest, ABodyArrivesWholeAndFailuresSayWhy) {
    server.serve("/ok.bin", {'a', 'b', 'c'});
    server.serve("/big.bin", std::vector<unsigned char>(5000, 'x'));
    server.serve("/gone", {'n', 'o'}, 500);
    struct Case {
        std::string strPath;
        // The largest body accepted, in bytes, with 0 for no limit. The limit itself still fits: 3
        // bytes pass with a limit of 3, while 5000 fail with 4999.
        std::size_t uLimit;
        bool bSucceeded;
        std::string strBody;
        std::string strError;
    } aoCases[] = {
        {"/ok.bin", 0, true, "abc", ""},
        {"/ok.bin", 3, true, "abc", ""},
        {"/big.bin", 4999, false, "", "above 4999 bytes"},
        {"/gone", 0, false, "no", "HTTP status 500"},
        {"/missing", 0, false, "", "HTTP status 404"},
    };
    for (const Case& roCase : aoCases) {
        engine::WebResponse oGot;
        bool bAnswered = false;
        engine::WebClient::getInstance().get(
            {server.url(roCase.strPath), roCase.strPath, roCase.uLimit},
            [&](const engine::WebResponse& roResponse) {
                oGot = roResponse;
                bAnswered = true;
            });
        StepUntil([&] { return bAnswered; });
        ASSERT_TRUE(bAnswered) << roCase.strPath;
        EXPECT_EQ(oGot.succeeded, roCase.bSucceeded) << roCase.strPath;
        EXPECT_EQ(oGot.tag, roCase.strPath);
        // An error status still hands over the body the server sent, but a body above the limit is
        // dropped entirely, with no partial data.
        EXPECT_EQ(std::string(oGot.body.begin(), oGot.body.end()), roCase.strBody)
            << roCase.strPath;
        EXPECT_NE(oGot.error.find(roCase.strError), std::string::npos) << oGot.error;
    }
    // A closed port answers as a failure too.
    bool bAnswered = false;
    engine::WebClient::getInstance().get({"http://127.0.0.1:1/x", "closed", 0},
                                         [&](const engine::WebResponse& roResponse) {
                                             EXPECT_FALSE(roResponse.succeeded);
                                             bAnswered = true;
                                         });
    StepUntil([&] { return bAnswered; });
    // Needed because the check inside the callback proves nothing if the callback is never called.
    EXPECT_TRUE(bAnswered);
}

TEST_F(CurlWebTransportTest, FriendPicturesLoadWithinTheirLimitsAndEverythingElseFails) {
    server.serve("/ada.png", Png(100, 100));
    // Small in bytes but 600 pixels wide, so it is the picture's size that gets it refused after
    // the download.
    server.serve("/huge.png", Png(600, 20));
    // One byte above the limit, so the download itself has to fail.
    server.serve("/heavy.png",
                 std::vector<unsigned char>(FriendPictureLoader::_MAX_PICTURE_BYTES + 1, 0));
    // Arrives without an error but is not a picture, so it fails at decoding.
    server.serve("/html.png", {'<', 'h', 't', 'm', 'l', '>'});
    std::vector<std::string> vecLoaded;
    FriendPictureLoader oLoader([&](const std::string& strFBID, engine::Texture* poPicture) {
        vecLoaded.push_back(strFBID + " " + std::to_string(poPicture->getWidth()));
    });
    EXPECT_TRUE(oLoader.Request("ada", server.url("/ada.png")));
    EXPECT_TRUE(oLoader.Request("huge", server.url("/huge.png")));
    EXPECT_TRUE(oLoader.Request("heavy", server.url("/heavy.png")));
    EXPECT_TRUE(oLoader.Request("html", server.url("/html.png")));
    EXPECT_TRUE(oLoader.Request("missing", server.url("/missing.png")));
    // An address that is not a web address is refused at once, before any download starts.
    EXPECT_FALSE(oLoader.Request("local", "file:///etc/passwd"));
    EXPECT_FALSE(oLoader.Request("empty", ""));
    StepUntil([&] { return oLoader.GetPendingCount() == 0; });
    EXPECT_EQ(vecLoaded, std::vector<std::string>{"ada 100"});
    EXPECT_EQ(oLoader._iLoaded, 1);
    // Four failed downloads or pictures and the two refused requests make 6, so refusals are
    // counted too.
    EXPECT_EQ(oLoader._iFailed, 6);
}

TEST_F(CurlWebTransportTest, AnswersForForgottenFriendsOrAGoneLoaderAreDropped) {
    server.serve("/slow.png", Png(50, 50));
    server.serve("/fast.png", Png(60, 60));
    // Keeps this answer back until release, so what happens to the request meanwhile does not
    // depend on timing.
    server.hold("/slow.png");
    std::vector<std::string> vecLoaded;
    auto poLoader = std::make_unique<FriendPictureLoader>(
        [&](const std::string& strFBID, engine::Texture*) { vecLoaded.push_back(strFBID); });
    poLoader->Request("left", server.url("/slow.png"));
    poLoader->Request("stays", server.url("/fast.png"));
    poLoader->Forget("left");
    EXPECT_FALSE(poLoader->IsPending("left"));
    StepUntil([&] { return !vecLoaded.empty(); });
    // The fast picture arrives although the slow one, asked for earlier, is still held: downloads
    // do not wait for each other.
    EXPECT_EQ(vecLoaded, std::vector<std::string>{"stays"});

    // A request replaced for the same friend answers once, with the newer address.
    poLoader->Request("stays", server.url("/slow.png"));
    poLoader->Request("again", server.url("/slow.png"));
    // Requests are counted by friend, and a friend whose picture has loaded can be asked for
    // again.
    EXPECT_EQ(poLoader->GetPendingCount(), 2u);
    poLoader.reset();  // the panel goes while its downloads are still on their way
    // Checked while the server still holds the answers, so the 0 means the loader withdrew its
    // requests, not that they finished.
    EXPECT_EQ(engine::WebClient::getInstance().getPendingCount(), 0u);
    server.release();
    // Steps at least 100 ms after the release, to give a late answer the chance to reach the list
    // if it were still delivered.
    for (int i = 0; i < 50; ++i) {
        stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(vecLoaded, std::vector<std::string>{"stays"});
}

}  // namespace
