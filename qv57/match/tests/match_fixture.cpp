// The league tests' installation and new game serve the match tests too.
#include "league/tests/world_fixture.cpp"
