#pragma once

#include <string>

#include "Classes/Frame/MyGameDefine.h"

enum AudioType {
    AudioType_Effect = 0,
    AudioType_Music = 1,
    AudioType_Max = 1,
};

// One row of "Data/AudioPath.json": a sound file.
struct AudioPathData {
    unsigned char ucIndex = 0;  // 0 means no sound
    AudioType eAudioType = AudioType_Effect;
    std::string strPath;  // with the ".ogg" extension appended at load
    bool bGame = false;
    int iAudioID = -1;  // player handle of the last start; -1 when none
};

// One row of "Data/Audio.json": a sound index with one file per theme.
struct AudioData {
    int iIndex = 0;
    unsigned char ucPathIndex[THEME_COUNT] = {0, 0, 0, 0};
    // Resolved at load; the manager's default file row where the file table has no such index.
    AudioPathData* pPath[THEME_COUNT] = {nullptr, nullptr, nullptr, nullptr};
};
