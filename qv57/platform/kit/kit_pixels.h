// Small pixel helpers the interface kit shares: 16-bit pixel access, channel split by depth,
// and work pictures that free themselves.
#pragma once

#include <cstdint>

#include "platform/display/rastport.h"

namespace kit {

inline uint16_t* px16(RastPort* rp) {
    return reinterpret_cast<uint16_t*>(rp->bitmap->plane);
}
inline bool high_colour(const RastPort* rp) {
    return rp && rp->bitmap && (rp->bitmap->BitPlanes == 15 || rp->bitmap->BitPlanes == 16);
}

/// The three channels of a pixel and their maxima: 5-6-5 at depth 16, 5-5-5 otherwise.
struct Channels {
    int32_t c[3];
};
inline Channels split(uint16_t p, bool is565) {
    if (is565) return {{(p >> 11) & 31, (p >> 5) & 63, p & 31}};
    return {{(p >> 10) & 31, (p >> 5) & 31, p & 31}};
}
inline int32_t channel_max(int i, bool is565) {
    return (i == 1 && is565) ? 63 : 31;
}
inline uint16_t join(const Channels& ch, bool is565) {
    if (is565) return static_cast<uint16_t>(ch.c[0] << 11 | ch.c[1] << 5 | ch.c[2]);
    return static_cast<uint16_t>(ch.c[0] << 10 | ch.c[1] << 5 | ch.c[2]);
}

/// A picture opened for one routine and freed when it ends.
class Work_Picture {
public:
    Work_Picture(int32_t w, int32_t h, int32_t depth) : m_rp(Open_Lock_RP(w, h, depth)) {}
    ~Work_Picture() {
        if (m_rp) Free_RP(m_rp);
    }
    Work_Picture(const Work_Picture&) = delete;
    Work_Picture& operator=(const Work_Picture&) = delete;
    RastPort* get() const { return m_rp; }
    explicit operator bool() const { return m_rp != nullptr; }

private:
    RastPort* m_rp;
};

}  // namespace kit
