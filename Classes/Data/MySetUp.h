/*
 * Gathers compile-time constants, one writable delay and the action pointers as static members of
 * one class. The constants can be read without an instance, but the action pointers are null until
 * GetInstance() has run.
 */
#pragma once

#include "engine/math/Vec2.h"

namespace engine {
class Action;
}

// The compiled tuning parameters and the shared action prototypes. Users run clones of the
// prototypes, never the prototypes themselves.
class MySetUp {
  public:
    // The first call constructs the instance and with it the prototypes; later calls return the
    // same instance.
    static MySetUp* GetInstance();
    // Drops the prototypes' references and nulls their pointers, so code that clones them must not
    // run afterwards.
    static void Release();

    static constexpr float _TIME_SPEED = 1.0f / 60.0f;
    static constexpr int _FS_INIT_SPEED = 135;
    static constexpr int _FS_MAX_SPEED = 300;
    static constexpr int _FS_ADD_SPEED_1 = 4;
    static constexpr int _FS_ADD_SPEED_FLOOR_NUM_1 = 1;
    static constexpr int _FS_SEPERATE_FLOOR = 25;
    static constexpr int _FS_ADD_SPEED_2 = 1;
    static constexpr int _FS_ADD_SPEED_FLOOR_NUM_2 = 1;
    static constexpr int _RS_INIT_SPEED = 250;
    static constexpr int _RS_MAX_SPEED = 550;
    static constexpr int _RS_ADD_SPEED_1 = 6;
    static constexpr int _RS_ADD_SPEED_FLOOR_NUM_1 = 1;
    static constexpr int _RS_SEPERATE_FLOOR = 25;
    static constexpr int _RS_ADD_SPEED_2 = 3;
    static constexpr int _RS_ADD_SPEED_FLOOR_NUM_2 = 2;
    // Also the starting value of _FOLLOW_DELAY_FRAME: 16 frames at 1/60 s each are about 0.27 s.
    static constexpr unsigned short _FOLLOW_DELAY_INIT_FRAME = 16;
    static constexpr unsigned short _FOLLOW_DELAY_FRAME_LEVEL_INTERVAL = 8;
    static constexpr unsigned short _FOLLOW_DELAY_MIN_FRAME = 8;
    // Current follow delay in frames: written by the speed manager, read by the roles.
    static unsigned short _FOLLOW_DELAY_FRAME;
    static constexpr int _START_ADD_ITEM_LEVEL = 2;
    static constexpr int _START_ADD_TRAP_LEVEL = 11;
    static constexpr float _MONEY_GAP = 66.0f;
    static constexpr int _TREASURE_LEVEL = 150;
    // Percentage compared with a draw from 0 to 99, so 5 means that the draws 0 to 4 hit.
    static constexpr int _TREASURE_SSR_PROB = 5;
    static constexpr int _ENERGY_INIT = -5;
    static constexpr float _BRICKLE_PLATFORM_FALL_DELAY = 1.5f;
    static constexpr float _ROTATE_PLATFORM_BUFF = 100.0f;
    static constexpr float _ROLE_RL_BOND_SHIFT = 40.0f;
    static constexpr engine::Vec2 _ROLE_START_POSITION{320.0f, 600.0f};
    static constexpr int _VIDEO_AD_EARN_COIN = 200;
    static constexpr int _NEWBIE_SUMMON_ROLE_ID = 2;

    // Action prototypes, retained from construction until Release().
    static engine::Action* _ROTATE_LEFT_PLATFORM_ANIM;
    static engine::Action* _ROTATE_RIGHT_PLATFORM_ANIM;
    static engine::Action* _ROLE_FLY_ANIM;
    static engine::Action* _ROLE_DISAPPEAR_ANIM;
    static engine::Action* _ROLE_SHINE_ANIM;

  private:
    // Private, so that GetInstance() alone creates the object; a second one would overwrite the
    // static pointers and lose their references.
    MySetUp();
    ~MySetUp();
    static MySetUp* _poInstance;
};
