// Sprite-set definitions for tests of objects that count their frames: the generated vehicle
// and street-furniture set, with every picture given the same number of frames, read into the
// city as the session start reads the file.
#pragma once

#include <cstdint>

#include "city/city.h"
#include "datakit/quellatro/vehicle_sprites.h"
#include "foundation/buffer.h"

/// Every graphic with `variants` variants of 16 facings of `frames` frames; graphic 0 (the
/// street furniture) with `furniture` variants.
inline int LoadUniformSpriteDefs(city& c, int frames, int furniture = 6, int variants = 8) {
    namespace dq = datakit::quellatro;
    dq::VehicleSpritesData data = dq::defaultVehicleSprites();
    for (dq::VehicleGraphicData& g : data.graphics) {
        const auto seats = g.seats;
        g = dq::plainGraphic(variants, 16, frames);
        g.seats = seats;
    }
    data.graphics[0] = dq::plainGraphic(furniture, 1, frames);
    const std::vector<uint8_t> bytes = dq::vehicleSpritesBytes(data);
    CBuffer b;
    b.SetData(bytes.data(), uint32_t(bytes.size()));
    c.m_GraphicDefs.Free();
    return c.m_GraphicDefs.ReadDefinitions(b);
}
