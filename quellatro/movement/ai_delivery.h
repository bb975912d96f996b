// A computer gang's delivery: one truck or car carrying goods between two of the gang's tiles,
// owned by the delivery while the trip lasts, with the trip's packed state.
#pragma once

#include <cstdint>

class CBuffer;
class CVehicle;

class CAiDelivery {
public:
    CAiDelivery() = default;
    /// Discards the vehicle: it leaves the map for the city's deletion queue.
    ~CAiDelivery();
    CAiDelivery(const CAiDelivery&) = delete;
    CAiDelivery& operator=(const CAiDelivery&) = delete;

    /// The vehicle's kind byte, its record, the packed flags and the five bytes.
    int Save(CBuffer& s);
    /// Makes the vehicle its kind byte names (12 truck, 13 car) and loads the rest; 0 at once
    /// for any other kind, which has no vehicle to load into.
    int Load(CBuffer& s);
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);

    /// The flags in their saved byte: goods kind in bits 6..7, the hold flag in bit 5, bits 3
    /// and 4 in bits 4 and 3, bits 5..7 in bits 0..2.
    static uint8_t PackFlags(uint32_t flags);
    static uint32_t UnpackFlags(uint8_t packed);

    CVehicle* m_pVehicle = nullptr;  // owned
    /// Bits 0..1 goods kind, bit 2 hold at the start until released, bits 3..7 the manager's.
    uint32_t m_Flags = 0;
    uint8_t m_Load = 0;
    uint8_t m_FromX = 0, m_FromY = 0;
    uint8_t m_ToX = 0, m_ToY = 0;
};
