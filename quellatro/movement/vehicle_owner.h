// The part of a person that owns vehicles: the cars and trucks it drives, kept in the order
// added and saved inside the owner's record.
#pragma once

#include <cstdint>

#include "foundation/list.h"

class CBuffer;
class CCar;
class CTruck;

class CVehicleOwner {
public:
    CVehicleOwner() = default;
    /// Lets go of the list nodes; the vehicles belong to whoever created them.
    virtual ~CVehicleOwner();
    CVehicleOwner(const CVehicleOwner&) = delete;
    CVehicleOwner& operator=(const CVehicleOwner&) = delete;

    /// Flag, then the car and the truck lists, each a count and the records; AND of every read.
    virtual int LoadVehicles(CBuffer& s);
    virtual int SaveVehicles(CBuffer& s);
    /// The same in a world file: the cars' and trucks' world records.
    virtual int LoadWorldVehicles(CBuffer& s);
    virtual int SaveWorldVehicles(CBuffer& s);

    uint8_t m_OwnerFlag = 0;
    CList<CCar> m_Cars;
    CList<CTruck> m_Trucks;
};
