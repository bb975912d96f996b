// The map drawing's part in the simulation: in a game without network, a walker looks ahead
// for what is in its way as the map view draws it, so avoidance runs only for the persons on
// screen. The renderer calls this for the tiles it draws; a network game leaves it to the tick.
#pragma once

/// Runs CPerson::CheckAvoidance for every living person standing on the tiles x0..x1, y0..y1
/// (inclusive). Nothing in a network game. The number of persons checked.
int RunDrawPassAvoidance(int x0, int y0, int x1, int y1);
