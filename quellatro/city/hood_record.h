// A named hood of the hoods file, waiting to be hired: 22 bytes, byte 0 the used flag and
// bytes 1..21 the hood's values in record order.
#pragma once

#include <cstdint>

class CBuffer;
class CHood;

struct CHoodRecord {
    /// Reads the 21 values in the file's order into their record bytes; the AND of the reads.
    int Read(CBuffer& buffer);
    /// A new hood with this record's values, and the record marked used; null when it was used.
    CHood* MakeHood();

    uint8_t m_Bytes[22] = {};
    int IsUsed() const { return m_Bytes[0] != 0; }
};
