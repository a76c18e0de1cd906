/*
 * Loads the game's JSON tables from a given resource root and gathers the inconsistencies it finds
 * as lines of text, split into errors and warnings. LintTables points the shared file utilities at
 * that root, rebuilds the table managers, captures what is logged while they load, runs the
 * Linter's checks and then restores the old root and search paths. The checks read rows through
 * the singleton managers, so they must run between CreateTableMgrs and the final ReleaseTableMgrs.
 * File checks go through Resolve, which replaces the global search paths on each call. Checks of
 * table contents run before checks of the files the tables name.
 */
#include "tools/lint/TableLint.h"

#include <sys/stat.h>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>

#include "Classes/Data/AchievementData.h"
#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyJsonTable.h"
#include "Classes/Data/MyLevelDataMgr.h"
#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutDef.h"
#include "engine/layout/LayoutReader.h"

namespace {

// The folders the game searches before any theme folder (application start).
const std::vector<std::string> BASE_SEARCH_PATHS = {"Anim",  "Combine",  "Data",  "Dafault", "Font",
                                                    "Layer", "Particle", "Sound", "UI"};
// The position in this array matters as well as the value: CheckAudio uses it as the index into a
// sound's per-theme file numbers. The four bits together make the mask 0xF that the trap and file
// checks use for all themes.
const int THEME_BITS[THEME_COUNT] = {ThemeType_Thriller, ThemeType_Girly, ThemeType_USA,
                                     ThemeType_KUSO};
// Every trap kind the trap factory builds.
const int TRAP_KINDS[] = {1, 2, 3, 101, 102, 103, 104, 201};
// Sound indices the game plays; the first two are looping music.
const int MUSIC_SOUNDS[] = {1, 28};
const int EFFECT_SOUNDS[] = {6,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                             18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
// Text identifiers the panels show; 39 is a format with two "%d".
const int FRIEND_REWARD_TEXT = 39;
// The one achievement type below ACH_TYPE_COUNT that nothing feeds.
const int ACH_TYPE_UNFED = 14;

// Holds no state but the report it writes to, so a check never depends on the result of an earlier
// one. A finding does not stop the run; each check adds its lines and the next one still executes.
class Linter {
  public:
    explicit Linter(TableLintReport& roReport) : _roReport(roReport) {}

    // The format attribute counts the hidden this pointer as argument 1, so the format string is 2
    // and the variadic arguments start at 3. With it the compiler can check the arguments at each
    // call.
    void Error(const char* szFormat, ...) __attribute__((format(printf, 2, 3))) {
        va_list oArgs;
        va_start(oArgs, szFormat);
        _roReport.vecErrors.push_back(Format(szFormat, oArgs));
        va_end(oArgs);
    }
    void Warning(const char* szFormat, ...) __attribute__((format(printf, 2, 3))) {
        va_list oArgs;
        va_start(oArgs, szFormat);
        _roReport.vecWarnings.push_back(Format(szFormat, oArgs));
        va_end(oArgs);
    }

    void CheckDuplicates(const char* szPath, const char* szKey);
    void CheckSegments();
    void CheckLevels();
    void CheckTraps();
    void CheckPartners();
    void CheckRoles();
    void CheckThemes();
    void CheckAudio();
    void CheckTexts();
    void CheckAchievements();
    void CheckFiles();
    void CheckFigures();

  private:
    // What a figure must hold for the code that plays it.
    struct FigureNeeds {
        // Names looked up in the figure's timeline. A name passes if an animation carries it; its
        // frame range is not examined, unlike in CheckRoleFigure.
        std::vector<const char*> vecAnimations;
        std::vector<int> vecTags;  // direct children of the root
        bool bTimed = false;       // a looping or one-shot animation from frame 0 to its end
    };
    // Checks a figure file where it resolves with the theme folders (if any); a missing file is
    // left to CheckFiles.
    void CheckFigure(const char* szWhat, int iID, const std::string& szFile,
                     const std::vector<std::string>& vecThemes, const FigureNeeds& roNeeds);
    // Messages longer than 1023 characters are cut off, because vsnprintf never writes past the
    // buffer and always ends it with a null. The argument list is used up here, while va_start and
    // va_end stay with the caller.
    static std::string Format(const char* szFormat, va_list oArgs) {
        char szBuffer[1024];
        std::vsnprintf(szBuffer, sizeof szBuffer, szFormat, oArgs);
        return szBuffer;
    }
    // Where a file resolves with the base folders followed by the given theme folders.
    std::string Resolve(const std::string& szFile, const std::vector<std::string>& vecThemes);
    void CheckThemedFile(const char* szTable, int iID, const std::string& szFile, int iThemeBits);
    void CheckBaseFile(const char* szTable, int iID, const std::string& szFile);
    // The figure exists, loads and has the three animations every role plays.
    void CheckRoleFigure(const RoleData& roRow);

    // Owned by the caller, which must keep it alive as long as the linter.
    TableLintReport& _roReport;
};

// Compares with the known bits rather than testing for a power of two, so 0, a combination such as
// 3, and a lone but unknown bit such as 16 all fail.
bool IsSingleThemeBit(int iValue) {
    for (int iBit : THEME_BITS) {
        if (iValue == iBit)
            return true;
    }
    return false;
}

// A path that does not exist, cannot be examined or names a plain file gives false.
bool IsDirectory(const std::string& szPath) {
    struct stat oInfo;
    return ::stat(szPath.c_str(), &oInfo) == 0 && S_ISDIR(oInfo.st_mode);
}

// Reads the JSON file again instead of asking a manager, because a map keyed by identifier holds
// one row per key and cannot show a repeat. Keys 4, 4 and 7 are counted as 4 twice and 7 once,
// which gives one error for 4.
void Linter::CheckDuplicates(const char* szPath, const char* szKey) {
    std::map<int, int> mapCount;
    LoadJsonTable(szPath, [&](const rapidjson::Value& oValue) {
        ++mapCount[MyJsonRow(oValue, "Lint").GetInt(szKey)];
    });
    // One error is written per repeated value, not per surplus row, and in ascending order of the
    // value because the map is sorted.
    for (const auto& oEntry : mapCount) {
        if (oEntry.second > 1) {
            Error("%s: %d rows share %s %d; only the last is used", szPath, oEntry.second, szKey,
                  oEntry.first);
        }
    }
}

// Makes sure the weighted draw of walls and roads has something to pick from at the very first
// level, then checks each row by itself. A row that appears at level 5 does not help at level -2,
// however large its weight.
void Linter::CheckSegments() {
    MySegmentDataMgr* poMgr = MySegmentDataMgr::GetInstance();
    const int FIRST_LEVEL = -2;
    for (int eType : {SegmentType_Wall, SegmentType_Road}) {
        // The rows unlocked at a level are those appearing at or above it, so the set at the
        // first level is the smallest one ever drawn from.
        int iCount = 0;
        int iWeight = 0;
        for (const auto& oEntry : poMgr->GetDataMap()) {
            const SegmentData* poRow = oEntry.second;
            if (poRow->eSegmentType == eType && poRow->iAppearLevel <= FIRST_LEVEL) {
                ++iCount;
                iWeight += poRow->Prob;
            }
        }
        // No rows and rows without weight are told apart because they need different repairs: the
        // first lacks a row with a low enough appearance level, the second has rows whose Prob
        // values add up to 0.
        if (iCount == 0) {
            Error("Scene.json: no segment of type %d can be drawn at level %d", eType, FIRST_LEVEL);
        } else if (iWeight == 0) {
            Error("Scene.json: the segments of type %d drawable at level %d all weigh 0", eType,
                  FIRST_LEVEL);
        }
    }
    for (const auto& oEntry : poMgr->GetDataMap()) {
        const SegmentData* poRow = oEntry.second;
        if (poRow->eSegmentType == SegmentType_Road && poRow->UseLevel == 0) {
            Error("Scene.json: road segment %d spans 0 floors (Scene_Fl), so levels would stop",
                  poRow->usID);
        }
        // Only a warning, since a single row without weight does no harm while others of its type
        // carry some. The sum above catches the case where none does at the first level.
        if (poRow->Prob == 0) {
            Warning("Scene.json: segment %d weighs 0 and is never drawn", poRow->usID);
        }
        if (poRow->strPath.empty())
            Error("Scene.json: segment %d has no Scene_path", poRow->usID);
    }
}

// The level bands must cover the range from -2 upwards without gap or overlap. Neighbours are
// compared in list order, so the list has to be sorted by start level for this to hold: bands
// -2..4, 5..9 and 10..open pass, while -2..4 followed by 6..9 is reported because level 5 belongs
// to no band.
void Linter::CheckLevels() {
    const std::vector<LevelData*>& vecBands = MyLevelDataMgr::GetInstance()->GetList();
    // The calls to front and back below are undefined on an empty list, so the check has to end
    // here.
    if (vecBands.empty()) {
        Error("Trap_Level.json: no level bands");
        return;
    }
    if (vecBands.front()->iStartLevel > -2) {
        Error("Trap_Level.json: the first band starts at %d; levels start at -2",
              vecBands.front()->iStartLevel);
    }
    for (std::size_t i = 0; i < vecBands.size(); ++i) {
        const LevelData* poBand = vecBands[i];
        if (poBand->iEndLevel < poBand->iStartLevel) {
            Error("Trap_Level.json: band %d..%d ends before it starts", poBand->iStartLevel,
                  poBand->iEndLevel);
        }
        // The last band has no successor to compare with. Its own start and end have already been
        // compared, and its open end is checked after the loop.
        if (i + 1 == vecBands.size())
            break;
        const LevelData* poNext = vecBands[i + 1];
        // The test for INT32_MAX must come first: adding 1 to it would overflow a signed integer.
        // It is also an error in itself, because an open band in the middle overlaps whatever
        // follows.
        if (poBand->iEndLevel == INT32_MAX || poNext->iStartLevel != poBand->iEndLevel + 1) {
            Error(
                "Trap_Level.json: band %d..%d is not followed directly by band %d..%d (gap or "
                "overlap)",
                poBand->iStartLevel, poBand->iEndLevel, poNext->iStartLevel, poNext->iEndLevel);
        }
    }
    // A TL_E of -1 in the table is held as INT32_MAX here, so this asks whether the last band has
    // no upper limit.
    if (vecBands.back()->iEndLevel != INT32_MAX) {
        Error("Trap_Level.json: the last band ends at %d; it must be open (TL_E -1)",
              vecBands.back()->iEndLevel);
    }
}

// Checks each trap row against what its kind needs, then looks at the rows together to see whether
// each theme can draw the kinds and placements it uses.
void Linter::CheckTraps() {
    const std::map<unsigned short, TrapData*>& mapRows = MyTrapDataMgr::GetInstance()->GetDataMap();
    std::set<int> setKinds(std::begin(TRAP_KINDS), std::end(TRAP_KINDS));
    for (const auto& oEntry : mapRows) {
        const TrapData* poRow = oEntry.second;
        if (!setKinds.count(poRow->eType)) {
            Error("Trap.json: trap %d has kind %d, which no trap is built for", poRow->usID,
                  poRow->eType);
            // The remaining row checks depend on the kind, so for an unknown one they would only
            // add misleading errors.
            continue;
        }
        // A trap may belong to several themes at once, unlike a role or partner. Bits 5, that is 1
        // and 4, are accepted; 0 would put the trap in no theme and 16 lies outside the four known
        // bits.
        if (poRow->eThemeType == 0 || (poRow->eThemeType & ~0xF)) {
            Error("Trap.json: trap %d has theme bits %d", poRow->usID, poRow->eThemeType);
        }
        // Kind 101 is excused from having a width in the table, but its height must still be
        // positive.
        if (poRow->oSize.height <= 0.0f || (poRow->eType != 101 && poRow->oSize.width <= 0.0f)) {
            Error("Trap.json: trap %d has an empty body (Trap_X, Trap_Y)", poRow->usID);
        }
        if (poRow->strPath.empty())
            Error("Trap.json: trap %d has no Trap_path", poRow->usID);
        switch (poRow->eType) {
            case 1:
                // Only the low eight bits are taken as the hit count, so a value of 256 also
                // counts as 0 hits although the parameter itself is not zero.
                if ((poRow->iParam1 & 0xFF) == 0) {
                    Error("Trap.json: thorn %d has 0 hits (Trap_P1) and kills nobody", poRow->usID);
                }
                break;
            case 2:
                if (poRow->iParam1 <= 0) {
                    Error("Trap.json: landmine %d has no blast radius (Trap_P1)", poRow->usID);
                }
                break;
            case 3:
                if (poRow->strPath2.empty() || poRow->iParam2 <= 0) {
                    Error("Trap.json: trigger %d needs a beam (Trap_path_2, Trap_P2)", poRow->usID);
                }
                break;
            case 104:
                if (poRow->iParam2 <= 0) {
                    Error("Trap.json: arrow %d pushes with no speed (Trap_P2)", poRow->usID);
                }
                break;
            default:
                break;
        }
        // This range covers all four kinds from 101 to 104, so an arrow of kind 104 is tested for
        // both its speed above and its pause here.
        if (poRow->eType >= 101 && poRow->eType <= 104 && poRow->iParam1 <= 0) {
            Error("Trap.json: timed trap %d has no pause between phases (Trap_P1)", poRow->usID);
        }
        // Kinds that kill with the row's death animation need one the pools can show.
        bool bAnimated = poRow->eType == 2 || poRow->eType == 3 || poRow->eType == 101 ||
                         poRow->eType == 103 || poRow->eType == 201;
        // The heaven animation is accepted for these two kinds alone. The same value on a
        // landmine, kind 2, is reported as showing nothing.
        bool bHeavenAllowed = poRow->eType == 103 || poRow->eType == 201;
        int eAnim = poRow->eDeadAnimType;
        bool bShown = eAnim == DeadAnimType_Fire || eAnim == DeadAnimType_Electric ||
                      eAnim == DeadAnimType_Cream || eAnim == DeadAnimType_Web ||
                      (bHeavenAllowed && eAnim == DeadAnimType_GoHeaven);
        // Kinds 1, 102 and 104 are left out, so whatever death animation their rows hold passes
        // unchecked.
        if (bAnimated && !bShown) {
            Error("Trap.json: trap %d of kind %d has death animation %d, which shows nothing",
                  poRow->usID, poRow->eType, eAnim);
        }
    }
    for (int iTheme = 0; iTheme < THEME_COUNT; ++iTheme) {
        int iBit = THEME_BITS[iTheme];
        // Each of the eight kinds needs at least one row with a positive weight in each of the
        // four themes, 32 pairs in all. One row can serve several themes through its bits. The
        // appearance level plays no part here.
        for (int iKind : TRAP_KINDS) {
            bool bFound = false;
            for (const auto& oEntry : mapRows) {
                const TrapData* poRow = oEntry.second;
                if ((poRow->eThemeType & iBit) && poRow->eType == iKind && poRow->Prob > 0) {
                    bFound = true;
                }
            }
            if (!bFound)
                Error("Trap.json: theme %d has no drawable trap of kind %d", iBit, iKind);
        }
        // Finds the lowest level at which a placement has any trap in this theme, and asks whether
        // the rows of exactly that level have weight. With one row at level 3 weighing 0 and
        // another at level 5 weighing 10, the first level is 3, the sum is 0 and an error follows:
        // until level 5 there would be nothing to draw.
        for (int iPosition = TrapPosition_Platform; iPosition <= TrapPosition_Sky; ++iPosition) {
            int iFirstLevel = INT32_MAX;
            for (const auto& oEntry : mapRows) {
                const TrapData* poRow = oEntry.second;
                if ((poRow->eThemeType & iBit) && poRow->ePosition == iPosition) {
                    iFirstLevel = std::min(iFirstLevel, poRow->iAppearLevel);
                }
            }
            int iWeight = 0;
            for (const auto& oEntry : mapRows) {
                const TrapData* poRow = oEntry.second;
                if ((poRow->eThemeType & iBit) && poRow->ePosition == iPosition &&
                    poRow->iAppearLevel == iFirstLevel) {
                    iWeight += poRow->Prob;
                }
            }
            // When no row matches, the first level is still INT32_MAX. A theme without traps for a
            // placement is therefore not reported here.
            if (iFirstLevel != INT32_MAX && iWeight == 0) {
                Error(
                    "Trap.json: theme %d, placement %d: the traps unlocked at level %d all "
                    "weigh 0",
                    iBit, iPosition, iFirstLevel);
            }
        }
    }
}

// Checks the partner rows one by one, including whether some role can stand for each of them, and
// then that each theme has at least one partner that can be rescued.
void Linter::CheckPartners() {
    const std::map<unsigned short, OriginData*>& mapRows =
        MyOriginDataMgr::GetInstance()->GetDataMap();
    const std::map<unsigned short, RoleData*>& mapRoles =
        MyRoleDataMgr::GetInstance()->GetDataMap();
    for (const auto& oEntry : mapRows) {
        const OriginData* poRow = oEntry.second;
        if (!IsSingleThemeBit(poRow->eThemeType)) {
            Error("Partner.json: partner %d has theme bits %d; one theme expected", poRow->usID,
                  poRow->eThemeType);
        }
        // A rescued partner draws a role by its mask as one kind bit.
        if (poRow->usOrigin & (poRow->usOrigin - 1)) {
            Error("Partner.json: partner %d has mask %d; a partner is one kind (one bit)",
                  poRow->usID, poRow->usOrigin);
        }
        if (poRow->oSize.width <= 0.0f || poRow->oSize.height <= 0.0f) {
            Error("Partner.json: partner %d has an empty body", poRow->usID);
        }
        if (poRow->strPath.empty())
            Error("Partner.json: partner %d has no Trap_path", poRow->usID);
        // A partner with mask 0 is not drawn for rescue, so it needs no role. This is the form
        // CheckThemes expects of a treasure partner.
        if (poRow->usOrigin == 0)
            continue;
        bool bCovered = false;
        for (const auto& oRole : mapRoles) {
            const RoleData* poRole = oRole.second;
            // A role's mask may hold several kinds, so sharing one bit is enough: a role with mask
            // 6 covers partners of kind 2 and of kind 4, provided it shares their theme.
            if ((poRole->eThemeType & poRow->eThemeType) && (poRole->usOrigin & poRow->usOrigin)) {
                bCovered = true;
            }
        }
        if (!bCovered) {
            Error("Partner.json: no role of theme %d stands for partner %d's kind %d",
                  poRow->eThemeType, poRow->usID, poRow->usOrigin);
        }
    }
    for (int iBit : THEME_BITS) {
        bool bFound = false;
        for (const auto& oEntry : mapRows) {
            // The mask must be non-zero as well, so a theme whose only partner is its treasure
            // still counts as having none to rescue.
            if ((oEntry.second->eThemeType & iBit) && oEntry.second->usOrigin)
                bFound = true;
        }
        if (!bFound)
            Error("Partner.json: theme %d has no partner to rescue", iBit);
    }
}

// Identifiers are checked first as a whole, because ownership is recorded by role number, and then
// the contents of each row. The roles handed to a new player are looked up last.
void Linter::CheckRoles() {
    const std::map<unsigned short, RoleData*>& mapRows = MyRoleDataMgr::GetInstance()->GetDataMap();
    unsigned short usExpected = 1;
    // The map is sorted by identifier, so a walk beside a counter finds the first gap. Identifiers
    // 1, 2, 4 give "found 4 after 2".
    for (const auto& oEntry : mapRows) {
        if (oEntry.first != usExpected) {
            Error("Role.json: identifiers must run 1 to N without gaps; found %d after %d",
                  oEntry.first, usExpected - 1);
            // After one gap the later identifiers would differ from the counter as well, so only
            // the first is reported.
            break;
        }
        ++usExpected;
    }
    if (mapRows.empty())
        Error("Role.json: no roles");
    // The last key of the sorted map is the largest identifier. It must be smaller than
    // ROLE_SAVE_COUNT, and the emptiness test guards rbegin on an empty map.
    if (!mapRows.empty() && mapRows.rbegin()->first >= ROLE_SAVE_COUNT) {
        Error("Role.json: role %d cannot be owned; the ownership records end at %d",
              mapRows.rbegin()->first, ROLE_SAVE_COUNT - 1);
    }
    for (const auto& oEntry : mapRows) {
        const RoleData* poRow = oEntry.second;
        if (!IsSingleThemeBit(poRow->eThemeType)) {
            Error("Role.json: role %d has theme %d; one of 1, 2, 4, 8 expected", poRow->usID,
                  poRow->eThemeType);
        }
        if (poRow->oSize.width <= 0.0f || poRow->oSize.height <= 0.0f) {
            Error("Role.json: role %d has an empty body (Role_X, Role_Y)", poRow->usID);
        }
        if (poRow->iImmunity < 0 || poRow->iImmunity > 255) {
            Error("Role.json: role %d has immunity %d outside the eight trap bits", poRow->usID,
                  poRow->iImmunity);
        }
        // The role panel has four resistance icons.
        if (__builtin_popcount(static_cast<unsigned int>(poRow->iImmunity) & 0xFFu) > 4) {
            Error("Role.json: role %d has more than four immunities; the role panel shows four",
                  poRow->usID);
        }
        if (poRow->strNameCN.empty() || poRow->strExCN.empty() || poRow->strGetCN.empty() ||
            poRow->strName.empty() || poRow->strEx.empty() || poRow->strGet.empty()) {
            Error("Role.json: role %d lacks a name, description or how-to-get text", poRow->usID);
        }
        if (poRow->strPath.empty())
            Error("Role.json: role %d has no Role_path", poRow->usID);
    }
    // A new player owns roles 1 and 2; the tutorial's summon grants a fixed role.
    for (int iID : {1, 2, MySetUp::_NEWBIE_SUMMON_ROLE_ID}) {
        if (!mapRows.count(static_cast<unsigned short>(iID))) {
            Error("Role.json: role %d, which every new player gets, is missing", iID);
        }
    }
}

// Theme rows are keyed by the theme's bit, not by a running number. For each theme this checks
// that its folder is not shared and that its treasure partner and two treasure roles belong to it.
void Linter::CheckThemes() {
    const std::map<int, ThemeData*>& mapRows = MyThemeDataMgr::GetInstance()->GetDataMap();
    MyRoleDataMgr* poRoles = MyRoleDataMgr::GetInstance();
    MyOriginDataMgr* poPartners = MyOriginDataMgr::GetInstance();
    std::set<std::string> setLayers;
    for (int iBit : THEME_BITS) {
        auto it = mapRows.find(iBit);
        if (it == mapRows.end()) {
            Error("Theme.json: theme %d is missing", iBit);
            continue;
        }
        const ThemeData* poRow = it->second;
        // The insert fails when an earlier theme already used the folder, so the error falls on
        // the later of the two. An empty name is caught first and never enters the set.
        if (poRow->strLayer.empty() || !setLayers.insert(poRow->strLayer).second) {
            Error("Theme.json: theme %d needs a folder of its own (Theme_Layer)", iBit);
        }
        const auto& mapPartners = poPartners->GetDataMap();
        auto itPartner = mapPartners.find(poRow->usTreasureOriginID);
        // The partner's theme is tested by bit, while the roles below must match exactly.
        // CheckPartners and CheckRoles report rows that hold more than one theme.
        if (itPartner == mapPartners.end() || !(itPartner->second->eThemeType & iBit)) {
            Error("Theme.json: theme %d's treasure partner %d is not a partner of the theme", iBit,
                  poRow->usTreasureOriginID);
        } else if (itPartner->second->usOrigin != 0) {
            // A non-zero mask puts the treasure partner among those that can be rescued during
            // normal play. The game can cope with that, so it is only a warning.
            Warning("Theme.json: theme %d's treasure partner %d is also drawn as a partner", iBit,
                    poRow->usTreasureOriginID);
        }
        for (unsigned short usRole : {poRow->usTreasureRoleID1, poRow->usTreasureRoleID2}) {
            auto itRole = poRoles->GetDataMap().find(usRole);
            if (itRole == poRoles->GetDataMap().end() || itRole->second->eThemeType != iBit) {
                Error("Theme.json: theme %d's treasure role %d is not a role of the theme", iBit,
                      usRole);
            }
        }
        if (poRow->usTreasureRoleID1 == poRow->usTreasureRoleID2) {
            Error("Theme.json: theme %d's two treasure roles are the same", iBit);
        }
    }
}

void Linter::CheckAudio() {
    MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
    // Checks one sound in all four themes: a file must be assigned, have a row in the path table
    // and be of the expected type. Without a row for the sound there is nothing further to look
    // at.
    auto fnCheck = [&](int iSound, AudioType eExpected) {
        const AudioData* poRow = poMgr->GetData(iSound);
        if (!poRow) {
            Error("Audio.json: sound %d is played by the game and has no row", iSound);
            return;
        }
        for (int iTheme = 0; iTheme < THEME_COUNT; ++iTheme) {
            int iFile = poRow->ucPathIndex[iTheme];
            const AudioPathData* poPath = poMgr->GetPathData(poRow->ucPathIndex[iTheme]);
            // File 0 means no sound, so it is rejected even if the path table has a row 0. The
            // message counts the columns from 1: index 2 is reported as AUDIO_Theme3.
            if (iFile == 0 || !poPath) {
                Error("Audio.json: sound %d has no file for theme %d (AUDIO_Theme%d = %d)", iSound,
                      THEME_BITS[iTheme], iTheme + 1, iFile);
            } else if (poPath->eAudioType != eExpected) {
                Error("Audio.json: sound %d plays file %d as %s; it must be %s", iSound, iFile,
                      eExpected == AudioType_Music ? "an effect" : "music",
                      eExpected == AudioType_Music ? "music" : "an effect");
            }
        }
    };
    for (int iSound : MUSIC_SOUNDS)
        fnCheck(iSound, AudioType_Music);
    for (int iSound : EFFECT_SOUNDS)
        fnCheck(iSound, AudioType_Effect);
    for (const auto& oEntry : poMgr->GetPathMap()) {
        if (oEntry.first == 0)
            Error("AudioPath.json: file index 0 means no sound");
        // A stored path includes the file extension, so a row that names no file holds the
        // extension alone and would not be caught by a test for an empty string.
        if (oEntry.second->strPath == AUDIO_EXT) {
            Error("AudioPath.json: file %d has no AUDIO_PATH", oEntry.first);
        }
    }
}

void Linter::CheckTexts() {
    const std::map<int, TextData*>& mapRows = MyTextDataMgr::GetInstance()->GetDataMap();
    std::vector<int> vecUsed;
    // Texts 0 to 36 and the friend reward text are required; 37 and 38 may be absent without an
    // error.
    for (int i = 0; i <= 36; ++i)
        vecUsed.push_back(i);
    vecUsed.push_back(FRIEND_REWARD_TEXT);
    for (int iText : vecUsed) {
        auto it = mapRows.find(iText);
        if (it == mapRows.end() || it->second->strText.empty()) {
            Error("Text.json: text %d is shown by a panel and has no wording", iText);
        }
    }
    auto it = mapRows.find(FRIEND_REWARD_TEXT);
    if (it != mapRows.end()) {
        // The friends panel formats this text with two numbers; anything else reads garbage.
        const std::string& szText = it->second->strText;
        int iNumbers = 0;
        bool bOther = false;
        // Walks the text one directive at a time. In "100%% for %d of %d" the doubled sign is
        // skipped as a literal, then two numbers are counted, and the text passes. A form such as
        // "%5d" or a lone sign at the end sets bOther, because only a plain "%d" is accepted.
        for (std::size_t i = 0; i < szText.size(); ++i) {
            if (szText[i] != '%')
                continue;
            if (i + 1 < szText.size() && szText[i + 1] == 'd') {
                ++iNumbers;
            } else if (!(i + 1 < szText.size() && szText[i + 1] == '%')) {
                bOther = true;
            }
            // Steps over the character after the sign. Without this the second half of "%%" would
            // be read as the start of a new directive, and "%%d" would count as a number.
            ++i;
        }
        if (iNumbers != 2 || bOther) {
            Error("Text.json: text %d must hold exactly two %%d and no other %% directive",
                  FRIEND_REWARD_TEXT);
        }
    }
}

// Reads the achievement file directly and not through a manager, so the reading itself can log
// lines. LintTables therefore calls it while log lines are still being captured.
void Linter::CheckAchievements() {
    const char* szPath = "Data/Achievement.json";
    const std::map<unsigned short, RoleData*>& mapRoles =
        MyRoleDataMgr::GetInstance()->GetDataMap();
    std::set<int> setTypes;
    std::set<int> setTabs;
    LoadJsonTable(szPath, [&](const rapidjson::Value& oValue) {
        MyJsonRow oRow(oValue, "AchievementData");
        int iIndex = oRow.GetInt("ACH_INDEX");
        int iType = oRow.GetInt("ACH_TYPE");
        int iCond = oRow.GetInt("ACH_COND_TYPE");
        int iTab = oRow.GetInt("ACH_DISPLAY_TYPE");
        int iReward = oRow.GetInt("ACH_REWARD");
        int iTimes = oRow.GetInt("ACH_TIMES");
        if (iIndex < 0 || iIndex >= ACH_INDEX_COUNT) {
            Error(
                "Achievement.json: achievement %d is outside 0 to %d, so its progress cannot be "
                "saved",
                iIndex, ACH_INDEX_COUNT - 1);
        }
        if (iType < 0 || iType >= ACH_TYPE_COUNT || iType == ACH_TYPE_UNFED) {
            Error("Achievement.json: achievement %d counts type %d, which nothing feeds", iIndex,
                  iType);
        }
        // Invalid types and tabs are stored too. That does no harm, because the loops at the end
        // only ask for values inside the valid range.
        setTypes.insert(iType);
        if (iCond != AchCond_Sum && iCond != AchCond_Max) {
            Error("Achievement.json: achievement %d has condition %d and can never progress",
                  iIndex, iCond);
        }
        if (iTab < 0 || iTab >= ACH_DISPLAY_COUNT) {
            Error("Achievement.json: achievement %d is on tab %d; tabs are 0 to %d", iIndex, iTab,
                  ACH_DISPLAY_COUNT - 1);
        }
        setTabs.insert(iTab);
        if (iReward <= 0 || !mapRoles.count(static_cast<unsigned short>(iReward))) {
            Error("Achievement.json: achievement %d rewards role %d, which does not exist", iIndex,
                  iReward);
        }
        if (iTimes <= 0) {
            Error("Achievement.json: achievement %d has target %d", iIndex, iTimes);
        }
        if (oRow.GetString("ACH_DESC").empty() || oRow.GetString("ACH_DESC_CN").empty()) {
            Error("Achievement.json: achievement %d has no description", iIndex);
        }
    });
    // The reverse of the check on each row: a type the game feeds should have at least one
    // achievement that counts it, and a tab should have at least one to show.
    for (int iType = 0; iType < ACH_TYPE_COUNT; ++iType) {
        if (iType != ACH_TYPE_UNFED && !setTypes.count(iType)) {
            Error("Achievement.json: no achievement counts type %d", iType);
        }
    }
    for (int iTab = 0; iTab < ACH_DISPLAY_COUNT; ++iTab) {
        if (!setTabs.count(iTab))
            Error("Achievement.json: tab %d is empty", iTab);
    }
}

// Returns an empty string when the file is not found, which the callers use as their test. The
// base folders come first, so a copy there wins over a theme's. The search paths stay changed
// after the call, and a later load by bare file name depends on them; LintTables restores them at
// the end.
std::string Linter::Resolve(const std::string& szFile, const std::vector<std::string>& vecThemes) {
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    std::vector<std::string> vecPaths = BASE_SEARCH_PATHS;
    vecPaths.insert(vecPaths.end(), vecThemes.begin(), vecThemes.end());
    roFiles.setSearchPaths(vecPaths);
    return roFiles.fullPathForFilename(szFile);
}

// Expects the file in the folder of each theme named by the bits and in no base folder. An empty
// name passes silently, since an optional file such as a trap's second path may be absent and the
// required names are checked elsewhere.
void Linter::CheckThemedFile(const char* szTable, int iID, const std::string& szFile,
                             int iThemeBits) {
    if (szFile.empty())
        return;
    const std::map<int, ThemeData*>& mapThemes = MyThemeDataMgr::GetInstance()->GetDataMap();
    std::string szBase = Resolve(szFile, {});
    if (!szBase.empty()) {
        // Theme folders come after the base folders, so a base copy hides every theme's own.
        Error("%s: row %d's file %s is in a base folder (%s) and hides the themes' copies", szTable,
              iID, szFile.c_str(), szBase.c_str());
        // Each theme would now resolve to this base copy, so looking through them could not reveal
        // a missing file.
        return;
    }
    for (int iBit : THEME_BITS) {
        auto it = mapThemes.find(iBit);
        // A theme without a row has no folder to search, and CheckThemes reports it.
        if (!(iThemeBits & iBit) || it == mapThemes.end())
            continue;
        // Themes are tried one at a time. Given together, a copy in one folder would hide its
        // absence from another.
        if (Resolve(szFile, {it->second->strLayer}).empty()) {
            Warning("%s: row %d's file %s is missing from %s", szTable, iID, szFile.c_str(),
                    it->second->strLayer.c_str());
        }
    }
}

void Linter::CheckRoleFigure(const RoleData& roRow) {
    if (roRow.strPath.empty())
        return;
    const char* szPath = roRow.strPath.c_str();
    // Only the base folders are searched. A figure that exists just in a theme folder counts as
    // missing, because it could not be found while another theme is active.
    if (Resolve(roRow.strPath, {}).empty()) {
        Error("Role.json: role %d's figure %s is missing", roRow.usID, szPath);
        return;
    }
    engine::LayoutDef oDef;
    if (!engine::LayoutReader::loadDefinition(roRow.strPath, oDef)) {
        Error("Role.json: role %d's figure %s does not load", roRow.usID, szPath);
        return;
    }
    // The role plays these three, looping, whatever it does.
    for (const std::string* poName : {&ANIM_STAND, &ANIM_RUN, &ANIM_FLY}) {
        bool bFound = false;
        for (const engine::AnimationDef& roAnimation : oDef.timeline.animations) {
            // The name alone is not enough: an animation from frame 10 to frame 10 has no length
            // to loop over and is treated as absent.
            bFound = bFound ||
                     (roAnimation.name == *poName && roAnimation.endFrame > roAnimation.startFrame);
        }
        if (!bFound) {
            Error("Role.json: role %d's figure %s lacks the animation %s", roRow.usID, szPath,
                  poName->c_str());
        }
    }
}

// For files that do not vary by theme. An empty name is ignored here, and absence is only a
// warning.
void Linter::CheckBaseFile(const char* szTable, int iID, const std::string& szFile) {
    if (!szFile.empty() && Resolve(szFile, {}).empty()) {
        Warning("%s: row %d's file %s is missing", szTable, iID, szFile.c_str());
    }
}

void Linter::CheckFigure(const char* szWhat, int iID, const std::string& szFile,
                         const std::vector<std::string>& vecThemes, const FigureNeeds& roNeeds) {
    // Besides filtering, this call sets the search paths for the theme, so it has to come right
    // before the load below, which is given only the bare file name.
    if (szFile.empty() || Resolve(szFile, vecThemes).empty())
        return;
    std::string szWhere = vecThemes.empty() ? std::string("the base folders") : vecThemes[0];
    engine::LayoutDef oLayout;
    std::vector<std::string> vecLines;
    // Log lines are caught while the file is read so that the first can be quoted as the reason
    // for a failure. The sink refers to a local vector, so the old one must be put back before any
    // return, or later log lines would be written to a destroyed object.
    engine::LogSink fnOldSink =
        engine::setLogSink([&vecLines](std::string_view szLine) { vecLines.emplace_back(szLine); });
    bool bRead = engine::LayoutReader::loadDefinition(szFile, oLayout);
    engine::setLogSink(fnOldSink);
    if (!bRead) {
        Error("%s %d: %s in %s does not read: %s", szWhat, iID, szFile.c_str(), szWhere.c_str(),
              vecLines.empty() ? "" : vecLines.front().c_str());
        return;
    }
    // Each missing animation gets its own error, so one run lists all that the figure lacks.
    for (const char* szAnimation : roNeeds.vecAnimations) {
        bool bFound = false;
        for (const engine::AnimationDef& roAnimation : oLayout.timeline.animations)
            bFound = bFound || roAnimation.name == szAnimation;
        if (!bFound) {
            Error("%s %d: %s in %s has no animation \"%s\"", szWhat, iID, szFile.c_str(),
                  szWhere.c_str(), szAnimation);
        }
    }
    for (int iTag : roNeeds.vecTags) {
        bool bFound = false;
        for (const engine::NodeDef& roChild : oLayout.root.children)
            bFound = bFound || roChild.tag == iTag;
        if (!bFound) {
            Error("%s %d: %s in %s has no child tagged %d below its root", szWhat, iID,
                  szFile.c_str(), szWhere.c_str(), iTag);
        }
    }
    if (roNeeds.bTimed && oLayout.timeline.duration <= 0) {
        Error("%s %d: %s in %s has no frames to play", szWhat, iID, szFile.c_str(),
              szWhere.c_str());
    }
}

void Linter::CheckFigures() {
    const std::map<int, ThemeData*>& mapThemes = MyThemeDataMgr::GetInstance()->GetDataMap();
    // Turns theme bits into one search list per theme, each with a single folder. Bits 5 give two
    // lists, for themes 1 and 4, so that each theme's own copy of a figure is loaded and checked.
    // Themes without a row are left out.
    auto fnThemes = [&](int iBits) {
        std::vector<std::vector<std::string>> vecOut;
        for (int iBit : THEME_BITS) {
            auto it = mapThemes.find(iBit);
            if ((iBits & iBit) && it != mapThemes.end())
                vecOut.push_back({it->second->strLayer});
        }
        return vecOut;
    };
    // Tags of child nodes that must sit directly below the figure's root; kind 104 needs both.
    const int BODY = 3000;
    const int FLYING = 3001;
    for (const auto& oEntry : MyTrapDataMgr::GetInstance()->GetDataMap()) {
        const TrapData* poRow = oEntry.second;
        FigureNeeds oFirst;
        FigureNeeds oSecond;
        switch (poRow->eType) {
            case 1:
                oFirst.vecAnimations = {"General"};
                break;
            case 2:
            // Kinds 2 and 3 share the needs of the first figure. Kind 3 also has a second figure,
            // the beam from strPath2, with needs of its own.
            case 3:
                oFirst.vecAnimations = {"General", "Start"};
                if (poRow->eType == 3)
                    oSecond = {{"Ready", "Start", "leave"}, {BODY}, false};
                break;
            case 101:
                oFirst.vecAnimations = {"Start"};
                break;
            case 102:
                oFirst = {{"General", "Start"}, {BODY}, false};
                break;
            case 103:
            case 201:
                oFirst = {{"Start"}, {BODY}, false};
                break;
            case 104:
                oFirst = {{"Start"}, {BODY, FLYING}, false};
                break;
            default:
                // This continues the loop over the traps, not the switch, so a row of unknown kind
                // is skipped altogether. CheckTraps has already reported it.
                continue;
        }
        for (const std::vector<std::string>& vecTheme : fnThemes(poRow->eThemeType)) {
            CheckFigure("Trap.json: trap", poRow->usID, poRow->strPath, vecTheme, oFirst);
            if (poRow->eType == 3)
                CheckFigure("Trap.json: trap", poRow->usID, poRow->strPath2, vecTheme, oSecond);
        }
    }
    // Partners and the two effects need no particular animation or tag, only a timeline longer
    // than zero frames.
    FigureNeeds oLooping{{}, {}, true};
    for (const auto& oEntry : MyOriginDataMgr::GetInstance()->GetDataMap()) {
        for (const std::vector<std::string>& vecTheme : fnThemes(oEntry.second->eThemeType)) {
            CheckFigure("Partner.json: partner", oEntry.first, oEntry.second->strPath, vecTheme,
                        oLooping);
        }
    }
    // The key and the fireball's warning are looked up by name in every theme.
    for (const std::string& szFile : {CSB_KEY, CSB_WARNING}) {
        // CheckFiles does not cover these two files and CheckFigure stays silent about a missing
        // one, so their absence has to be reported here.
        if (Resolve(szFile, {}).empty()) {
            Warning("effect file %s is missing", szFile.c_str());
            continue;
        }
        CheckFigure("effect", 0, szFile, {}, oLooping);
    }
}

// Checks that the files named by the tables exist where the game would look for them. Segments
// must be present in all four themes, traps and partners in those of their own bits, and role
// figures and sounds in the base folders.
void Linter::CheckFiles() {
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    const int ALL_THEMES = 0xF;
    for (const auto& oEntry : MyThemeDataMgr::GetInstance()->GetDataMap()) {
        if (!IsDirectory(roFiles.getResourceRoot() + oEntry.second->strLayer)) {
            Warning("Theme.json: theme folder %s is missing", oEntry.second->strLayer.c_str());
        }
    }
    // The scene's atlas files are fixed names and come from no table row, so 0 stands in for the
    // row number in the message.
    CheckThemedFile("Theme.json", 0, SCENE_PLIST, ALL_THEMES);
    CheckThemedFile("Theme.json", 0, SCENE_TEXTURE, ALL_THEMES);
    for (const auto& oEntry : MySegmentDataMgr::GetInstance()->GetDataMap()) {
        CheckThemedFile("Scene.json", oEntry.first, oEntry.second->strPath, ALL_THEMES);
    }
    for (const auto& oEntry : MyTrapDataMgr::GetInstance()->GetDataMap()) {
        CheckThemedFile("Trap.json", oEntry.first, oEntry.second->strPath,
                        oEntry.second->eThemeType);
        CheckThemedFile("Trap.json", oEntry.first, oEntry.second->strPath2,
                        oEntry.second->eThemeType);
    }
    for (const auto& oEntry : MyOriginDataMgr::GetInstance()->GetDataMap()) {
        CheckThemedFile("Partner.json", oEntry.first, oEntry.second->strPath,
                        oEntry.second->eThemeType);
    }
    // Roles of every theme show in the role panel whatever the current theme.
    for (const auto& oEntry : MyRoleDataMgr::GetInstance()->GetDataMap())
        CheckRoleFigure(*oEntry.second);
    for (const auto& oEntry : MyAudioDataMgr::GetInstance()->GetPathMap()) {
        CheckBaseFile("AudioPath.json", oEntry.first, oEntry.second->strPath);
    }
}

}  // namespace

// Runs the whole check and returns the report. It works on global state: the table managers are
// released before and after, so a caller that had tables loaded must create them again, while the
// old resource root and search paths are put back.
TableLintReport LintTables(const std::string& szResourceRoot) {
    TableLintReport oReport;
    Linter oLinter(oReport);
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    std::string szOldRoot = roFiles.getResourceRoot();
    std::vector<std::string> vecOldPaths = roFiles.getSearchPaths();
    roFiles.setResourceRoot(szResourceRoot);
    roFiles.setSearchPaths(BASE_SEARCH_PATHS);
    // Tables already loaded from another root are dropped first, so that the managers created
    // below read from the new one.
    ReleaseTableMgrs();

    // Any line while loading is a parse error, a rejected value or a missing key.
    std::vector<std::string> vecLoadLines;
    // The sink stays in place past CreateTableMgrs because the duplicate and achievement checks
    // read the JSON files a second time. A fault in such a file can therefore appear more than
    // once in the report.
    engine::LogSink fnOldSink = engine::setLogSink(
        [&vecLoadLines](std::string_view szLine) { vecLoadLines.emplace_back(szLine); });
    CreateTableMgrs();
    oLinter.CheckDuplicates("Data/Scene.json", "INDEX");
    oLinter.CheckDuplicates("Data/Trap_Level.json", "TL_S");
    oLinter.CheckDuplicates("Data/Trap.json", "INDEX");
    oLinter.CheckDuplicates("Data/Partner.json", "INDEX");
    oLinter.CheckDuplicates("Data/Role.json", "INDEX");
    oLinter.CheckDuplicates("Data/Theme.json", "Theme_ID");
    oLinter.CheckDuplicates("Data/AudioPath.json", "AUDIO_INDEX");
    oLinter.CheckDuplicates("Data/Audio.json", "AUDIO_INDEX");
    oLinter.CheckDuplicates("Data/Text.json", "TEXT_INDEX");
    oLinter.CheckDuplicates("Data/Achievement.json", "ACH_INDEX");
    oLinter.CheckAchievements();
    engine::setLogSink(fnOldSink);
    // Captured lines become errors only after the old sink is back. They follow the duplicate and
    // achievement findings in the report, although some were logged earlier.
    for (const std::string& szLine : vecLoadLines)
        oLinter.Error("loading: %s", szLine.c_str());

    oLinter.CheckSegments();
    oLinter.CheckLevels();
    oLinter.CheckTraps();
    oLinter.CheckPartners();
    oLinter.CheckRoles();
    oLinter.CheckThemes();
    oLinter.CheckAudio();
    oLinter.CheckTexts();
    // Missing files are reported here first; CheckFigures then examines only the figures that can
    // be found.
    oLinter.CheckFiles();
    oLinter.CheckFigures();

    ReleaseTableMgrs();
    roFiles.setResourceRoot(szOldRoot);
    roFiles.setSearchPaths(vecOldPaths);
    return oReport;
}
