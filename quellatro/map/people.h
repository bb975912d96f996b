// The person kinds the map structure and the person groups work with: the gang members (the
// member base, the hood, gangster and lieutenant, the gang) and the newspaper editors with
// the quarters of the city they cover.
#pragma once

#include <cstdint>

#include "ai/gang_leader.h"
#include "foundation/bit_grid.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "people/gang_member.h"
#include "people/newspaper_editor.h"
#include "people/person.h"
