#pragma once

#include <string>

// Kinds of segment; 0 only in the default row, for which no segment can be built.
enum SegmentType {
    SegmentType_None = 0,
    SegmentType_Wall = 1,
    SegmentType_Road = 2,
    SegmentType_Max = 2,
};

// One row of "Data/Scene.json": a hand-made layout of the shaft.
struct SegmentData {
    unsigned short usID = 0;
    SegmentType eSegmentType = SegmentType_None;
    std::string strPath;                   // studio file, resolved through the theme's folder
    int iAppearLevel = 0;                  // lowest level at which the row may be drawn
    unsigned char Prob = 0;                // draw weight
    unsigned char UseLevel = 0;            // floors the segment spans
    unsigned short usRandomThreshold = 0;  // end of the row's slice of 0..10000 in the draw
};
