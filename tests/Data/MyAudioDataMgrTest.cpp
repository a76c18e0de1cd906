/*
 * Checks the audio manager from outside: tests write small tables and sound files, let GetInstance
 * load them, and read back the calls made to a recording backend and the lines logged. A sound
 * number selects a row of Audio.json with one file index per theme; that index selects a row of
 * AudioPath.json, which also keeps the latest playback handle. Tables, stored volumes and the
 * player's start result are read when the manager is created, so they must be prepared before
 * GetInstance.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "Classes/Data/MyAudioDataMgr.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "tests/Data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Call = engine::SilentAudioBackend::Call;

class MyAudioDataMgrTest : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        auto poBackend = std::make_unique<engine::SilentAudioBackend>();
        // The address is taken before the move, because setBackend receives the ownership and
        // poBackend is null afterwards, while the tests still read the recorded calls.
        _poBackend = poBackend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(poBackend));
        WriteTable("AudioPath.json", R"([
          {"AUDIO_INDEX": 1, "AUDIO_TYPE": 1, "AUDIO_PATH": "Music/Main_A", "AUDIO_GAME": 1},
          {"AUDIO_INDEX": 2, "AUDIO_TYPE": 1, "AUDIO_PATH": "Music/Main_B", "AUDIO_GAME": 1},
          {"AUDIO_INDEX": 3, "AUDIO_TYPE": 0, "AUDIO_PATH": "Fx/Tap", "AUDIO_GAME": 0},
          {"AUDIO_INDEX": 4, "AUDIO_TYPE": 0, "AUDIO_PATH": "Fx/Coin_D", "AUDIO_GAME": 1},
          {"AUDIO_INDEX": 5, "AUDIO_TYPE": 0, "AUDIO_PATH": "Fx/Missing", "AUDIO_GAME": 1}
        ])");
        // Sound 1: music per theme, silent in theme 3; sound 13: an effect whose theme-4 file
        // index has no file row; sound 6: a file that does not exist on disk.
        WriteTable("Audio.json", R"([
          {"AUDIO_INDEX": 1, "AUDIO_Theme1": 1, "AUDIO_Theme2": 2, "AUDIO_Theme3": 0, "AUDIO_Theme4": 1},
          {"AUDIO_INDEX": 13, "AUDIO_Theme1": 3, "AUDIO_Theme2": 3, "AUDIO_Theme3": 4, "AUDIO_Theme4": 77},
          {"AUDIO_INDEX": 6, "AUDIO_Theme1": 5, "AUDIO_Theme2": 5, "AUDIO_Theme3": 5, "AUDIO_Theme4": 5}
        ])");
        // Fx/Missing gets no file here, which makes sound 6 fail in the player. The table paths
        // have no extension; the manager appends .ogg.
        for (const char* szFile :
             {"Music/Main_A.ogg", "Music/Main_B.ogg", "Fx/Tap.ogg", "Fx/Coin_D.ogg"}) {
            WriteFile(std::string("Sound/") + szFile, "ogg");
        }
        engine::FileUtils::getInstance().setSearchPaths({"Sound"});
    }
    void TearDown() override {
        engine::AudioEngine::getInstance().setBackend(nullptr);
        TableFixture::TearDown();
    }
    std::vector<Call> Plays() {
        std::vector<Call> vecPlays;
        for (const Call& roCall : _poBackend->getCalls()) {
            if (roCall.what == "play")
                vecPlays.push_back(roCall);
        }
        return vecPlays;
    }
    // The marker "/Sound/" is 7 characters long, so adding 7 to its position cuts
    // root/Sound/Fx/Tap.ogg down to Fx/Tap.ogg. The path must contain the marker.
    static std::string FileName(const std::string& szPath) {
        return szPath.substr(szPath.find("/Sound/") + 7);
    }

    engine::SilentAudioBackend* _poBackend = nullptr;
};

TEST_F(MyAudioDataMgrTest, EachThemePlaysItsOwnFile) {
    MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
    // No theme falls back to the theme-1 column. Index 77 of sound 13 and the unknown sound 99 are
    // as silent as the explicit 0 of sound 1 in theme 3, and none of them logs a line.
    struct Case {
        int eTheme;
        int iSound;
        const char* szFile;  // null: silent
    } aoCases[] = {
        {ThemeType_None, 1, "Music/Main_A.ogg"},
        {ThemeType_Thriller, 1, "Music/Main_A.ogg"},
        {ThemeType_Girly, 1, "Music/Main_B.ogg"},
        {ThemeType_USA, 1, nullptr},
        {ThemeType_KUSO, 1, "Music/Main_A.ogg"},
        {ThemeType_USA, 13, "Fx/Coin_D.ogg"},
        {ThemeType_KUSO, 13, nullptr},
        {ThemeType_Girly, 99, nullptr},
    };
    for (const Case& roCase : aoCases) {
        SendTheme(roCase.eTheme);
        _poBackend->clearCalls();
        LogCapture oLog;
        poMgr->Play(roCase.iSound, true);
        std::vector<Call> vecPlays = Plays();
        if (!roCase.szFile) {
            EXPECT_TRUE(vecPlays.empty()) << roCase.eTheme << "/" << roCase.iSound;
            EXPECT_TRUE(oLog.lines().empty());
            continue;
        }
        ASSERT_EQ(vecPlays.size(), 1u) << roCase.eTheme << "/" << roCase.iSound;
        EXPECT_EQ(FileName(vecPlays[0].path), roCase.szFile);
        EXPECT_TRUE(vecPlays[0].loop);
    }
    // Slots count from 0, so pPath[3] belongs to theme 4. An unknown index leaves a row with index
    // 0 there, not a null pointer.
    EXPECT_EQ(poMgr->GetData(13)->pPath[3]->ucIndex, 0);  // index 77 has no file row
    EXPECT_EQ(poMgr->GetData(99), nullptr);
}

TEST_F(MyAudioDataMgrTest, MutedEffectsAreNotStartedButMusicIs) {
    MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
    poMgr->SetEffectVolume(0.0f);
    AudioPathData* poTap = poMgr->GetPathData(3);
    int iHandleBefore = poTap->iAudioID;
    poMgr->Play(13, false);
    EXPECT_TRUE(Plays().empty());
    EXPECT_EQ(poTap->iAudioID, iHandleBefore);

    // Music differs from effects: it starts even at volume 0 and gets a real handle, through which
    // a later SetMusicVolume can reach it.
    poMgr->SetMusicVolume(0.0f);
    poMgr->Play(1, true);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_FLOAT_EQ(Plays()[0].volume, 0.0f);
    EXPECT_GT(poMgr->GetPathData(1)->iAudioID, 0);
}

TEST_F(MyAudioDataMgrTest, VolumesPersistAndReachPlayingSounds) {
    MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
    EXPECT_FLOAT_EQ(poMgr->GetMusicVolume(), 1.0f);
    poMgr->Play(1, true);
    int iMusic = poMgr->GetPathData(1)->iAudioID;
    _poBackend->clearCalls();
    poMgr->SetMusicVolume(0.5f);
    ASSERT_EQ(_poBackend->getCalls().size(), 1u);
    EXPECT_EQ(_poBackend->getCalls()[0].what, "volume");
    EXPECT_EQ(_poBackend->getCalls()[0].handle, iMusic);
    poMgr->SetEffectVolume(0.25f);
    EXPECT_FLOAT_EQ(engine::KeyValueStore::getInstance().getFloatForKey("MusicVolume"), 0.5f);

    // The next start reads them back.
    MyAudioDataMgr::Release();
    // Rereads the settings from disk, so the volumes below cannot come from the store's memory:
    // they must have been written out by now.
    engine::KeyValueStore::getInstance().reload();
    poMgr = MyAudioDataMgr::GetInstance();
    EXPECT_FLOAT_EQ(poMgr->GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(poMgr->GetEffectVolume(), 0.25f);
    poMgr->Play(13, false);
    EXPECT_FLOAT_EQ(Plays().back().volume, 0.25f);
}

// A settings file edited or damaged by hand: each volume is held to 0..1 with one line.
TEST_F(MyAudioDataMgrTest, VolumesOutOfRangeInTheSettingsAreClampedOnRead) {
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // reload reads it. The manager is created last because it checks the volumes on creation.
    std::ofstream(engine::KeyValueStore::getInstance().getFilePath(), std::ios::trunc)
        << R"({"MusicVolume": -1, "EffectVolume": 7.5})";
    engine::KeyValueStore::getInstance().reload();
    LogCapture oLog;
    MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
    EXPECT_FLOAT_EQ(poMgr->GetMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(poMgr->GetEffectVolume(), 1.0f);
    EXPECT_EQ(oLog.count("is out of 0 to 1"), 2u);
    EXPECT_TRUE(oLog.contains("MusicVolume = -1"));
    EXPECT_TRUE(oLog.contains("EffectVolume = 7.5"));
    poMgr->Play(13, false);
    EXPECT_FLOAT_EQ(Plays().back().volume, 1.0f);
}

TEST_F(MyAudioDataMgrTest, StopEndsTheLatestStartOfTheThemesFile) {
    MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
    poMgr->Play(1, true);
    poMgr->Play(1, true);
    // A file row holds one handle, so the second Play replaces the first and Stop ends the second
    // playback alone. The row then holds -1, and a further Stop makes no backend call.
    int iLatest = poMgr->GetPathData(1)->iAudioID;
    _poBackend->clearCalls();
    poMgr->Stop(1);
    ASSERT_EQ(_poBackend->getCalls().size(), 1u);
    EXPECT_EQ(_poBackend->getCalls()[0].what, "stop");
    EXPECT_EQ(_poBackend->getCalls()[0].handle, iLatest);
    EXPECT_EQ(poMgr->GetPathData(1)->iAudioID, -1);
    poMgr->Stop(1);  // nothing left to stop
    poMgr->Stop(99);
    EXPECT_EQ(_poBackend->getCalls().size(), 1u);
}

TEST_F(MyAudioDataMgrTest, AFileThePlayerRefusesIsLogged) {
    MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
    LogCapture oLog;
    poMgr->Play(6, false);
    EXPECT_TRUE(oLog.contains("[Error] Audio not exist or not suport this kind of media!"));
    EXPECT_EQ(poMgr->GetPathData(5)->iAudioID, -1);
}

TEST_F(MyAudioDataMgrTest, APlayerThatCannotStartIsLoggedAndTheTablesStillLoad) {
    // Release at the end of a pass makes the next GetInstance start the player again, the second
    // time with a refusal. The 3 rows of Audio.json load either way.
    for (bool bReady : {true, false}) {
        _poBackend->setInitResult(bReady);
        LogCapture oLog;
        MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
        EXPECT_EQ(oLog.contains("Fail to initialize AudioEngine!"), !bReady);
        EXPECT_EQ(poMgr->GetDataMap().size(), 3u);
        MyAudioDataMgr::Release();
    }
}

TEST_F(MyAudioDataMgrTest, PauseResumeStopAllAndPreloadReachThePlayer) {
    MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
    poMgr->PauseAll();
    EXPECT_TRUE(_poBackend->isPaused());
    poMgr->ResumeAll();
    EXPECT_FALSE(_poBackend->isPaused());
    poMgr->StopAll();
    // Drops the pause and stop calls, so that what remains must be preloads. Rows 1 and 2 are
    // music, which leaves rows 3 and 4.
    _poBackend->clearCalls();
    poMgr->Preload();
    std::vector<std::string> vecPreloaded;
    for (const Call& roCall : _poBackend->getCalls()) {
        EXPECT_EQ(roCall.what, "preload");
        vecPreloaded.push_back(FileName(roCall.path));
    }
    // Effects only; the missing file cannot be preloaded.
    EXPECT_EQ(vecPreloaded, (std::vector<std::string>{"Fx/Tap.ogg", "Fx/Coin_D.ogg"}));
}

// A rejected value turns into 0 and its row is kept, so file 255 is found under 0. Sound numbers
// may be negative, as -3 shows. Positions in the messages count from 0: AUDIO_Theme2 is [1] and
// AUDIO_Theme4 is [3].
TEST_F(MyAudioDataMgrTest, RowsAreChecked) {
    WriteTable("AudioPath.json", R"([{"AUDIO_INDEX": 255, "AUDIO_TYPE": 2, "AUDIO_PATH": "X"}])");
    WriteTable("Audio.json", R"([{"AUDIO_INDEX": -3, "AUDIO_Theme2": 300, "AUDIO_Theme4": -1}])");
    LogCapture oLog;
    MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
    EXPECT_TRUE(oLog.contains("AudioPathData unspport ucIndex 255"));
    EXPECT_TRUE(oLog.contains("AudioPathData unspport eAudioType 2"));
    EXPECT_TRUE(oLog.contains("AudioPathData unspport ucPathIndex[1] 300"));
    EXPECT_TRUE(oLog.contains("AudioPathData unspport ucPathIndex[3] -1"));
    ASSERT_NE(poMgr->GetData(-3), nullptr);
    EXPECT_EQ(poMgr->GetPathData(0)->strPath, "X.ogg");
}

}  // namespace
