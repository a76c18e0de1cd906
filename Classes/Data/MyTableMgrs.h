#pragma once

// The eight table managers as one group, for the tools and tests that need every table but not
// the rest of the game. The application creates them one by one, interleaved with the progress
// managers, in its own start-up order.

// Creates every table manager in the order of application start.
void CreateTableMgrs();
// Releases every table manager in the order of application exit.
void ReleaseTableMgrs();
