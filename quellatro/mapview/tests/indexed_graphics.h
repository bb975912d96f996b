// A map graphics set that tells how each tile's stack was asked for: its location index is
// kind x 256 + variant, and its layer count follows the storeys and the upper flag.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "city/city.h"
#include "datakit/quellatro/locations.h"
#include "foundation/buffer.h"

inline constexpr int kIndexedVariants = 256;

inline void LoadIndexedGraphics(city& c) {
    const std::vector<uint8_t> bytes =
        datakit::quellatro::locationsBytes(datakit::quellatro::indexedLocations(14, kIndexedVariants));
    CBuffer b;
    b.SetData(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(c.m_MapGraphics.ReadLocations(b), 1);
}

/// The kind and variant a stack was built for.
inline int IndexedKind(const CTileGraphic& g) {
    return g.m_Location / kIndexedVariants;
}
inline int IndexedVariant(const CTileGraphic& g) {
    return g.m_Location % kIndexedVariants;
}
