/*
 * Builds the shared action prototypes when the instance is first requested and gives them up on
 * release. The pointers are static but depend on the instance: they are null before GetInstance()
 * and again after Release().
 */
#include "Classes/Data/MySetUp.h"

#include "engine/actions/Delay.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/Fade.h"
#include "engine/actions/Move.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Sequence.h"

MySetUp* MySetUp::_poInstance = nullptr;

unsigned short MySetUp::_FOLLOW_DELAY_FRAME = MySetUp::_FOLLOW_DELAY_INIT_FRAME;

engine::Action* MySetUp::_ROTATE_LEFT_PLATFORM_ANIM = nullptr;
engine::Action* MySetUp::_ROTATE_RIGHT_PLATFORM_ANIM = nullptr;
engine::Action* MySetUp::_ROLE_FLY_ANIM = nullptr;
engine::Action* MySetUp::_ROLE_DISAPPEAR_ANIM = nullptr;
engine::Action* MySetUp::_ROLE_SHINE_ANIM = nullptr;

namespace {

// Takes a reference of its own, so that the prototype outlives the constructor that created it.
engine::Action* Keep(engine::Action* poAction) {
    poAction->retain();
    return poAction;
}

// Works on the caller's pointer by reference and nulls it, so the static member does not dangle
// and a later GetInstance() can fill it again.
void Drop(engine::Action*& rpoAction) {
    if (rpoAction)
        rpoAction->release();
    rpoAction = nullptr;
}

}  // namespace

MySetUp* MySetUp::GetInstance() {
    if (!_poInstance)
        _poInstance = new MySetUp();
    return _poInstance;
}

void MySetUp::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MySetUp::MySetUp() {
    using namespace engine;
    _ROTATE_LEFT_PLATFORM_ANIM = Keep(RepeatForever::create(RotateBy::create(1.0f, -100.0f)));
    _ROTATE_RIGHT_PLATFORM_ANIM = Keep(RepeatForever::create(RotateBy::create(1.0f, 100.0f)));
    _ROLE_FLY_ANIM = Keep(EaseOut::create(MoveBy::create(0.3f, Vec2(0.0f, 100.0f)), 2.5f));
    _ROLE_DISAPPEAR_ANIM = Keep(FadeOut::create(0.3f));
    // One blink takes 0.1 s out and 0.1 s in; three of them last 0.6 s.
    _ROLE_SHINE_ANIM =
        Keep(Repeat::create(Sequence::create({FadeOut::create(0.1f), FadeIn::create(0.1f)}), 3));
}

MySetUp::~MySetUp() {
    Drop(_ROTATE_LEFT_PLATFORM_ANIM);
    Drop(_ROTATE_RIGHT_PLATFORM_ANIM);
    Drop(_ROLE_FLY_ANIM);
    Drop(_ROLE_DISAPPEAR_ANIM);
    Drop(_ROLE_SHINE_ANIM);
}
