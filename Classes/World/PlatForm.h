#pragma once

#include "Classes/World/WalkArea.h"

// A plain platform: a static box as wide as its picture.
class PlatForm : public WalkArea {
  public:
    static constexpr int _TAG = 11;

    explicit PlatForm(int iFloorIndex);
    // Takes every picture of the marker; the box is as wide as the last one.
    bool Init(engine::Node* poMarker) override;
};
