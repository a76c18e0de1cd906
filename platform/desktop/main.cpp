// The desktop host of Cryptrail: runs the game in a window, or headless frame by frame.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Frame/AppDelegate.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Platform/FacebookPlugin.h"
#include "engine/io/FileUtils.h"
#include "engine/net/WebClient.h"
#include "engine/scene/Director.h"
#include "platform/desktop/AutoPlayer.h"
#include "platform/desktop/CurlWebTransport.h"
#include "platform/desktop/DesktopFacebookPlugin.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopJniItf.h"
#include "platform/desktop/Options.h"
#include "platform/desktop/ReplaySession.h"
#include "platform/desktop/RunReport.h"
#include "platform/desktop/SoakStats.h"

#ifndef CRYPTRAIL_RESOURCE_DIR
// Used only when the build defines no path; a directory given in the options wins over both.
#define CRYPTRAIL_RESOURCE_DIR "Resources"
#endif
#ifndef CRYPTRAIL_FACEBOOK_PROFILE
#define CRYPTRAIL_FACEBOOK_PROFILE "facebook-profile.json"
#endif
#ifndef CRYPTRAIL_APP_VERSION
#define CRYPTRAIL_APP_VERSION ""
#endif

namespace {

// These names go into the closing line, which is printed and also handed to the replay session.
const char* sceneName(int type) {
    switch (type) {
        case SceneType_Main:
            return "main";
        case SceneType_Logo:
            return "logo";
        case SceneType_Home:
            return "title";
        default:
            return "none";
    }
}

}  // namespace

// Returns 2 for bad options or a bad profile, 1 when the data directory or the recording cannot be
// set up, and the session's own code for a refused replay. Otherwise the result is that of the
// host or, if that is 0, of the replay's closing check.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "cryptrail: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(usageText(), stdout);
        return 0;
    }

    // The Facebook stand-in's profile is read first, so a faulty one stops the run at once.
    DesktopFacebookPlugin::Profile facebookProfile;
    std::string profilePath =
        options.facebookProfile.empty() ? CRYPTRAIL_FACEBOOK_PROFILE : options.facebookProfile;
    if (!DesktopFacebookPlugin::loadProfile(profilePath, facebookProfile, error)) {
        std::fprintf(stderr, "cryptrail: %s\n", error.c_str());
        return 2;
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string resourceDir =
        options.resourceDir.empty() ? CRYPTRAIL_RESOURCE_DIR : options.resourceDir;
    files.setResourceRoot(resourceDir);

    // A replay brings its own seed, saves, frame count and the options its runs depend on.
    std::unique_ptr<ReplaySession> replay;
    // Comes before the data directory, the seed and the bot's settings are taken from the options
    // further down.
    if (!options.replayFile.empty()) {
        replay = std::make_unique<ReplaySession>(ReplaySession::Mode::Replay);
        int refused = replay->beginReplay(options.replayFile, resourceDir, options,
                                          !options.recordFile.empty(), error);
        if (refused) {
            std::fprintf(stderr, "cryptrail: %s\n", error.c_str());
            return refused;
        }
    }
    if (replay && options.autoplay && options.foresight && !options.headless) {
        // Its bot chose by playing copies of the game, which only a headless process makes.
        std::fprintf(stderr,
                     "cryptrail: the recorded bot looked ahead, which only a headless run "
                     "can; replaying headless\n");
        // Has to be set before DesktopHost is built from the options.
        options.headless = true;
    }
    std::string dataDir = options.dataDir.empty() ? defaultDataDirectory() : options.dataDir;
    // The bot plays from a fresh start unless told where, so the same seed plays the same runs.
    std::string scratchDir;
    if (options.autoplay && options.dataDir.empty()) {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal. If it fails, dataDir keeps the default directory and
        // scratchDir stays empty.
        char pattern[] = "/tmp/cryptrail-autoplay-XXXXXX";
        if (char* made = mkdtemp(pattern)) {
            scratchDir = made;
            dataDir = scratchDir;
        }
    }
    if (!engine::FileUtils::createDirectories(dataDir)) {
        std::fprintf(stderr, "cryptrail: cannot create the data directory %s\n", dataDir.c_str());
        return 1;
    }
    files.setWritablePath(dataDir);
    // A seed given by the user is kept, and a replay never gets one from the clock.
    if (!options.recordFile.empty() && !options.hasSeed && !replay) {
        // Drawn from the clock only here, and kept in the recording.
        options.seed = static_cast<long>(std::time(nullptr));
        options.hasSeed = true;
    }
    if (options.hasSeed)
        AppDelegate::SetRandomSeed(options.seed);
    // A replay that is also to be recorded keeps its one session; the record file is then passed
    // to finish() at the end.
    if (!options.recordFile.empty() && !replay) {
        replay = std::make_unique<ReplaySession>(ReplaySession::Mode::Record);
        // Begins before the services and the game start running.
        if (!replay->beginRecording(options, options.seed, dataDir, resourceDir, error)) {
            std::fprintf(stderr, "cryptrail: cannot record: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "cryptrail: recording with seed %ld\n", options.seed);
    }

    // The app's Java side, answering in-process with its services kept in the data directory.
    DesktopJniItf::Settings javaSettings;
    // Lies in the data directory, so a bot run in a scratch directory also starts with its own
    // services database.
    javaSettings.databasePath = dataDir + "/services.sqlite";
    javaSettings.version = CRYPTRAIL_APP_VERSION;
    javaSettings.networkLinked = !options.offline;
    DesktopJniItf javaSide(javaSettings);
    // The bridge is given the address of a local object, so the binding is taken back before
    // main() returns.
    JniItfBridge::SetBinding(&javaSide);

    // Friends who play have records in the local ranking service, so their scores come back.
    DesktopFacebookPlugin facebook(std::move(facebookProfile));
    // Writes into the store of javaSide, which therefore has to be constructed first.
    facebook.publishFriendRecords(javaSide.getStore());
    FacebookPlugin::SetBinding(&facebook);

    engine::WebClient::getInstance().setTransport(std::make_unique<CurlWebTransport>());

    int status = 0;
    {
        // The block ends the lives of the host, report, bot and statistics before the bindings
        // they may rely on are removed below.
        DesktopHost host(options);
        host.setReplaySession(replay.get());
        RunReport report;
        if (replay)
            report.setLineListener([&](const std::string& line) { replay->noteResult(line); });
        AutoPlayer bot;
        bool botSetUp = false;
        SoakStats stats(report, options.statsEvery);
        if (options.autoplay || options.runs > 0 || options.statsEvery > 0) {
            // The hook refers to locals of this block, so it may run only while they exist, which
            // holds as host.run() returns inside it. It is installed only when the bot, a run
            // limit or statistics need it.
            host.setFrameHook(
                [&] {
                    // Tested before anything else, so once the wanted number of runs is finished
                    // neither the statistics nor the bot act again; false asks the host to stop.
                    if (options.runs > 0 && report.finishedRuns() >= options.runs)
                        return false;
                    if (options.statsEvery > 0)
                        stats.beforeFrame();
                    // Done once, on the first call of the hook. Foresight needs both the option
                    // and a headless host; in a window the bot plays on without it.
                    if (options.autoplay && !botSetUp) {
                        // A copy of the game must never touch a window or an audio device.
                        bot.setForesight(options.foresight && host.isHeadless());
                        if (options.foresight && !host.isHeadless())
                            std::fprintf(stderr,
                                         "cryptrail: in a window the bot plays without "
                                         "foresight\n");
                        // Stores what the bot really uses, not what was asked for: in a window
                        // this is "0" even when foresight was requested.
                        if (replay)
                            replay->setOption("foresight", bot.hasForesight() ? "1" : "0");
                        botSetUp = true;
                    }
                    if (options.autoplay)
                        bot.beforeFrame();
                    return true;
                },
                options.runs > 0);
        }
        auto* app = new AppDelegate();
        status = host.run(*app);
        engine::Director& director = engine::Director::getInstance();
        char endLine[128];
        // Taken while the app and the director still exist, as both are torn down further down.
        // snprintf cuts the text to the buffer if it should ever be longer.
        std::snprintf(endLine, sizeof(endLine), "scene=%s state=%d frames=%llu",
                      sceneName(MySceneMgr::GetInstance()->_eSceneType),
                      static_cast<int>(MyGameStateMgr::GetInstance()->_eGameState),
                      static_cast<unsigned long long>(director.getTotalFrames()));
        std::printf("cryptrail: %s\n", endLine);
        std::fflush(stdout);
        if (replay) {
            // The session is finished even after a failed run, but a host error takes precedence:
            // a status of 1 stays 1 whatever the replay returns, while 0 is replaced by the
            // replay's result.
            int replayStatus = replay->finish(endLine, options.recordFile, options.verify);
            if (status == 0)
                status = replayStatus;
        }
        // The app goes before the director, and the transport is dropped in between, so the game's
        // objects can still reach both while the app is deleted.
        delete app;
        engine::WebClient::getInstance().setTransport(nullptr);
        engine::Director::destroyInstance();
    }
    // Set only for a directory made by this run, so one that the user named is never deleted. With
    // the error code overload a failed removal neither throws nor changes the exit status.
    if (!scratchDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratchDir, ignored);
    }
    // Both bound objects are locals of main(); clearing the pointers keeps later code, such as
    // static destructors, from reaching them once they are gone.
    FacebookPlugin::SetBinding(nullptr);
    JniItfBridge::SetBinding(nullptr);
    return status;
}
