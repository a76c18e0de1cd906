#pragma once

#include <map>

#include "Classes/Data/AudioData.h"
#include "Classes/Data/MyJsonTable.h"
#include "Classes/Data/MyThemeListener.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// Every sound of the game by its sound index, with one file per theme, and the two volumes
// kept in the key-value store.
class MyAudioDataMgr : public MyThemeListener<MyAudioDataMgr> {
  public:
    static MyAudioDataMgr* GetInstance();
    static void Release();

    void InitData();
    void ClearData();
    // Starts the current theme's file of the sound; silent when the theme has none, and for
    // effects while the effect volume is 0.
    void Play(int iIndex, bool bLoop);
    // Stops the latest start of the current theme's file of the sound.
    void Stop(int iIndex);
    void StopAll();
    void PauseAll();
    void ResumeAll();
    // Loads every effect file ahead of its first play.
    void Preload();
    void SetEffectVolume(float fVolume);
    void SetMusicVolume(float fVolume);
    float GetEffectVolume() const { return _fEffectVolume; }
    float GetMusicVolume() const { return _fMusicVolume; }
    // The sound's row, or null.
    AudioData* GetData(int iIndex);
    // The file row, or null.
    AudioPathData* GetPathData(unsigned char ucIndex);
    int GetThemeIndex() const { return _iThemeIndex; }

    const std::map<unsigned char, AudioPathData*>& GetPathMap() const {
        return _oPathRows.GetMap();
    }
    const std::map<int, AudioData*>& GetDataMap() const { return _oRows.GetMap(); }

    void OnEventThemeChange(engine::EventCustom* poEvent);

  private:
    MyAudioDataMgr();
    ~MyAudioDataMgr();
    void SetVolumeOfKind(AudioType eType, float fVolume);

    static MyAudioDataMgr* _poInstance;
    MyTableRows<unsigned char, AudioPathData> _oPathRows;
    MyTableRows<int, AudioData> _oRows;
    AudioPathData* _poDefaultPath = nullptr;
    float _fEffectVolume = 1.0f;
    float _fMusicVolume = 1.0f;
    int _iThemeIndex = 0;
};
