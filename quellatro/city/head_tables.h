// The head tables at the front of a portrait set's file ("Heads.dat"): the face-part image
// names, the layouts that make a face of parts with choices, and the head sets that give, per
// portrait group, the layouts open to a face. Every count is checked against the bytes left,
// and an image name is a plain file name inside the set's "Faces" folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBuffer;

/// A counted list of 32-bit values.
struct CIndexList {
    int32_t m_nCount = 0;
    std::vector<int32_t> m_Values;
};

/// Per portrait group, the indices of the layouts open to it.
struct CHeadSet {
    int32_t m_nCount = 0;
    std::vector<CIndexList> m_Lists;
};

/// A face made of parts, each part with a number of choices, and the parts drawn last.
struct CFaceLayout {
    int32_t m_nPartCount = 0;
    std::vector<int32_t> m_ChoiceCounts;
    std::vector<std::vector<int32_t>> m_Frames;  // per part, the frame of each choice
    std::vector<std::vector<int32_t>> m_Images;  // per part, the image name index of each choice
    int32_t m_nTopPartCount = 0;
    std::vector<int32_t> m_TopChoiceCounts;
    std::vector<std::vector<int32_t>> m_TopFrames;
    std::vector<std::vector<int32_t>> m_TopImages;
};

class CHeadTables {
public:
    /// Reads the image names, layouts and head sets at the buffer's position; 0 when a count
    /// runs past the data or a name is not a plain file name (what was read stays).
    int Read(CBuffer& b);
    void Free();

    int32_t m_nImageCount = 0;
    std::vector<std::string> m_ImageNames;
    int32_t m_nLayoutCount = 0;
    std::vector<CFaceLayout> m_Layouts;
    int32_t m_nHeadSetCount = 0;
    std::vector<CHeadSet> m_HeadSets;
};

namespace headfile {

/// A 32-bit value; 0 when fewer than four bytes are left.
int ReadI32(CBuffer& b, int32_t& v);
int ReadI16(CBuffer& b, int16_t& v);
/// A count of items of at least itemBytes each that fits in the bytes left.
int ReadCount(CBuffer& b, int32_t& n, uint32_t itemBytes);
/// A counted list of 32-bit values.
int ReadValues(CBuffer& b, std::vector<int32_t>& values);
/// Exactly n 32-bit values.
int ReadValues(CBuffer& b, std::vector<int32_t>& values, int32_t n);
/// A name: 32-bit length, then that many bytes (the text ends at the first zero). Names that
/// hold a path separator or "..", or run past 1023 characters, are refused.
int ReadPartName(CBuffer& b, std::string& name);

}  // namespace headfile
