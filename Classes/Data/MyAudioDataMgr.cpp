/*
 * Two JSON tables are loaded here: file rows, and sound rows that point at one file row per theme.
 * Play and Stop find the sound row, take the file for the current theme index and pass it to the
 * audio engine; a theme event moves that index. The handle of the latest start sits on the file
 * row, so sounds that share a file share one handle. The two volumes are read from the key-value
 * store at load and written back by their setters.
 */
#include "Classes/Data/MyAudioDataMgr.h"

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventCustom.h"
#include "engine/io/KeyValueStore.h"

namespace {
const char* const KEY_EFFECT_VOLUME = "EffectVolume";
const char* const KEY_MUSIC_VOLUME = "MusicVolume";
// The engine's handle for a start that did not happen.
const int NOT_PLAYING = 0;

// A volume from the settings file is held to 0..1 (a damaged or edited file may hold anything),
// with one line naming the setting.
float ReadVolume(const char* szKey) {
    float fVolume = engine::KeyValueStore::getInstance().getFloatForKey(szKey, 1.0f);
    // NaN fails both comparisons and so reaches the clamp below, where it becomes 0. A stored 1.7
    // becomes 1 and a stored -0.2 becomes 0.
    if (fVolume >= 0.0f && fVolume <= 1.0f)
        return fVolume;
    float fClamped = fVolume > 1.0f ? 1.0f : 0.0f;
    MyDebug::Log(LogType_Audio, "[Error] Setting %s = %g is out of 0 to 1, using %g", szKey,
                 static_cast<double>(fVolume), static_cast<double>(fClamped));
    return fClamped;
}
}  // namespace

MyAudioDataMgr* MyAudioDataMgr::_poInstance = nullptr;

MyAudioDataMgr* MyAudioDataMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyAudioDataMgr();
    return _poInstance;
}

void MyAudioDataMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyAudioDataMgr::MyAudioDataMgr() {
    _poDefaultPath = new AudioPathData();
    // The row keeps ucIndex 0, which makes Play and Stop return early, so a theme slot that points
    // here is silent.
    _poDefaultPath->iAudioID = 0;
    InitData();
    _iThemeIndex = 0;
    RegistEventThemeChange();
}

MyAudioDataMgr::~MyAudioDataMgr() {
    UnregistEventThemeChange();
    ClearData();
    delete _poDefaultPath;
}

void MyAudioDataMgr::InitData() {
    // Clearing first lets the tables be loaded again, but row pointers handed out earlier by
    // GetData or GetPathData are then dangling.
    ClearData();
    LoadJsonTable("Data/AudioPath.json", [this](const rapidjson::Value& oValue) {
        MyJsonRow oRow(oValue, "AudioPathData");
        auto poRow = std::make_unique<AudioPathData>();
        poRow->ucIndex = oRow.GetUChar("AUDIO_INDEX", "ucIndex");
        // AudioType_Max equals AudioType_Music, so 0 and 1 are accepted; a 2 is logged and read as
        // 0, an effect.
        poRow->eAudioType =
            static_cast<AudioType>(oRow.GetEnum("AUDIO_TYPE", "eAudioType", AudioType_Max));
        poRow->strPath = oRow.GetString("AUDIO_PATH") + AUDIO_EXT;
        poRow->bGame = oRow.GetInt("AUDIO_GAME") != 0;
        // An index outside 0 to 254 has been read as 0 by now, so such a file is filed under 0 and
        // does not play.
        _oPathRows.Add(poRow->ucIndex, std::move(poRow));
    });
    static const char* const s_aszThemeKeys[THEME_COUNT] = {"AUDIO_Theme1", "AUDIO_Theme2",
                                                            "AUDIO_Theme3", "AUDIO_Theme4"};
    static const char* const s_aszThemeFields[THEME_COUNT] = {"ucPathIndex[0]", "ucPathIndex[1]",
                                                              "ucPathIndex[2]", "ucPathIndex[3]"};
    // The file table has to be complete before this one is read, because each theme slot is
    // resolved to a row pointer straight away.
    LoadJsonTable("Data/Audio.json", [this](const rapidjson::Value& oValue) {
        // The file-column messages read "AudioPathData unspport ucPathIndex[n] %d".
        MyJsonRow oRow(oValue, "AudioPathData");
        auto poRow = std::make_unique<AudioData>();
        poRow->iIndex = oRow.GetInt("AUDIO_INDEX");
        for (int i = 0; i < THEME_COUNT; ++i) {
            poRow->ucPathIndex[i] = oRow.GetUChar(s_aszThemeKeys[i], s_aszThemeFields[i]);
            AudioPathData* poPath = _oPathRows.Find(poRow->ucPathIndex[i]);
            // With the default row as fallback no slot stays null, so Play and Stop use the
            // pointer unchecked.
            poRow->pPath[i] = poPath ? poPath : _poDefaultPath;
        }
        _oRows.Add(poRow->iIndex, std::move(poRow));
    });
    _fEffectVolume = ReadVolume(KEY_EFFECT_VOLUME);
    _fMusicVolume = ReadVolume(KEY_MUSIC_VOLUME);
    if (!engine::AudioEngine::getInstance().init())
        MyDebug::Log(LogType_Audio, "Fail to initialize AudioEngine!");
}

void MyAudioDataMgr::ClearData() {
    // Sound rows hold raw pointers into the file rows, so they are dropped first.
    _oRows.Clear();
    _oPathRows.Clear();
}

AudioData* MyAudioDataMgr::GetData(int iIndex) {
    return _oRows.Find(iIndex);
}

AudioPathData* MyAudioDataMgr::GetPathData(unsigned char ucIndex) {
    return _oPathRows.Find(ucIndex);
}

void MyAudioDataMgr::Play(int iIndex, bool bLoop) {
    AudioData* poData = _oRows.Find(iIndex);
    if (!poData)
        return;
    AudioPathData* poPath = poData->pPath[_iThemeIndex];
    if (poPath->ucIndex == 0)
        return;
    bool bMusic = poPath->eAudioType == AudioType_Music;
    // Muted effects are not started at all; music starts at any volume.
    if (!bMusic && !(_fEffectVolume > 0.0f))
        return;
    // A second start of the same file overwrites the stored handle, so Stop and the volume setters
    // then reach just the newer one.
    int iHandle = engine::AudioEngine::getInstance().play(poPath->strPath, bLoop,
                                                          bMusic ? _fMusicVolume : _fEffectVolume);
    if (iHandle == NOT_PLAYING) {
        poPath->iAudioID = -1;
        MyDebug::Log(LogType_Audio, "[Error] Audio not exist or not suport this kind of media!");
        return;
    }
    poPath->iAudioID = iHandle;
}

void MyAudioDataMgr::Stop(int iIndex) {
    AudioData* poData = _oRows.Find(iIndex);
    if (!poData)
        return;
    // The file is chosen by the theme at the time of this call, not by the theme at the time of
    // Play.
    AudioPathData* poPath = poData->pPath[_iThemeIndex];
    // The handle test covers -1, for nothing started or already stopped, as well as the engine's
    // 0.
    if (poPath->ucIndex == 0 || poPath->iAudioID <= NOT_PLAYING)
        return;
    engine::AudioEngine::getInstance().stop(poPath->iAudioID);
    poPath->iAudioID = -1;
}

void MyAudioDataMgr::StopAll() {
    engine::AudioEngine::getInstance().stopAll();
}

void MyAudioDataMgr::PauseAll() {
    engine::AudioEngine::getInstance().pauseAll();
}

void MyAudioDataMgr::ResumeAll() {
    engine::AudioEngine::getInstance().resumeAll();
}

void MyAudioDataMgr::Preload() {
    // Walking the files and not the sounds loads a file once however many sounds use it. Music is
    // left to load on its first play.
    for (const auto& oEntry : _oPathRows.GetMap()) {
        const AudioPathData* poPath = oEntry.second;
        if (poPath->ucIndex != 0 && poPath->eAudioType == AudioType_Effect) {
            engine::AudioEngine::getInstance().preload(poPath->strPath);
        }
    }
}

// The field serves later starts, the store serves the next session, and the last call adjusts what
// is already playing. At 0 a running effect is silenced but not stopped, while Play refuses new
// ones.
void MyAudioDataMgr::SetEffectVolume(float fVolume) {
    _fEffectVolume = fVolume;
    engine::KeyValueStore::getInstance().setFloatForKey(KEY_EFFECT_VOLUME, fVolume);
    SetVolumeOfKind(AudioType_Effect, fVolume);
}

void MyAudioDataMgr::SetMusicVolume(float fVolume) {
    _fMusicVolume = fVolume;
    engine::KeyValueStore::getInstance().setFloatForKey(KEY_MUSIC_VOLUME, fVolume);
    SetVolumeOfKind(AudioType_Music, fVolume);
}

void MyAudioDataMgr::SetVolumeOfKind(AudioType eType, float fVolume) {
    for (const auto& oEntry : _oPathRows.GetMap()) {
        const AudioPathData* poPath = oEntry.second;
        if (poPath->eAudioType == eType && poPath->iAudioID > NOT_PLAYING) {
            engine::AudioEngine::getInstance().setVolume(poPath->iAudioID, fVolume);
        }
    }
}

void MyAudioDataMgr::OnEventThemeChange(engine::EventCustom* poEvent) {
    // The payload must point to an int holding the theme value, which ThemeIndex turns into a slot
    // number. Sounds already playing are left alone.
    const int* piTheme = static_cast<const int*>(poEvent->getUserData());
    if (piTheme)
        _iThemeIndex = ThemeIndex(*piTheme);
}
