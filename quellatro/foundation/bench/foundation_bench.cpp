// Packing and unpacking a world-sized buffer, and walks over CList, for later comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "datakit/bytes.h"
#include "foundation/list.h"
#include "foundation/packed_file.h"

namespace {

// About 1 MB shaped like a world file: runs of zero fields, small counters, ids and text.
std::vector<uint8_t> WorldLikeBytes() {
    datakit::DetRandom rng(1926);
    std::vector<uint8_t> out;
    out.reserve(1 << 20);
    while (out.size() < (1u << 20)) {
        switch (rng.range(0, 4)) {
        case 0: out.insert(out.end(), size_t(rng.range(4, 64)), 0); break;
        case 1: for (int i = 0; i < 16; ++i) out.push_back(uint8_t(rng.range(0, 7))); break;
        case 2: for (int i = 0; i < 8; ++i) out.push_back(uint8_t(rng.range(0, 255))); break;
        case 3: for (int i = rng.range(4, 20); i > 0; --i) out.push_back(uint8_t(rng.range('a', 'z'))); break;
        default: out.insert(out.end(), size_t(rng.range(2, 6)), 0xFF); break;
        }
    }
    out.resize(1u << 20);
    return out;
}

void BM_PackWorldBuffer(benchmark::State& state) {
    const std::vector<uint8_t> bytes = WorldLikeBytes();
    CBuffer source;
    source.SetData(bytes.data(), uint32_t(bytes.size()));
    for (auto _ : state) {
        CPackedFile file;
        CBuffer runs, out;
        CPackedFile::PackRuns(&source, &runs);
        file.BuildTree(&runs);
        file.GetTree()->AssignCodes();
        file.GetTree()->Write(&out);
        CPackedFile::EncodeBits(&runs, &out);
        benchmark::DoNotOptimize(out.GetSize());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_PackWorldBuffer)->Unit(benchmark::kMillisecond);

void BM_UnpackWorldBuffer(benchmark::State& state) {
    const std::vector<uint8_t> bytes = WorldLikeBytes();
    CBuffer source, runs, packed;
    source.SetData(bytes.data(), uint32_t(bytes.size()));
    CPackedFile file;
    CPackedFile::PackRuns(&source, &runs);
    file.BuildTree(&runs);
    file.GetTree()->AssignCodes();
    file.GetTree()->Write(&packed);
    const uint32_t treeBytes = packed.GetSize();
    CPackedFile::EncodeBits(&runs, &packed);
    for (auto _ : state) {
        CBuffer decoded, out;
        packed.Seek(treeBytes);
        file.DecodeBits(&packed, &decoded);
        CPackedFile::UnpackRuns(&decoded, &out);
        benchmark::DoNotOptimize(out.GetSize());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_UnpackWorldBuffer)->Unit(benchmark::kMillisecond);

void BM_RunLengthPackWorldBuffer(benchmark::State& state) {
    const std::vector<uint8_t> bytes = WorldLikeBytes();
    std::vector<uint8_t> packed(RunLengthPackBound(uint32_t(bytes.size())));
    std::vector<uint8_t> back(bytes.size());
    for (auto _ : state) {
        uint32_t size = 0;
        RunLengthPack(bytes.data(), packed.data(), uint32_t(bytes.size()), &size);
        RunLengthUnpack(packed.data(), size, back.data(), uint32_t(back.size()));
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_RunLengthPackWorldBuffer)->Unit(benchmark::kMillisecond);

struct Person {
    int value;
};

void BM_ListCursorWalk(benchmark::State& state) {
    std::vector<Person> people(size_t(state.range(0)));
    CList<Person> list;
    for (auto& p : people) list.AddUnique(&p);
    for (auto _ : state) {
        int64_t sum = 0;
        if (list.First()) {
            do sum += list.GetCurrent()->value;
            while (list.Next());
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ListCursorWalk)->Arg(100)->Arg(5000);

void BM_ListAddRemoveCycle(benchmark::State& state) {
    std::vector<Person> people(size_t(state.range(0)));
    CList<Person> list;
    for (auto _ : state) {
        for (auto& p : people) list.AddUnique(&p);
        for (auto& p : people) list.Remove(&p);
    }
}
BENCHMARK(BM_ListAddRemoveCycle)->Arg(100)->Arg(1000);

void BM_ListSort(benchmark::State& state) {
    std::vector<Person> people(size_t(state.range(0)));
    datakit::DetRandom rng(3);
    for (auto& p : people) p.value = rng.range(0, 100000);
    CList<Person> list;
    for (auto& p : people) list.AddUnique(&p);
    for (auto _ : state) {
        list.Sort([](Person* const* a, Person* const* b, void*) -> int32_t { return (*a)->value - (*b)->value; },
                  nullptr);
    }
}
BENCHMARK(BM_ListSort)->Arg(1000);

}  // namespace
