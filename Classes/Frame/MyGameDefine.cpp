/*
 * Defines the constants the game classes share and the mapping from a theme bit to an array index.
 * The strings and vectors are built during static initialisation, so static initialisers in other
 * source files cannot count on them being ready.
 */
#include "Classes/Frame/MyGameDefine.h"

int ThemeIndex(int iThemeType) {
    // Searches from the highest bit down, so 6 (bits 1 and 2) gives 2. Bit 0 needs no test,
    // because 1, 0 and values such as 16 all end in the final return.
    for (int iIndex = THEME_COUNT - 1; iIndex > 0; --iIndex) {
        if (iThemeType & (1 << iIndex))
            return iIndex;
    }
    return 0;
}

const std::vector<std::string> SEARCH_FOLDERS = {"Anim",  "Combine",  "Data",  "Dafault", "Font",
                                                 "Layer", "Particle", "Sound", "UI"};

// Senders and listeners meet through these strings, so both sides should use the constant and no
// two events may share a text.
const std::string EVENT_SCENE_CHANGE("eSceneChange");
const std::string EVENT_GAME_STATE_CHANGE("eGameStateChange");
const std::string EVENT_THEME_CHANGE("eThemeChange");
const std::string EVENT_CONTROL_UPDATE("eControlUpdate");
const std::string EVENT_ROLE_LIST_UPDATE("eRoleListUpdate");
const std::string EVENT_ORIGIN_UPDATE("eOriginUpdate");
const std::string EVENT_LEVEL_UPDATE("eLevelUpdate");
const std::string EVENT_ROLE_NUM_UPDATE("eRoleNumUpdate");
const std::string EVENT_ROLE_SELECT("eRoleSelect");
const std::string EVENT_COIN_UPDATE("eCoinUpdate");
const std::string EVENT_DIAMOND_UPDATE("eDiamondUpdate");

const std::string ANIM_RUN("Run");
const std::string ANIM_STAND("Stand");
const std::string ANIM_FLY("Fly");
const std::string ANIM_GENERAL("General");
const std::string ANIM_START("Start");
const std::string ANIM_READY("Ready");
const std::string ANIM_LEAVE("leave");

const std::string SCENE_PLIST("Scene.plist");
const std::string SCENE_TEXTURE("Scene.pvr.ccz");

const std::string CSB_KEY("Trap/Key.csb");
const std::string CSB_WARNING("Trap/Warning.csb");
const std::string CSB_DEAD_FIRE("burn_1.csb");
const std::string CSB_DEAD_ELECTRIC("elctric_1.csb");
const std::string CSB_DEAD_CREAM("G_butter-00.csb");
const std::string CSB_DEAD_WEB("m_hurt-00.csb");
const std::string CSB_PARTNER_RESCUE("FX_Partner_01.csb");

const std::string AUDIO_EXT(".ogg");

const engine::Size MONEY_BODY_SIZE(40.0f, 80.0f);
const engine::PhysicsMaterial MATERIAL_ROLE(0.1f, 0.0f, 0.0f);
const engine::PhysicsMaterial MATERIAL_ITEM(10000.0f, 0.0f, 0.0f);

const engine::Color4B COLOR_TEXT_1(65, 54, 42, 255);
const engine::Color4B COLOR_TEXT_2(57, 46, 33, 255);
const engine::Color4B COLOR_SHADOW_1(139, 105, 20, 255);
const engine::Color3B COLOR_GREY(35, 35, 35);
// Equal to COLOR_TEXT_4 but a separate constant, so changing one leaves the other as it is.
const engine::Color4B COLOR_TEXT_3(89, 66, 27, 255);
const engine::Color4B COLOR_TEXT_4(89, 66, 27, 255);
const engine::Color4B COLOR_SHADOW_2(192, 132, 32, 255);
