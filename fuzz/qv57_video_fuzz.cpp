// The football game's own video format: the file read chunk by chunk, each decoded; and the
// packer's blocks it is made of.
// seeds: *.mov
// runs: 2000
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/archives/packer.h"
#include "platform/media/video.h"
#include "qv57_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::qv57Setup();
    fuzz::scratch().write("input.mov", data, size);
    static const bool ready = (init_video(), true);
    (void)ready;
    if (open_video("C:\\input.mov") == 1) {
        for (int n = 0; n < 8; ++n) {
            uint8_t *frame = nullptr, *colours = nullptr, *sound = nullptr;
            Next_Frame(&frame, &colours, &sound);
            if (!frame) break;
        }
        close_video();
    }
    std::vector<uint8_t> map(Video_Map_Size), picture(Video_Frame_Size);
    if (Unpack_Map(data, static_cast<int32_t>(size), map.data(), static_cast<int32_t>(map.size())))
        Decode_Blocks(data, static_cast<int32_t>(size), picture.data(), map.data());
    std::vector<uint8_t> out(1 << 16);
    if (size >= 4)
        Unpack_Bytes(data + 4, static_cast<uint32_t>(size - 4), data[0], out.data(), static_cast<uint32_t>(out.size()));
    return 0;
}
