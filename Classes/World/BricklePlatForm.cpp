/*
 * Takes one brick through armed, falling and restored. Init turns one picture of the marker into a
 * platform with a weightless body, the leader's first landing starts a timer, and OnTrick then
 * lets gravity take the brick. Done cancels a pending fall and stops the motion; Play puts the
 * brick back and arms it but leaves gravity alone, so a fallen brick needs Done before the next
 * Play.
 */
#include "Classes/World/BricklePlatForm.h"

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Team/BodyMask.h"
#include "engine/physics/PhysicsBody.h"

// Short enough to live inside the string that holds it: naming the timer allocates nothing.
const char* const BricklePlatForm::_FALL_KEY = "BrickFall";

BricklePlatForm::BricklePlatForm(int iFloorIndex) : WalkArea(iFloorIndex), _bArmed(true) {
    setTag(_TAG);
}

bool BricklePlatForm::Init(engine::Node* poMarker) {
    if (!WalkArea::Init(poMarker))
        return false;
    // Bricks built earlier sit among the group's children too; a brick drawn above them must
    // not make one of them the next brick.
    engine::Node* poBrick = nullptr;
    for (engine::Node* poChild : poMarker->getChildren()) {
        if (!dynamic_cast<WalkArea*>(poChild)) {
            poBrick = poChild;
            break;
        }
    }
    if (!poBrick)
        return false;
    // The platform takes over the picture's place and the picture goes to the platform's origin: a
    // brick drawn at (120, 40) keeps that spot, stored in the marker's space.
    _oHomePosition = poBrick->getPosition();
    TakePicture(poBrick);
    poBrick->setPosition(engine::Vec2(0.0f, 0.0f));
    setPosition(_oHomePosition);
    engine::PhysicsBody* poBody =
        engine::PhysicsBody::createBox(engine::Size(_BRICK_WIDTH, _PLATFORM_HEIGHT), MATERIAL_ITEM);
    if (poBody) {
        // Dynamic so that gravity can move it later; with gravity off it hangs in place until
        // OnTrick.
        poBody->setDynamic(true);
        poBody->setGravityEnable(false);
        setPhysicsBody(poBody);
    }
    poMarker->addChild(this);
    return true;
}

void BricklePlatForm::OnLeaderHit(Role* poRole) {
    if (!_bArmed)
        return;
    // Disarmed first, so further landings during the delay neither reach the base class nor
    // restart the timer.
    _bArmed = false;
    WalkArea::OnLeaderHit(poRole);
    scheduleOnce([this](float fDelta) { OnTrick(fDelta); }, MySetUp::_BRICKLE_PLATFORM_FALL_DELAY,
                 _FALL_KEY);
}

void BricklePlatForm::OnTrick(float) {
    engine::PhysicsBody* poBody = getPhysicsBody();
    if (!poBody)
        return;
    poBody->setGravityEnable(true);
    BodyMask::Apply(poBody, BodyKind_FallenWalkArea);
}

void BricklePlatForm::Play(int iSegmentLevel) {
    WalkArea::Play(iSegmentLevel);
    if (engine::PhysicsBody* poBody = getPhysicsBody()) {
        BodyMask::Apply(poBody, BodyKind_WalkArea);
    }
    setPosition(_oHomePosition);
    setRotation(0.0f);
    _bArmed = true;
}

void BricklePlatForm::Done() {
    WalkArea::Done();
    unschedule(_FALL_KEY);
    if (engine::PhysicsBody* poBody = getPhysicsBody()) {
        poBody->setGravityEnable(false);
        poBody->setVelocity(engine::Vec2(0.0f, 0.0f));
        poBody->setAngularVelocity(0.0f);
    }
}

void BricklePlatForm::onExit() {
    unschedule(_FALL_KEY);
    WalkArea::onExit();
}
