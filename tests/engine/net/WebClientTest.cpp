/*
 * Runs the web client against a transport that holds back its answers until the test opens a gate,
 * so delivery and cancelling can be checked at chosen moments. A request goes from the test's
 * thread to a fetch on another thread, waits there, and comes back as a callback once frames are
 * stepped. The client is a single shared instance, so the fixture gives it a new transport before
 * a test and takes it away afterwards. Tests that need a transfer under way wait for the starts
 * first, then cancel or release.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/WebClient.h"
#include "tests/support/EngineFixture.h"

namespace {

// Answers every request with its tag as the body, from the worker thread, after the test
// lets it go (so a test can cancel while a transfer is under way).
class GatedTransport : public engine::WebTransport {
  public:
    // The second argument is ignored, so only release() ends the wait. A cancelled fetch therefore
    // still returns a 200 answer, and keeping it from the callback is left to the client.
    engine::WebResponse fetch(const engine::WebRequest& request,
                              const std::atomic<bool>&) override {
        std::unique_lock<std::mutex> lock(mutex);
        ++started;
        startedChanged.notify_all();
        // Waiting gives up the mutex, so several fetches can be held here at once and release()
        // can get in. The flag is never reset: a fetch that starts after release() passes straight
        // through.
        open.wait(lock, [this] { return released; });
        engine::WebResponse response;
        response.succeeded = true;
        response.status = 200;
        // The answer's own tag field stays unset here, so a test that finds response.tag equal to
        // the body shows that the client filled it in.
        response.body.assign(request.tag.begin(), request.tag.end());
        return response;
    }
    // Counts starts since the transport was made, not fetches still running. There is no time
    // limit: with the gate closed, waiting for 2 returns only if two fetches can be under way
    // together.
    void waitForStarts(int count) {
        std::unique_lock<std::mutex> lock(mutex);
        startedChanged.wait(lock, [&] { return started >= count; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        open.notify_all();
    }

    std::mutex mutex;
    std::condition_variable open;
    std::condition_variable startedChanged;
    int started = 0;
    bool released = false;
};

class WebClientTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        runEmptyScene();
        auto owned = std::make_unique<GatedTransport>();
        // Taken before the move below, which leaves `owned` empty; the tests need the pointer to
        // work the gate.
        transport = owned.get();
        client().setTransport(std::move(owned));
    }
    void TearDown() override {
        // The gate opens before the transport is replaced, as a fetch still held there would
        // otherwise never return.
        transport->release();
        client().setTransport(nullptr);
        EngineFixture::TearDown();
    }
    static engine::WebClient& client() { return engine::WebClient::getInstance(); }
    // Frames until the queue has delivered `count` answers' tasks or a bound is hit.
    void stepUntil(const std::function<bool()>& done) {
        // Gives up after 2000 frames, at least two seconds with the sleeps, and reports nothing
        // itself, so callers check their condition again afterwards.
        for (int i = 0; i < 2000 && !done(); ++i) {
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    GatedTransport* transport = nullptr;
};

TEST(WebAddress, OnlyHttpAndHttpsWithAHostAndNoBlanksAreFetched) {
    struct Case {
        const char* szUrl;
        bool bFetched;
    } aoCases[] = {
        {"http://example.org/a.png", true},
        {"https://127.0.0.1:8080/p?x=1", true},
        {"HTTP://example.org/", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org/a", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"https:///path", false},
        {"http://exa mple.org/", false},
        {"http://example.org/\n", false},
        {"", false},
        {"-https://example.org", false},
    };
    for (const Case& roCase : aoCases)
        EXPECT_EQ(engine::WebClient::isWebAddress(roCase.szUrl), roCase.bFetched) << roCase.szUrl;
}

TEST_F(WebClientTest, AnswersComeOnTheMainThreadAtALaterFrameWithTheirTag) {
    std::vector<std::string> bodies;
    std::vector<std::thread::id> threads;
    for (const char* tag : {"one", "two"}) {
        engine::WebRequest request{"http://example.org/", tag, 0};
        // A non-zero return means the request was accepted; a refused address gives 0.
        EXPECT_NE(client().get(request,
                               [&](const engine::WebResponse& response) {
                                   bodies.emplace_back(response.body.begin(), response.body.end());
                                   // Each answer is compared with its own tag, not with a fixed
                                   // order, since the two fetches may finish either way round.
                                   EXPECT_EQ(response.tag, std::string(response.body.begin(),
                                                                       response.body.end()));
                                   threads.push_back(std::this_thread::get_id());
                               }),
                  0u);
    }
    transport->waitForStarts(2);
    transport->release();
    // Nothing is called back before a frame runs the main-thread queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(bodies.empty());
    stepUntil([&] { return bodies.size() == 2; });
    ASSERT_EQ(bodies.size(), 2u);
    for (const std::thread::id& id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(client().getPendingCount(), 0u);
}

TEST_F(WebClientTest, RefusedAddressesAreNeverFetchedNorAnswered) {
    bool answered = false;
    EXPECT_EQ(client().get({"file:///etc/hosts", "x", 0},
                           [&](const engine::WebResponse&) { answered = true; }),
              0u);
    stepFrames(3);
    EXPECT_FALSE(answered);
    EXPECT_EQ(transport->started, 0);
}

TEST_F(WebClientTest, AGroupThatGoesCancelsItsRequestsEvenMidTransfer) {
    int answers = 0;
    auto group = std::make_unique<engine::WebRequestGroup>();
    group->get({"http://example.org/1", "a", 0}, [&](const engine::WebResponse&) { ++answers; });
    group->get({"http://example.org/2", "b", 0}, [&](const engine::WebResponse&) { ++answers; });
    EXPECT_EQ(group->getPendingCount(), 2u);
    // Without this wait the group could go before its fetches began, and the test would not cover
    // a transfer under way.
    transport->waitForStarts(2);
    group.reset();
    // The count drops at once, while both fetches are still held at the gate.
    EXPECT_EQ(client().getPendingCount(), 0u);
    transport->release();

    // A request of someone else still arrives, and the cancelled ones stay silent.
    bool other = false;
    client().get({"http://example.org/3", "c", 0},
                 [&](const engine::WebResponse&) { other = true; });
    stepUntil([&] { return other; });
    EXPECT_TRUE(other);
    stepFrames(3);
    EXPECT_EQ(answers, 0);
}

TEST_F(WebClientTest, WithoutATransportEveryRequestFailsAtTheNextFrame) {
    transport->release();
    client().setTransport(nullptr);
    engine::WebResponse got;
    bool answered = false;
    client().get({"https://example.org/p.png", "t", 0}, [&](const engine::WebResponse& response) {
        got = response;
        answered = true;
    });
    // Even a request that fails for want of a transport is not answered from inside get().
    EXPECT_FALSE(answered);
    stepFrames(1);
    ASSERT_TRUE(answered);
    EXPECT_FALSE(got.succeeded);
    EXPECT_EQ(got.tag, "t");
    // The fixture's tear-down releases the transport it made.
    auto owned = std::make_unique<GatedTransport>();
    transport = owned.get();
    client().setTransport(std::move(owned));
}

}  // namespace
