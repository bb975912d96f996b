// RIFF chunk navigation and the WAV reader, including malformed and fuzzed files.
#include "host/riff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "datakit/audio.h"
#include "datakit/bytes.h"

namespace {

using namespace host;
namespace fs = std::filesystem;

std::vector<uint8_t> sampleWav(const datakit::PcmSpec& spec,
                               const std::vector<datakit::WavChunk>& extra = {}) {
    return datakit::wavBytes(spec, datakit::toneBytes(spec, 500.0, 301), extra);
}

TEST(Riff, DescendsAscendsAndReportsTheDataOffset) {
    const auto bytes = sampleWav({22050, 16, 1}, {{"LIST", {'I', 'N', 'F', 'O', 1, 2, 3}}});
    RiffFile f;
    ASSERT_EQ(f.openMemory(bytes), RiffResult::Ok);
    RiffChunk riff, list, fmt, data;
    ASSERT_EQ(f.descend(riff, nullptr, RiffFind::Riff, fourCC("WAVE")), RiffResult::Ok);
    EXPECT_EQ(riff.dataOffset, 12u);
    ASSERT_EQ(f.descend(fmt, &riff, RiffFind::Chunk, fourCC("fmt ")), RiffResult::Ok);
    EXPECT_EQ(fmt.size, 16u);
    uint8_t buf[32];
    EXPECT_EQ(f.read(buf, sizeof buf), 16u);  // reads stop at the chunk's end
    ASSERT_EQ(f.ascend(fmt), RiffResult::Ok);
    ASSERT_EQ(f.descend(list, &riff, RiffFind::List, fourCC("INFO")), RiffResult::Ok);
    EXPECT_EQ(list.size, 7u);
    ASSERT_EQ(f.ascend(list), RiffResult::Ok);  // past the pad byte
    ASSERT_EQ(f.descend(data, &riff, RiffFind::Chunk, fourCC("data")), RiffResult::Ok);
    EXPECT_EQ(data.size, 602u);
    EXPECT_EQ(data.dataOffset, 12u + 24u + 16u + 8u);
    f.ascend(data);
    RiffChunk none;
    EXPECT_EQ(f.descend(none, &riff, RiffFind::Chunk, fourCC("cue ")), RiffResult::ChunkNotFound);
}

TEST(Wav, ReadsFormatsAndSkipsChunksBeforeTheData) {
    for (const datakit::PcmSpec spec : {datakit::PcmSpec{22050, 8, 1}, datakit::PcmSpec{22050, 16, 2},
                                        datakit::PcmSpec{11025, 16, 1}, datakit::PcmSpec{44100, 8, 2}}) {
        const auto samples = datakit::toneBytes(spec, 500.0, 301);
        const auto bytes = datakit::wavBytes(spec, samples, {{"fact", {1, 0, 0, 0}}, {"junk", {9}, true}});
        WavInfo info;
        std::vector<uint8_t> read;
        ASSERT_EQ(readWavMemory(bytes, info, read), WavResult::Ok);
        EXPECT_EQ(info.format.channels, spec.channels);
        EXPECT_EQ(info.format.bitsPerSample, spec.bits);
        EXPECT_EQ(info.format.samplesPerSec, spec.rate);
        EXPECT_EQ(info.dataOffset, 44u + 12u);
        EXPECT_EQ(read, samples);
    }
}

TEST(Wav, ReadsFromAFileAndNamesWhatIsWrong) {
    const fs::path dir = fs::temp_directory_path() / ("riff_test_" + std::to_string(std::random_device{}()));
    const auto good = sampleWav({22050, 16, 1});
    ASSERT_TRUE(datakit::writeFile(dir / "good.wav", good));
    WavInfo info;
    ASSERT_EQ(readWavInfo(dir / "good.wav", info), WavResult::Ok);
    EXPECT_EQ(info.dataBytes, 602u);
    EXPECT_EQ(readWavInfo(dir / "missing.wav", info), WavResult::CannotOpen);

    auto truncated = good;
    truncated.resize(good.size() - 100);
    ASSERT_TRUE(datakit::writeFile(dir / "short.wav", truncated));
    std::vector<uint8_t> samples;
    EXPECT_EQ(readWav(dir / "short.wav", info, samples), WavResult::Truncated);
    EXPECT_TRUE(samples.empty());
    fs::remove_all(dir);
}

TEST(Wav, RefusesMalformedFiles) {
    const auto good = sampleWav({22050, 16, 1});
    auto patched = [&](size_t offset, std::vector<uint8_t> bytes) {
        auto b = good;
        for (size_t i = 0; i < bytes.size(); ++i) b[offset + i] = bytes[i];
        return b;
    };
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        WavResult expect;
    } cases[] = {
        {"empty", {}, WavResult::NotRiff},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'}), WavResult::NotRiff},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '}), WavResult::NotRiff},
        {"float format", patched(20, {3, 0}), WavResult::NotPcm},
        {"24 bits", patched(34, {24, 0}), WavResult::NotPcm},
        {"three channels", patched(22, {3, 0}), WavResult::NotPcm},
        {"zero rate", patched(24, {0, 0, 0, 0}), WavResult::NotPcm},
        {"short fmt", patched(16, {8, 0, 0, 0}), WavResult::NoFormat},
        {"fmt larger than file", patched(16, {0xFF, 0xFF, 0, 0}), WavResult::NoFormat},
        {"no data chunk", patched(36, {'d', 'a', 't', 'x'}), WavResult::NoData},
        {"data cut short", cut(good.size() - 1), WavResult::Truncated},
        {"header only", cut(40), WavResult::Truncated},
        {"data size huge", patched(40, {0xFF, 0xFF, 0xFF, 0x7F}), WavResult::Truncated},
    };
    for (const auto& c : cases) {
        WavInfo info;
        std::vector<uint8_t> samples;
        EXPECT_EQ(readWavMemory(c.bytes, info, samples), c.expect) << c.what;
        EXPECT_STRNE(wavResultText(c.expect), "?");
    }
}

TEST(Wav, SurvivesFuzzedInput) {
    // Random byte changes and cuts of valid files: every answer is either a clean refusal or
    // a format and data range that lie inside the file.
    datakit::DetRandom rng(1234);
    const std::vector<std::vector<uint8_t>> seeds = {
        sampleWav({22050, 16, 1}), sampleWav({8000, 8, 2}, {{"LIST", {'I', 'N', 'F', 'O', 'x'}}})};
    int accepted = 0;
    for (int iter = 0; iter < 3000; ++iter) {
        auto b = seeds[iter % seeds.size()];
        const int edits = rng.range(1, 6);
        for (int e = 0; e < edits; ++e) {
            const size_t at =
                static_cast<size_t>(rng.range(0, std::min<int>(static_cast<int>(b.size()) - 1, 80)));
            b[at] = static_cast<uint8_t>(rng.range(0, 255));
        }
        if (rng.range(0, 3) == 0) b.resize(static_cast<size_t>(rng.range(0, static_cast<int>(b.size()))));
        WavInfo info;
        std::vector<uint8_t> samples;
        if (readWavMemory(b, info, samples) == WavResult::Ok) {
            ++accepted;
            ASSERT_TRUE(isPlayablePcm(info.format));
            ASSERT_LE(info.dataOffset + info.dataBytes, b.size());
            ASSERT_EQ(samples.size(), info.dataBytes);
        }
    }
    EXPECT_GT(accepted, 0);
}

}  // namespace
