#pragma once

#include <cstdarg>

// Area tags of log lines (bit values). A line is written whenever its type is not 0.
enum LogType : int {
    LogType_None = 0,
    LogType_Manager = 1,        // table loading and manager set-up
    LogType_Table = 2,          // table rows and lookups
    LogType_Save = 8,           // save files
    LogType_Segment = 16,       // segments
    LogType_Audio = 32,         // audio playback
    LogType_Role = 128,         // roles
    LogType_UI = 256,           // panels
    LogType_Speed = 512,        // scroll speed
    LogType_Scene = 1024,       // scenes
    LogType_Contact = 2048,     // physics contacts
    LogType_Platform = 16384,   // platform bridge (ads, share)
    LogType_Charts = 32768,     // rankings and cloud data bridge
    LogType_Item = 65536,       // pooled items
    LogType_Facebook = 131072,  // Facebook
};

// The game's logger: one line per call, cut at _MAX_LOG_LENGTH characters.
class MyDebug {
  public:
    static constexpr int _MAX_LOG_LENGTH = 16381;

    static MyDebug* GetInstance();
    static void Release();

    // Writes the printf-style message when iType is not 0.
    static void Log(int iType, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
    void Handle(const char* szFormat, va_list oArguments);

  private:
    MyDebug() = default;
    static MyDebug* _poInstance;
};
