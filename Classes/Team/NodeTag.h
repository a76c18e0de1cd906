#pragma once

// Node tags of the nodes that carry bodies, and of the team's nodes. The contact dispatcher
// identifies bodies by category only; tags name the nodes for look-ups and tests.
enum NodeTag {
    NodeTag_WorkFrameRoot = 1,
    NodeTag_DeadLine = 2,
    NodeTag_LeftWall = 3,
    NodeTag_RightWall = 4,
    NodeTag_WallSegment = 7,
    NodeTag_RoadSegment = 8,
    NodeTag_RoleControler = 9,
    NodeTag_Role = 10,
    NodeTag_PlatForm = 11,
    NodeTag_RotatePlatForm = 12,
    NodeTag_BricklePlatForm = 13,
    NodeTag_OriginItem = 14,
    NodeTag_TreasureItem = 15,
    NodeTag_Thorn = 16,
    NodeTag_Landmine = 17,
    NodeTag_Trigger = 18,
    NodeTag_Laser = 19,
    NodeTag_FlameThrower = 20,
    NodeTag_Ghost = 21,
    NodeTag_Arrow = 22,
    NodeTag_FireBall = 23,
    NodeTag_Money = 2004,
    NodeTag_DeadAnimFire = 3001,
    NodeTag_DeadAnimElectric = 3002,
    NodeTag_DeadAnimCream = 3003,
    NodeTag_DeadAnimWeb = 3004,
    NodeTag_NinjaAnim = 3005,
};

// Body tag of a surprise's body that sits on a part two levels below the surprise node.
const int BODY_TAG_SURPRISE_PART = 2;
