// Shows every trap and pickup of one theme on one screen, headless, through the game's own
// classes: platform traps on slabs, pillar traps on pillars, the laser across the screen, the
// fireballs falling from the top edge, a key, the partners and the treasure. The trigger's plate
// is stepped on at the start so its beam shows. Every STEP game steps for STEPS steps the screen
// is written as PREFIX_<theme folder>_<step>.png, so the frames show the traps' cycles (the
// timed traps' warnings, their deadly phases and their waits).
//
//   trap-show RESOURCE_DIR PREFIX [THEME_BIT [STEPS [STEP [SEED]]]]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Items/Surprise.h"
#include "Classes/Items/Surprise_Money.h"
#include "Classes/Items/Surprise_Origin.h"
#include "Classes/Items/Surprise_Treasure.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Text.h"
#include "tools/common/FrameShots.h"
#include "tools/common/GameStage.h"

namespace {

const float WIDTH = GameStage::WIDTH;
const float HEIGHT = GameStage::HEIGHT;

void AddPicture(engine::Node* poLayer, const std::string& szFrame, float fX, float fY,
                bool bFlip = false, int iZ = 0) {
    engine::Sprite* poSprite = engine::Sprite::createWithSpriteFrameName(szFrame);
    if (!poSprite)
        return;
    poSprite->setPosition(fX, fY);
    if (bFlip)
        poSprite->setScaleX(-1.0f);
    poLayer->addChild(poSprite, iZ);
}

void AddLabel(engine::Node* poLayer, const std::string& szText, float fX, float fY) {
    engine::ui::Text* poText = engine::ui::Text::create(szText, "DFFN_Y8.TTC", 18.0f);
    if (!poText)
        return;
    poText->setPosition(fX, fY);
    poLayer->addChild(poText, 30000);
}

// The theme's first row of a trap kind.
const TrapData* RowOf(int eTheme, int eType, int iNth = 0) {
    for (const auto& roEntry : MyTrapDataMgr::GetInstance()->GetDataMap()) {
        if ((roEntry.second->eThemeType & eTheme) && roEntry.second->eType == eType && iNth-- == 0)
            return roEntry.second;
    }
    return nullptr;
}

void Place(MyItem* poItem, engine::Node* poLayer, float fX, float fY) {
    if (!poItem)
        return;
    poItem->setPosition(poItem->getPosition() + engine::Vec2(fX, fY));
    poItem->Play(poLayer);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: trap-show RESOURCE_DIR PREFIX [THEME_BIT [STEPS [STEP [SEED]]]]\n");
        return 2;
    }
    const std::string szPrefix = argv[2];
    const int eTheme = argc > 3 ? std::atoi(argv[3]) : ThemeType_Thriller;
    const int iSteps = argc > 4 ? std::atoi(argv[4]) : 360;
    const int iEvery = argc > 5 ? std::max(1, std::atoi(argv[5])) : 30;

    GameStageOptions oOptions;
    oOptions.strName = "trap-show";
    oOptions.strResourceRoot = argv[1];
    oOptions.oSeed = argc > 6 ? std::atol(argv[6]) : 1;
    GameStage oStage(oOptions);
    MyThemeDataMgr::GetInstance()->ChangeTheme(eTheme);
    const std::string szTheme = MyThemeDataMgr::GetInstance()->GetCurrentData()->strLayer;
    PlayAreaOptions oArea;
    oArea.bPhysicsInScrollLayer = false;
    oStage.BuildPlayArea(oArea);
    engine::Node* poLayer = oStage.GetScrollLayer();

    // The theme's wall behind everything.
    for (float fY = 64; fY < HEIGHT + 128; fY += 128) {
        AddPicture(poLayer, "Segment/Back_A.png", 160, fY, false, -10);
        AddPicture(poLayer, "Segment/Back_B.png", 480, fY, false, -10);
    }
    // Platform traps on slabs, pickups on a shelf.
    struct Spot {
        int eType;
        int iNth;
        float fX, fY;
        const char* szLabel;
    };
    const Spot PLATFORM[] = {{1, 0, 170, 930, "Thorn"},
                             {1, 1, 460, 930, "Thorn 2"},
                             {2, 0, 460, 150, "Landmine"},
                             {3, 0, 170, 70, "Trigger"}};
    for (const Spot& roSpot : PLATFORM) {
        AddPicture(poLayer, "Segment/Slab_224.png", roSpot.fX, roSpot.fY - 18, false, 10);
        Surprise* poTrap = Surprise::CreateTrap(RowOf(eTheme, roSpot.eType, roSpot.iNth));
        Place(poTrap, poLayer, roSpot.fX, roSpot.fY);
        if (roSpot.eType == 3 && poTrap)
            poTrap->OnRoleHit(static_cast<Role*>(nullptr));
        AddLabel(poLayer, roSpot.szLabel, roSpot.fX, std::max(roSpot.fY - 52, 16.0f));
    }
    // The pillar traps: the laser spans the screen, the others face its middle.
    const Spot PILLAR[] = {{101, 0, 64, 620, "Laser"},
                           {103, 0, 64, 520, "Flame thrower"},
                           {104, 0, 576, 420, "Arrow"},
                           {102, 0, 64, 220, "Ghost"}};
    for (const Spot& roSpot : PILLAR) {
        bool bLeft = roSpot.fX < WIDTH / 2;
        // The segments' pictures lie below the traps, as on the scroll layer of a run.
        AddPicture(poLayer, "Segment/Pillar.png", bLeft ? 32 : 608, roSpot.fY, !bLeft, 0);
        if (roSpot.eType == 101)
            AddPicture(poLayer, "Segment/Pillar.png", 608, roSpot.fY, true, 0);
        Place(Surprise::CreateTrap(RowOf(eTheme, roSpot.eType)), poLayer, roSpot.fX, roSpot.fY);
        bool bBelow = roSpot.eType == 102;
        AddLabel(poLayer, roSpot.szLabel, bLeft ? 150 : 490, roSpot.fY + (bBelow ? -66 : 48));
    }
    // Pickups on a shelf.
    AddPicture(poLayer, "Segment/Slab_288.png", 200, 722, false, 10);
    AddPicture(poLayer, "Segment/Slab_288.png", 470, 722, false, 10);
    const float PICKUP_Y = 740;
    Place(Surprise_Money::create(), poLayer, 90, PICKUP_Y + 40);
    AddLabel(poLayer, "Key", 90, PICKUP_Y - 40);
    float fX = 170;
    for (const auto& roEntry : MyOriginDataMgr::GetInstance()->GetDataMap()) {
        const OriginData* poRow = roEntry.second;
        if (!(poRow->eThemeType & eTheme) || poRow->usOrigin == 0)
            continue;
        Place(Surprise_Origin::create(poRow), poLayer, fX, PICKUP_Y);
        fX += 90;
    }
    const ThemeData* poThemeRow = MyThemeDataMgr::GetInstance()->GetCurrentData();
    Place(Surprise_Treasure::create(
              MyOriginDataMgr::GetInstance()->GetData(poThemeRow->usTreasureOriginID)),
          poLayer, 560, PICKUP_Y);
    AddLabel(poLayer, "Partners", 300, PICKUP_Y - 40);
    AddLabel(poLayer, "Treasure", 560, PICKUP_Y - 40);
    // Fireballs fall from the top edge after their warning.
    Place(Surprise::CreateTrap(RowOf(eTheme, 201, 0)), poLayer, 250, 0);
    Place(Surprise::CreateTrap(RowOf(eTheme, 201, 1)), poLayer, 420, 0);

    std::unique_ptr<FrameShots> poShots =
        FrameShots::create(static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
    if (!poShots)
        return 1;
    bool bOk = true;
    for (int iStep = 1; iStep <= iSteps; ++iStep) {
        oStage.Step();
        if (iStep % iEvery != 0)
            continue;
        std::string szFile = FrameShots::NumberedName(szPrefix + "_" + szTheme, iStep);
        bOk = poShots->Write(oStage.GetScene(), szFile) && bOk;
    }
    std::printf("trap-show: %s, %d frames\n", szTheme.c_str(), iSteps / iEvery);
    return bOk ? 0 : 1;
}
