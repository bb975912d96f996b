// The league tests' installation and new game serve the club management tests too.
#include "league/tests/world_fixture.cpp"
