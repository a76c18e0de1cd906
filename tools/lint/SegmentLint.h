#pragma once

#include <string>

#include "tools/lint/TableLint.h"

// Checks, in every theme folder of the theme table, the segment layouts the segment table
// names, against what the segment code relies on:
//
// - walls carry a top (1000) and a bottom (1001) marker, roads 1010 and 1011, once each, the top
//   above the bottom; every other tag of the marker range (1000 to 2999) on a direct child of
//   the layout root is one the segment's kind reads, and none hides deeper in the tree, where
//   the code never looks;
// - platform floor indexes lie below the row's floor count, and every floor has a platform;
// - platform bodies and the items the surprise and money markers place (both coins of a pair)
//   lie between the top and bottom markers;
// - every platform body has a size: a plain platform's last picture has a width, a tilting
//   platform has pieces, a crumbling group holds at least one brick; a plain platform's last
//   picture and every brick are drawn where their body is: centred, unscaled, the slab on its
//   marker's origin;
// - 30 segments of the shortest wall and of the shortest road (the segment queue's capacity)
//   reach past the screen height plus the margins above and below it;
// - every road that can be drawn at levels -2 to 1, laid at the top of the screen, carries a
//   plain floor on the screen under the team's start position, and it is the first platform
//   a role dropped there meets;
// - every sheet picture a layout names is a frame of that theme's sheet.
//
// It also checks that each death and rescue effect file exists in a base folder (the rescue
// effect outlives theme changes) with one animation from frame 0 to the timeline's end.
//
// Layouts that do not exist are left to the table linter, which warns about them.
TableLintReport LintSegments(const std::string& szResourceRoot);
