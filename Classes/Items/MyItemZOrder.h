#pragma once

// Local z-order of traps, pickups and effects on the scroll layer (traps and pickups add their
// row's image shift to it).
const int ITEM_Z_ORDER = 20004;
