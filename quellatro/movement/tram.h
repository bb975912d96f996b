// A tram (kind 8), as far as the city owns its trams and the tram lines point at them. Its
// run along the lines comes with the trams' own code.
#pragma once

#include "movement/vehicle.h"

class CTram : public CVehicle {
public:
    CTram() { m_Kind = 8; }
};
