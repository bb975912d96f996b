// The city's one train (kind 9) with its rail carriages, as far as the city owns it and finds
// its vehicles by id. Its run along the railway comes with the vehicle kinds.
#pragma once

#include "map/people.h"

class CTrain : public CVehicle {
public:
    CTrain() { m_Kind = 9; }
    ~CTrain() override { m_Carriages.DeleteAll(); }
    /// One of its carriages by vehicle id; null when none has it.
    CVehicle* FindById(int32_t id) const;

    /// The carriages, owned.
    CList<CVehicle> m_Carriages;
};
