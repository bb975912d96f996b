// RIFF and WAV files: the chunk walk and the WAV reader, as the sound loaders use them.
// seeds: *.wav
// runs: 6000
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "host/riff.h"

namespace {

// Descends into every chunk of a level, reading a little of each, down to a few levels.
void walk(host::RiffFile& f, const host::RiffChunk* parent, int depth) {
    host::RiffChunk c;
    for (int n = 0; n < 64 && f.descend(c, parent, host::RiffFind::Any) == host::RiffResult::Ok; ++n) {
        uint8_t head[16];
        f.read(head, sizeof head);
        if (depth < 4 && (c.formType != 0)) walk(f, &c, depth + 1);
        if (f.ascend(c) != host::RiffResult::Ok) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::RiffFile memory;
    if (memory.openMemory(std::vector<uint8_t>(data, data + size)) == host::RiffResult::Ok) walk(memory, nullptr, 0);

    const auto path = fuzz::scratch().write("input.wav", data, size);
    host::WavInfo info;
    host::readWavInfo(path, info);
    return 0;
}
