// The person kinds the map structure and the person groups work with: the gang members (the
// member base, the hood, gangster and lieutenant, the gang) and a small stand-in for the
// newspaper editor with the quarter of the city it covers.
#pragma once

#include <cstdint>

#include "ai/gang_leader.h"
#include "foundation/bit_grid.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "people/gang_member.h"
#include "people/person.h"

/// A newspaper editor (kind 35) with the quarter of the city it covers.
class CNewspaperEditor : public CPerson {
public:
    CNewspaperEditor() { m_Kind = 35; }
    /// The editor or one of his reporters by id; null when none has it.
    CMapObject* FindById(int32_t id) { return m_Id == id ? this : nullptr; }
    CBitGrid m_Area{40, 32};
};
