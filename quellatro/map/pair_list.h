// A list of n pairs stored as two arrays: n signed 16-bit values and n bytes (the image
// numbers and part slots of a sprite picture).
#pragma once

#include <cstdint>

class CBuffer;

class CPairList {
public:
    CPairList() = default;
    ~CPairList() { Free(); }
    CPairList(const CPairList&) = delete;
    CPairList& operator=(const CPairList&) = delete;

    /// Frees both arrays; n 0.
    void Free();
    /// Reads n, then the n values and the n bytes. Arrays of another length are replaced, so
    /// a longer list never writes past the old ones.
    int Load(CBuffer& stream);

    int16_t* m_Values = nullptr;
    uint8_t m_Count = 0;
    uint8_t* m_Bytes = nullptr;
};
