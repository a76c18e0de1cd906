#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "engine/physics/PhysicsMaterial.h"

// States of a run; stored as a 32-bit int.
enum GameState : int {
    GameState_None = 0,
    GameState_Wait = 1,
    GameState_Start = 2,
    GameState_Play = 3,
    GameState_End = 4,
    GameState_EndPause = 5,
    GameState_Pause = 6,
    GameState_Resume = 7,
};

enum SceneType : int {
    SceneType_None = 0,
    SceneType_Main = 1,
    SceneType_Logo = 2,
    SceneType_Home = 3,
};

// Steering of the team.
enum ControlType : int {
    ControlType_Unknown = 0,
    ControlType_None = 1,
    ControlType_Left = 2,
    ControlType_Right = 3,
};

// One bit per theme; 0 before a theme is set. A theme's index is the position of its bit.
enum ThemeType : int {
    ThemeType_None = 0,
    ThemeType_1 = 1,
    ThemeType_2 = 2,
    ThemeType_3 = 4,
    ThemeType_4 = 8,
    ThemeType_Thriller = ThemeType_1,
    ThemeType_Girly = ThemeType_2,
    ThemeType_USA = ThemeType_3,
    ThemeType_KUSO = ThemeType_4,
};
const int THEME_COUNT = 4;
// The position of the highest theme bit: 1 gives 0, 2 gives 1, 4 gives 2, 8 gives 3; 0 gives 0.
// Bits above the four themes are ignored, so the result always indexes a per-theme array.
int ThemeIndex(int iThemeType);

// How a role killed by a trap dies (the trap table's "Dead_Anim" column).
enum DeadAnimType {
    DeadAnimType_None = 0,
    DeadAnimType_Fire = 1,
    DeadAnimType_Electric = 2,
    DeadAnimType_Cream = 3,
    DeadAnimType_GoHeaven = 4,
    DeadAnimType_Web = 7,
    DeadAnimType_Max = 7,
};

// Custom event names.
// The folders the content is searched in, in order (the content's own root comes after them).
extern const std::vector<std::string> SEARCH_FOLDERS;

extern const std::string EVENT_SCENE_CHANGE;
extern const std::string EVENT_GAME_STATE_CHANGE;
extern const std::string EVENT_THEME_CHANGE;
extern const std::string EVENT_CONTROL_UPDATE;
extern const std::string EVENT_ROLE_LIST_UPDATE;
extern const std::string EVENT_ORIGIN_UPDATE;
extern const std::string EVENT_LEVEL_UPDATE;
extern const std::string EVENT_ROLE_NUM_UPDATE;
extern const std::string EVENT_ROLE_SELECT;
extern const std::string EVENT_COIN_UPDATE;
extern const std::string EVENT_DIAMOND_UPDATE;

// Animation names.
extern const std::string ANIM_RUN;
extern const std::string ANIM_STAND;
extern const std::string ANIM_FLY;
extern const std::string ANIM_GENERAL;
extern const std::string ANIM_START;
extern const std::string ANIM_READY;
extern const std::string ANIM_LEAVE;

// The theme's sprite sheet, swapped on theme change.
extern const std::string SCENE_PLIST;
extern const std::string SCENE_TEXTURE;

// Effect studio files.
extern const std::string CSB_KEY;
extern const std::string CSB_WARNING;
extern const std::string CSB_DEAD_FIRE;
extern const std::string CSB_DEAD_ELECTRIC;
extern const std::string CSB_DEAD_CREAM;
extern const std::string CSB_DEAD_WEB;
extern const std::string CSB_PARTNER_RESCUE;

extern const std::string AUDIO_EXT;

extern const engine::Size MONEY_BODY_SIZE;
extern const engine::PhysicsMaterial MATERIAL_ROLE;
extern const engine::PhysicsMaterial MATERIAL_ITEM;

extern const engine::Color4B COLOR_TEXT_1;
extern const engine::Color4B COLOR_TEXT_2;
extern const engine::Color4B COLOR_SHADOW_1;
extern const engine::Color3B COLOR_GREY;
extern const engine::Color4B COLOR_TEXT_3;
extern const engine::Color4B COLOR_TEXT_4;
extern const engine::Color4B COLOR_SHADOW_2;
