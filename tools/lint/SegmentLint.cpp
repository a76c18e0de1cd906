/*
 * Builds the wall and road layouts of each theme and measures them against the segment constants,
 * adding every finding to one TableLintReport. LintSegments points the shared FileUtils at the
 * given root, captures the log and creates the table managers, then runs SegmentLinter over the
 * themes and the effects. For each theme CheckTheme sets the search paths and the frame cache,
 * which the later lookups rely on. CheckLayout sorts the root's children by tag into markers and
 * bodies, hands them to the smaller checks and returns a height. CheckTheme keeps the smallest
 * height of each type for its final queue test.
 */
#include "tools/lint/SegmentLint.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Frame/MyGameDefine.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

// CheckTheme appends the theme's folder to these, while CheckEffects searches these alone, so an
// effect file that lies only in a theme folder is not found.
const std::vector<std::string> BASE_SEARCH_PATHS = {"Anim",  "Combine",  "Data",  "Dafault", "Font",
                                                    "Layer", "Particle", "Sound", "UI"};
// The design area and the segment controller's lines 5 points above and below it.
const float SCREEN_HEIGHT = 1136.0f;
// Counted twice, once above and once below the screen, so the queue must reach past 1136 + 2 * 5 =
// 1146 points.
const float LINE_MARGIN = 5.0f;
// The segment queues hold this many segments each.
const int QUEUE_CAPACITY = 30;
// Rows drawable at these levels fill the first screen of a run.
const int FIRST_LEVEL = -2;
// A road row whose iAppearLevel is 1 or lower gets the start floor check; one that first appears
// at level 2 does not.
const int LAST_START_LEVEL = 1;

const int TAG_WALL_TOP = 1000;
const int TAG_WALL_BOTTOM = 1001;
const int TAG_ROAD_TOP = 1010;
const int TAG_ROAD_BOTTOM = 1011;
const int TAG_PLAIN = 1021;
const int TAG_LEFT_FIRST = 1031;
const int TAG_RIGHT_FIRST = 1041;
const int TAG_CRUMBLE_FIRST = 1051;
// The three first tags lie ten apart, so the ranges 1031-1040, 1041-1050 and 1051-1060 meet
// without overlapping. The floor arithmetic in CheckLayout depends on that spacing.
const int FLOOR_TAGS = 10;  // each platform kind has ten floor indexes
const int TAG_SURPRISE_FIRST = 2001;
const int TAG_SURPRISE_LAST = 2004;
// Tags from here to below the end are the marker range; a layout uses no others for markers.
const int MARKER_RANGE_FIRST = 1000;
const int MARKER_RANGE_END = 3000;
// Platform bodies.
const float PLATFORM_HEIGHT = 35.0f;
// Width of one child of a tilting platform, whatever its picture measures: four pieces give a body
// of 140 points.
const float PIECE_WIDTH = 35.0f;
const float BRICK_WIDTH = 59.0f;

// The kind decides whether a body will do as a start floor and how messages name it; the position
// and size checks treat all kinds alike.
enum class Kind { Plain, Tilting, Crumbling };

const char* KindName(Kind eKind) {
    switch (eKind) {
        case Kind::Plain:
            return "plain platform";
        case Kind::Tilting:
            return "tilting platform";
        case Kind::Crumbling:
            return "crumbling brick";
    }
    return "";
}

// A platform body in the layout root's space.
struct Body {
    Kind eKind;
    // The position is the centre of the box, so the checks go half of fWidth to each side and half
    // of PLATFORM_HEIGHT up and down. All kinds share that height, so it is not stored.
    float fX;
    float fY;
    float fWidth;
};

// Keeps a reference to the caller's report, which must outlive the linter. CheckTheme has to run
// before the private checks, because they read _szTheme and the loaded sprite frames.
class SegmentLinter {
  public:
    explicit SegmentLinter(TableLintReport& roReport) : _roReport(roReport) {}

    // The engine's last log line, quoted when a file does not load.
    std::string _szLastLine;

    // The attribute lets the compiler check the arguments against the format; its indexes are 2
    // and 3 because the hidden this pointer counts as the first. Text beyond 1023 characters is
    // cut off, and the result is still terminated.
    void Error(const char* szFormat, ...) __attribute__((format(printf, 2, 3))) {
        char szBuffer[1024];
        va_list oArgs;
        va_start(oArgs, szFormat);
        std::vsnprintf(szBuffer, sizeof szBuffer, szFormat, oArgs);
        va_end(oArgs);
        _roReport.vecErrors.push_back(szBuffer);
    }

    void CheckTheme(const ThemeData& roTheme);
    void CheckEffects();

  private:
    // Checks one layout; returns its height (top minus bottom marker), or 0 when the markers
    // do not give one.
    float CheckLayout(const std::string& szWhere, const SegmentData& roRow, engine::Node* poRoot,
                      const engine::LayoutDef& roDef);
    void CheckPictures(const std::string& szWhere, const engine::NodeDef& roNode);
    void CheckNestedTags(const std::string& szWhere, engine::Node* poNode, int iDepth);
    void CheckStartFloor(const std::string& szWhere, const std::vector<Body>& vecBodies,
                         float fTopY);
    void CheckCentred(const std::string& szWhere, const char* szWhat, const engine::Vec2& roAt,
                      engine::Node* poPicture, bool bOnMarker);
    void CheckInside(const std::string& szWhere, const std::vector<Body>& vecBodies,
                     const std::vector<engine::Node*>& vecSurprises, float fTopY, float fBottomY);

    TableLintReport& _roReport;
    std::string _szTheme;
};

// The upper end is exclusive: with iFirst 1031, tag 1040 is in range and 1041 belongs to the next
// kind.
bool InRange(int iTag, int iFirst) {
    return iTag >= iFirst && iTag < iFirst + FLOOR_TAGS;
}

// Walks the parsed definition and not the built nodes, because the definition holds the picture
// names. The frames looked up are those CheckTheme has just loaded for the current theme.
void SegmentLinter::CheckPictures(const std::string& szWhere, const engine::NodeDef& roNode) {
    for (const auto& oEntry : roNode.pictures) {
        const engine::PictureDef& roPicture = oEntry.second;
        if (roPicture.source == engine::ui::PictureSource::Sheet &&
            !engine::SpriteFrameCache::getInstance().hasSpriteFrame(roPicture.name)) {
            Error("%s: sprite frame \"%s\" is not in %s/%s", szWhere.c_str(),
                  roPicture.name.c_str(), _szTheme.c_str(), SCENE_PLIST.c_str());
        }
    }
    for (const engine::NodeDef& roChild : roNode.children)
        CheckPictures(szWhere, roChild);
}

void SegmentLinter::CheckNestedTags(const std::string& szWhere, engine::Node* poNode, int iDepth) {
    for (engine::Node* poChild : poNode->getChildren()) {
        int iTag = poChild->getTag();
        // Depth 0 means the root's own children, which CheckLayout judges itself. Below them a tag
        // is reported only if it falls in the marker range, so other tags may be used freely
        // there.
        if (iDepth > 0 && iTag >= MARKER_RANGE_FIRST && iTag < MARKER_RANGE_END) {
            Error(
                "%s: tag %d sits below another node; the segment reads markers only from the "
                "layout root's own children",
                szWhere.c_str(), iTag);
        }
        CheckNestedTags(szWhere, poChild, iDepth + 1);
    }
}

float SegmentLinter::CheckLayout(const std::string& szWhere, const SegmentData& roRow,
                                 engine::Node* poRoot, const engine::LayoutDef& roDef) {
    const bool bWall = roRow.eSegmentType == SegmentType_Wall;
    const int iTopTag = bWall ? TAG_WALL_TOP : TAG_ROAD_TOP;
    const int iBottomTag = bWall ? TAG_WALL_BOTTOM : TAG_ROAD_BOTTOM;
    const char* szKind = bWall ? "wall" : "road";
    std::vector<engine::Node*> vecTop;
    std::vector<engine::Node*> vecBottom;
    std::vector<Body> vecBodies;
    std::vector<engine::Node*> vecSurprises;
    // Walls have no floors; their UseLevel means nothing.
    std::vector<bool> vecFloorUsed(bWall ? 0 : roRow.UseLevel, false);

    // Marks a floor as used, or reports it when it lies past the row's count. With UseLevel 2 the
    // valid floors are 0 and 1, so tag 1033 (floor 2) is an error. The test also keeps the index
    // inside vecFloorUsed.
    auto fnFloor = [&](int iTag, int iFloor) {
        if (iFloor >= roRow.UseLevel) {
            Error(
                "%s: tag %d stands on floor %d, but the row spans %d floor(s) (Scene_Fl), so "
                "it would report a level of the next segment",
                szWhere.c_str(), iTag, iFloor, roRow.UseLevel);
        } else {
            vecFloorUsed[iFloor] = true;
        }
    };

    for (engine::Node* poChild : poRoot->getChildren()) {
        const int iTag = poChild->getTag();
        const engine::Vec2& roAt = poChild->getPosition();
        if (iTag == iTopTag) {
            vecTop.push_back(poChild);
        } else if (iTag == iBottomTag) {
            vecBottom.push_back(poChild);
        } else if (iTag < MARKER_RANGE_FIRST || iTag >= MARKER_RANGE_END) {
            // Tags outside the marker range belong to ordinary nodes. They must be skipped before
            // the branches below, which report whatever they do not recognise.
            continue;
        } else if (bWall) {
            // This branch takes every remaining marker tag of a wall, so the platform branches
            // below see only roads and fnFloor never runs with a wall's empty floor list.
            Error("%s: tag %d is not a wall marker (a wall reads only %d and %d)", szWhere.c_str(),
                  iTag, TAG_WALL_TOP, TAG_WALL_BOTTOM);
        } else if (iTag == TAG_PLAIN) {
            // A plain platform has a single tag with no floor index in it, so it always counts for
            // floor 0.
            fnFloor(iTag, 0);
            const std::vector<engine::Node*>& vecPictures = poChild->getChildren();
            // The body takes the width of the last picture moved into the platform.
            float fWidth = vecPictures.empty() ? 0.0f : vecPictures.back()->getContentSize().width;
            if (fWidth <= 0.0f) {
                Error(
                    "%s: the plain platform at (%.0f, %.0f) gets a body of width 0 (its last "
                    "picture has no width)",
                    szWhere.c_str(), roAt.x, roAt.y);
            } else {
                // Only a body with a real width is recorded, so a platform already reported as
                // empty does not take part in the later position checks.
                vecBodies.push_back({Kind::Plain, roAt.x, roAt.y, fWidth});
                CheckCentred(szWhere, "plain platform", roAt, vecPictures.back(), true);
            }
        } else if (InRange(iTag, TAG_LEFT_FIRST) || InRange(iTag, TAG_RIGHT_FIRST)) {
            // One formula serves both tilting ranges: 1034 gives 3, and 1044 gives 13 % 10 = 3 as
            // well.
            fnFloor(iTag, (iTag - TAG_LEFT_FIRST) % FLOOR_TAGS);
            std::size_t uPieces = poChild->getChildrenCount();
            if (uPieces == 0) {
                Error(
                    "%s: the tilting platform at (%.0f, %.0f) has no pieces, so its body has "
                    "width 0",
                    szWhere.c_str(), roAt.x, roAt.y);
            } else {
                vecBodies.push_back({Kind::Tilting, roAt.x, roAt.y, PIECE_WIDTH * uPieces});
            }
        } else if (InRange(iTag, TAG_CRUMBLE_FIRST)) {
            fnFloor(iTag, iTag - TAG_CRUMBLE_FIRST);
            if (poChild->getChildrenCount() == 0) {
                Error("%s: the crumbling group at (%.0f, %.0f) holds no brick", szWhere.c_str(),
                      roAt.x, roAt.y);
            }
            for (engine::Node* poBrick : poChild->getChildren()) {
                // A brick's position is relative to its group, so the group's position is added to
                // bring the body into the root's space. Each brick becomes a body of its own.
                vecBodies.push_back({Kind::Crumbling, roAt.x + poBrick->getPositionX(),
                                     roAt.y + poBrick->getPositionY(), BRICK_WIDTH});
                // Bricks may be spread around the group, so only their anchor, scale and rotation
                // are checked, not their distance from the marker.
                CheckCentred(szWhere, "crumbling group", roAt, poBrick, false);
            }
        } else if (iTag >= TAG_SURPRISE_FIRST && iTag <= TAG_SURPRISE_LAST) {
            // Collected for later, because the top and bottom markers may come after this child in
            // the list.
            vecSurprises.push_back(poChild);
        } else {
            Error(
                "%s: tag %d is not a road marker (tops %d/%d, platforms %d, %d-%d, %d-%d, "
                "%d-%d, surprises %d-%d)",
                szWhere.c_str(), iTag, TAG_ROAD_TOP, TAG_ROAD_BOTTOM, TAG_PLAIN, TAG_LEFT_FIRST,
                TAG_LEFT_FIRST + FLOOR_TAGS - 1, TAG_RIGHT_FIRST, TAG_RIGHT_FIRST + FLOOR_TAGS - 1,
                TAG_CRUMBLE_FIRST, TAG_CRUMBLE_FIRST + FLOOR_TAGS - 1, TAG_SURPRISE_FIRST,
                TAG_SURPRISE_LAST);
        }
    }
    CheckNestedTags(szWhere, poRoot, 0);
    CheckPictures(szWhere, roDef.root);
    // For a wall the list is empty, so nothing is reported here.
    for (int iFloor = 0; iFloor < static_cast<int>(vecFloorUsed.size()); ++iFloor) {
        if (!vecFloorUsed[iFloor]) {
            Error(
                "%s: no platform stands on floor %d of the row's %d, so that level can never "
                "be reached",
                szWhere.c_str(), iFloor, roRow.UseLevel);
        }
    }

    // Stays 0 unless there is exactly one marker of each sort in the right order. CheckTheme
    // leaves a height of 0 out of its search for the shortest segment, and the checks that need
    // both edges are skipped.
    float fHeight = 0.0f;
    if (vecTop.size() != 1 || vecBottom.size() != 1) {
        Error(
            "%s: a %s needs one top marker (tag %d) and one bottom marker (tag %d); it has %zu "
            "and %zu",
            szWhere.c_str(), szKind, iTopTag, iBottomTag, vecTop.size(), vecBottom.size());
    } else if (vecTop[0]->getPositionY() <= vecBottom[0]->getPositionY()) {
        Error("%s: the top marker (y %.0f) must lie above the bottom marker (y %.0f)",
              szWhere.c_str(), vecTop[0]->getPositionY(), vecBottom[0]->getPositionY());
    } else {
        fHeight = vecTop[0]->getPositionY() - vecBottom[0]->getPositionY();
        CheckInside(szWhere, vecBodies, vecSurprises, vecTop[0]->getPositionY(),
                    vecBottom[0]->getPositionY());
        if (!bWall && roRow.iAppearLevel <= LAST_START_LEVEL)
            CheckStartFloor(szWhere, vecBodies, vecTop[0]->getPositionY());
    }
    return fHeight;
}

void SegmentLinter::CheckCentred(const std::string& szWhere, const char* szWhat,
                                 const engine::Vec2& roAt, engine::Node* poPicture,
                                 bool bOnMarker) {
    // The body is a box centred on the marker (a brick's on the brick), as big as the picture
    // unscaled; a picture drawn elsewhere or at another size is not what the roles stand on.
    const engine::Vec2& roAnchor = poPicture->getAnchorPoint();
    const engine::Vec2& roOffset = poPicture->getPosition();
    // The anchor and offset comparisons allow for small rounding differences, while scale and
    // rotation must match exactly.
    bool bCentred = std::fabs(roAnchor.x - 0.5f) < 0.01f && std::fabs(roAnchor.y - 0.5f) < 0.01f;
    bool bOnOrigin = !bOnMarker || (std::fabs(roOffset.x) < 0.5f && std::fabs(roOffset.y) < 0.5f);
    bool bUnscaled = poPicture->getScaleX() == 1.0f && poPicture->getScaleY() == 1.0f &&
                     poPicture->getRotation() == 0.0f;
    if (!bCentred || !bOnOrigin || !bUnscaled) {
        // One message is written even if several conditions fail; it names the first of anchor,
        // offset, and scale or rotation.
        Error(
            "%s: the %s at (%.0f, %.0f) draws its %s %s; its body is a box centred on %s at "
            "the picture's unscaled size",
            szWhere.c_str(), szWhat, roAt.x, roAt.y, bOnMarker ? "picture" : "brick",
            !bCentred ? "with an anchor other than [0.5, 0.5]"
                      : (!bOnOrigin ? "away from the marker's origin" : "scaled or turned"),
            bOnMarker ? "the marker" : "the brick");
    }
}

void SegmentLinter::CheckInside(const std::string& szWhere, const std::vector<Body>& vecBodies,
                                const std::vector<engine::Node*>& vecSurprises, float fTopY,
                                float fBottomY) {
    // What sticks out overlaps the neighbour segment and leaves with the wrong one.
    for (const Body& roBody : vecBodies) {
        // Half the height is 17.5 points. With the bottom marker at y 0, a body centred at 17.5
        // just touches the edge and passes, while one at 17 is reported.
        if (roBody.fY + PLATFORM_HEIGHT / 2.0f > fTopY ||
            roBody.fY - PLATFORM_HEIGHT / 2.0f < fBottomY) {
            Error("%s: the %s at (%.0f, %.0f) reaches out of the segment (y %.0f to %.0f)",
                  szWhere.c_str(), KindName(roBody.eKind), roBody.fX, roBody.fY, fBottomY, fTopY);
        }
    }
    for (engine::Node* poMarker : vecSurprises) {
        float fY = poMarker->getPositionY();
        // The second coin of a pair hangs below the marker.
        float fLowest = poMarker->getTag() == TAG_SURPRISE_LAST ? fY - MySetUp::_MONEY_GAP : fY;
        // The marker's position is tested and not the size of its item. A marker exactly on either
        // edge passes.
        if (fY > fTopY || fLowest < fBottomY) {
            Error(
                "%s: marker %d at (%.0f, %.0f) places its item out of the segment (y %.0f to "
                "%.0f)",
                szWhere.c_str(), poMarker->getTag(), poMarker->getPositionX(), fY, fBottomY, fTopY);
        }
    }
}

// Finds the highest platform top below the start position, since a falling role meets that one
// first. Only bodies whose width spans the start x count, edges included.
void SegmentLinter::CheckStartFloor(const std::string& szWhere, const std::vector<Body>& vecBodies,
                                    float fTopY) {
    // Laid first, the segment's top marker is at the screen's top edge.
    const engine::Vec2 oStart = MySetUp::_ROLE_START_POSITION;
    const Body* poFirst = nullptr;
    float fFirstTop = 0.0f;
    for (const Body& roBody : vecBodies) {
        // Shifts the body so that the segment's top marker lands at 1136. With the marker at y 900
        // and a body centred at y 400, the platform's top is at 1136 + 400 - 900 + 17.5 = 653.5.
        float fTop = SCREEN_HEIGHT + roBody.fY - fTopY + PLATFORM_HEIGHT / 2.0f;
        bool bUnder = roBody.fX - roBody.fWidth / 2.0f <= oStart.x &&
                      oStart.x <= roBody.fX + roBody.fWidth / 2.0f && fTop < oStart.y;
        // For equal tops the body listed first is kept. The pointer refers into vecBodies, which
        // does not change during the search.
        if (bUnder && (!poFirst || fTop > fFirstTop)) {
            poFirst = &roBody;
            fFirstTop = fTop;
        }
    }
    // If the highest candidate has its top at or below the screen's bottom edge, the others do
    // too, so testing this one is enough.
    if (!poFirst || fFirstTop <= 0.0f) {
        Error(
            "%s: laid at the top of the screen, it has no floor on the screen under the team's "
            "start position (%.0f, %.0f)",
            szWhere.c_str(), oStart.x, oStart.y);
    } else if (poFirst->eKind != Kind::Plain) {
        Error(
            "%s: laid at the top of the screen, the first platform under the team's start "
            "position (%.0f, %.0f) is a %s, not a plain floor",
            szWhere.c_str(), oStart.x, oStart.y, KindName(poFirst->eKind));
    }
}

void SegmentLinter::CheckTheme(const ThemeData& roTheme) {
    _szTheme = roTheme.strLayer;
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    std::vector<std::string> vecPaths = BASE_SEARCH_PATHS;
    vecPaths.push_back(roTheme.strLayer);
    roFiles.setSearchPaths(vecPaths);
    engine::SpriteFrameCache& roFrames = engine::SpriteFrameCache::getInstance();
    // Frames left from the previous theme would hide pictures missing from this one, so the cache
    // is emptied before the new sheet is loaded.
    roFrames.removeAllSpriteFrames();
    // The result is kept until the rows have been read, because a theme without any segment
    // layouts of its own needs no sheet.
    bool bSheet = roFrames.addSpriteFramesWithFile(SCENE_PLIST, SCENE_TEXTURE);
    bool bAnyLayout = false;

    // Maps a segment type to the height and path of its shortest layout. Walls and roads are kept
    // apart because each is tested against the queue on its own.
    std::map<int, std::pair<float, std::string>> mapShortest;
    for (const auto& oEntry : MySegmentDataMgr::GetInstance()->GetDataMap()) {
        const SegmentData& roRow = *oEntry.second;
        if (roRow.eSegmentType != SegmentType_Wall && roRow.eSegmentType != SegmentType_Road)
            continue;
        std::string szFull = roFiles.fullPathForFilename(roRow.strPath);
        // An empty path means the file was not found. Otherwise the row counts for this theme only
        // if the resolved path contains the theme's folder name, since the base folders are
        // searched as well.
        if (szFull.empty() || szFull.find(roTheme.strLayer) == std::string::npos)
            continue;
        // Set before loading, so a layout that fails to parse still makes a missing sheet worth
        // reporting.
        bAnyLayout = true;
        std::string szWhere = roTheme.strLayer + "/" + roRow.strPath;
        engine::LayoutDef oDef;
        if (!engine::LayoutReader::loadDefinition(roRow.strPath, oDef)) {
            // The reason in brackets is the last line the log sink stored, so it has to be read
            // before anything else is logged.
            Error("%s: does not load as a layout (%s)", szWhere.c_str(), _szLastLine.c_str());
            continue;
        }
        // Keeps the node tree alive while CheckLayout works with raw pointers into it, and
        // releases it at the end of each pass.
        engine::RefPtr<engine::Node> poRoot(engine::LayoutReader::buildNode(oDef));
        float fHeight = CheckLayout(szWhere, roRow, poRoot.get(), oDef);
        // A height replaces the stored one only if it is smaller, so among equals the first row
        // met is the one named.
        auto it = mapShortest.find(roRow.eSegmentType);
        if (fHeight > 0.0f && (it == mapShortest.end() || fHeight < it->second.first))
            mapShortest[roRow.eSegmentType] = {fHeight, roRow.strPath};
    }
    if (bAnyLayout && !bSheet) {
        Error("%s: its sheet %s (texture %s) does not load", roTheme.strLayer.c_str(),
              SCENE_PLIST.c_str(), SCENE_TEXTURE.c_str());
    }
    const float fCover = SCREEN_HEIGHT + 2.0f * LINE_MARGIN;
    for (const auto& oEntry : mapShortest) {
        // Even a queue full of the shortest layout must reach strictly past the 1146 points: 30
        // segments of 38 points reach 1140 and fail, 30 of 39 reach 1170 and pass.
        float fReach = QUEUE_CAPACITY * oEntry.second.first;
        if (fReach <= fCover) {
            Error(
                "%s/%s: %d of the shortest %s (%.0f points) reach %.0f points, not past the "
                "%.0f the segment queue must cover",
                roTheme.strLayer.c_str(), oEntry.second.second.c_str(), QUEUE_CAPACITY,
                oEntry.first == SegmentType_Wall ? "wall" : "road", oEntry.second.first, fReach,
                fCover);
        }
    }
    roFrames.removeAllSpriteFrames();
}

void SegmentLinter::CheckEffects() {
    // The search paths still include the last theme's folder here, so they are reset first;
    // otherwise an effect stored there would be found.
    engine::FileUtils::getInstance().setSearchPaths(BASE_SEARCH_PATHS);
    for (const std::string& szFile :
         {CSB_DEAD_FIRE, CSB_DEAD_ELECTRIC, CSB_DEAD_CREAM, CSB_DEAD_WEB, CSB_PARTNER_RESCUE}) {
        engine::LayoutDef oDef;
        // Looked up before loading, so that a file in the wrong place gets a different message
        // from one that does not parse.
        if (engine::FileUtils::getInstance().fullPathForFilename(szFile).empty()) {
            Error("effects: %s is not in a base folder (the effects outlive theme changes)",
                  szFile.c_str());
            continue;
        }
        if (!engine::LayoutReader::loadDefinition(szFile, oDef)) {
            Error("effects: %s does not load as a layout (%s)", szFile.c_str(),
                  _szLastLine.c_str());
            continue;
        }
        const engine::TimelineDef& roTimeline = oDef.timeline;
        // Both ends must match exactly: with a duration of 60, an animation from 0 to 60 passes
        // and one from 0 to 59 does not.
        bool bWhole = roTimeline.animations.size() == 1 &&
                      roTimeline.animations[0].startFrame == 0 &&
                      roTimeline.animations[0].endFrame == roTimeline.duration;
        // The duration needs its own test, because an animation from 0 to 0 in a timeline of
        // length 0 would count as whole.
        if (roTimeline.duration <= 0 || roTimeline.tracks.empty() || !bWhole) {
            Error(
                "effects: %s needs one animation that plays from frame 0 to the end of a "
                "timeline that moves something",
                szFile.c_str());
        }
    }
}

}  // namespace

TableLintReport LintSegments(const std::string& szResourceRoot) {
    TableLintReport oReport;
    SegmentLinter oLinter(oReport);
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    // The root and search paths belong to the shared FileUtils, so they are saved before the
    // checks change them and put back at the end.
    std::string szOldRoot = roFiles.getResourceRoot();
    std::vector<std::string> vecOldPaths = roFiles.getSearchPaths();
    roFiles.setResourceRoot(szResourceRoot);
    roFiles.setSearchPaths(BASE_SEARCH_PATHS);
    // Managers created earlier are dropped, so that the tables are created anew with
    // szResourceRoot in place.
    ReleaseTableMgrs();
    // The table linter reports what the tables themselves get wrong.
    engine::LogSink fnOldSink =
        engine::setLogSink([&oLinter](std::string_view szLine) { oLinter._szLastLine = szLine; });
    // Runs after the sink is set, so lines logged while the tables load also go to _szLastLine,
    // each replacing the one before.
    CreateTableMgrs();
    for (const auto& oEntry : MyThemeDataMgr::GetInstance()->GetDataMap())
        oLinter.CheckTheme(*oEntry.second);
    oLinter.CheckEffects();
    // The temporary sink refers to the local oLinter, so it must be replaced before this function
    // returns.
    engine::setLogSink(fnOldSink);
    // The managers are not created again, so a caller that needs the tables afterwards has to call
    // CreateTableMgrs itself.
    ReleaseTableMgrs();
    roFiles.setResourceRoot(szOldRoot);
    roFiles.setSearchPaths(vecOldPaths);
    return oReport;
}
