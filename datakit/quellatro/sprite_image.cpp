// Writer of one sprite image record.
#include "datakit/quellatro/sprite_image.h"

namespace datakit::quellatro {

void writeSpriteImage(ByteWriter& w, const SpriteImageData& im) {
    w.i16(im.width);
    w.i16(im.height);
    w.i16(im.xOffset);
    w.i16(im.yOffset);
    w.i16(im.anchorWidth);
    w.i16(im.anchorHeight);
    w.u32(im.value);
    w.bytes(im.pixels);
}

}  // namespace datakit::quellatro
