#include "Classes/World/PlatForm.h"

PlatForm::PlatForm(int iFloorIndex) : WalkArea(iFloorIndex) {
    setTag(_TAG);
}

bool PlatForm::Init(engine::Node* poMarker) {
    if (!WalkArea::Init(poMarker))
        return false;
    float fWidth = 0.0f;
    while (poMarker->getChildrenCount() > 0) {
        engine::Node* poPicture = poMarker->getChildren().front();
        fWidth = poPicture->getContentSize().width;
        TakePicture(poPicture);
    }
    // A marker without pictures gives a zero width: the platform stays, without a body.
    BuildStaticBody(fWidth);
    poMarker->addChild(this);
    return true;
}
