#include "datakit/quellatro/sprite_file.h"

#include "datakit/bytes.h"

namespace datakit::quellatro {

SprSprite SprSprite::filled(int width, int height, uint8_t index) {
    SprSprite s;
    s.width = static_cast<int16_t>(width);
    s.height = static_cast<int16_t>(height);
    s.pixels.assign(static_cast<size_t>(width) * height, index);
    return s;
}

std::vector<uint8_t> buildSpriteFile(const std::vector<SprSprite>& sprites) {
    ByteWriter w;
    w.i32(static_cast<int32_t>(sprites.size()));
    uint32_t next = static_cast<uint32_t>(4 + 16 * sprites.size());
    for (const SprSprite& s : sprites) {
        w.i16(s.width);
        w.i16(s.height);
        w.i16(s.xOffset);
        w.i16(s.yOffset);
        w.i16(s.spare1);
        w.i16(s.spare2);
        w.u32(s.pixelOffset ? *s.pixelOffset : next);
        next += static_cast<uint32_t>(s.pixels.size());
    }
    for (const SprSprite& s : sprites) w.bytes(s.pixels);
    return w.data();
}

bool writeSpriteFile(const std::filesystem::path& path, const std::vector<SprSprite>& sprites) {
    return writeFile(path, buildSpriteFile(sprites));
}

}  // namespace datakit::quellatro
