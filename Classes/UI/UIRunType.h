#pragma once

// The UI index each panel is registered under with MyUIMgr (index 2 is not used).
enum UIIndex : int {
    UIIndex_StayResident = 0,  // resident HUD and menu
    UIIndex_Result = 1,
    UIIndex_Role = 3,
    UIIndex_Achievement = 4,
    UIIndex_NewRole = 5,
    UIIndex_LeaderBoard = 6,
    UIIndex_Newbie = 7,  // tutorial
    UIIndex_FBItf = 8,   // local or cloud data choice
    UIIndex_Friend = 9,
};

// Commands sent to panels through MyUIMgr::RunUI. The payload of each command travels in the
// first pointer (the second is null unless noted); "bool" means the first pointer points to a
// bool, "none" means both pointers are null.
enum UIRunType : int {
    UIRun_Show = 0,                   // bool: show or hide (UIBase; UIRole has its own)
    UIRun_ShareResult = 2,            // none: a Facebook share or invitation finished
    UIRun_ShowTool = 3,               // bool: open or close the tools menu
    UIRun_CheckNewAch = 4,            // none: refresh the new-achievement marker
    UIRun_CheckNewRole = 5,           // none: refresh the new-role marker
    UIRun_Summon = 6,                 // none: as if the summon button was pressed
    UIRun_Play = 7,                   // none: as if the play button was pressed
    UIRun_ShowToolAnim = 8,           // none: open the tools menu with its animation
    UIRun_ShowAchievement = 9,        // none: open the achievements panel
    UIRun_NewbieSummonYes = 10,       // none: the tutorial confirms its free summon
    UIRun_NewbieRoleOpen = 11,        // none: the tutorial opens the role panel
    UIRun_ShowNewRole = 12,           // std::vector<ShowNewRoleData>*: reveal new roles
    UIRun_ShowLeaderBoard = 13,       // bool: show or hide the leaderboard
    UIRun_AddRankRow = 14,            // LeaderBoardData*: a rank answer row
    UIRun_AddListRow = 15,            // LeaderBoardData*: a list answer row
    UIRun_ListFinished = 16,          // none: the board being loaded is complete
    UIRun_ShowAchievementPanel = 17,  // bool: show or hide the achievements panel
    UIRun_SelectRole = 19,            // int*: position in the role list
    UIRun_NewbieShowStep = 20,        // int*: tutorial step number
    UIRun_NewbieShowHint = 21,        // int*: tutorial hint number
    UIRun_NewbieFBLinkResult = 22,    // bool: the account link has cloud data
    UIRun_FBItfLinkResult = 23,       // bool: the account link has cloud data
    UIRun_ShowFriend = 24,            // bool: show or hide the friends panel
    UIRun_FriendRefresh = 25,         // none: the friends' scores have arrived
    UIRun_FriendDiamondMsg = 26,      // bool: the friends panel's connect-button visibility
};
