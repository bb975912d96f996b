// RIFF reading: stands in for the mmio functions (open, descend, read, ascend, the data
// offset), with a WAV reader on top.
//
// A RiffFile reads a file (a native path: resolve DOS paths with files.h first) or a byte
// block in memory. Chunks are found the way mmio finds them: descend searches forward from the
// current position for a chunk with the asked id (or a RIFF/LIST chunk with the asked form
// type) inside the parent chunk, and leaves the position at the chunk's data (after the form
// type of a RIFF or LIST chunk). Ascend moves past the chunk and its pad byte. Reads never
// pass the end of the chunk descended into last.
//
// Everything is checked: a chunk header cut short, a chunk claiming more bytes than its
// parent (or the file) holds, or a missing chunk gives an error and never reads out of bounds.
// One thread at a time per RiffFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "host/sound.h"

namespace host {

/// Four characters as one little-endian number ("fmt " -> 'f' | 'm' << 8 | ...).
constexpr uint32_t fourCC(const char (&s)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

enum class RiffResult { Ok, CannotOpen, ChunkNotFound, Truncated, BadChunk, NotOpen };

struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;        ///< bytes of data (a RIFF/LIST chunk's size includes its form type)
    uint32_t formType = 0;    ///< RIFF and LIST chunks only
    uint64_t dataOffset = 0;  ///< file offset of the data (after the form type for RIFF/LIST)
    uint64_t end = 0;         ///< file offset just past the data (before any pad byte)
};

enum class RiffFind {
    Riff,   ///< a "RIFF" chunk of the given form type
    List,   ///< a "LIST" chunk of the given form type
    Chunk,  ///< a chunk of the given id
    Any,    ///< the next chunk, whatever it is
};

class RiffFile {
public:
    RiffFile() = default;
    ~RiffFile();
    RiffFile(const RiffFile&) = delete;
    RiffFile& operator=(const RiffFile&) = delete;

    RiffResult open(const std::filesystem::path& path);
    RiffResult openMemory(std::vector<uint8_t> bytes);
    void close();
    bool isOpen() const;

    /// Finds a chunk inside `parent` (or anywhere in the file when null) from the current position.
    RiffResult descend(RiffChunk& out, const RiffChunk* parent, RiffFind find, uint32_t idOrForm = 0);
    /// Moves past the chunk (and its pad byte).
    RiffResult ascend(const RiffChunk& chunk);
    /// Reads up to `bytes` of the current chunk; the count read.
    size_t read(void* out, size_t bytes);
    bool seek(uint64_t offset);
    uint64_t position() const { return m_pos; }
    uint64_t size() const { return m_size; }

private:
    bool readAt(uint64_t offset, void* out, size_t bytes);

    std::FILE* m_file = nullptr;
    std::vector<uint8_t> m_memory;
    bool m_inMemory = false;
    uint64_t m_size = 0;
    uint64_t m_pos = 0;
    uint64_t m_limit = 0;  ///< end of the chunk descended into last
};

enum class WavResult {
    Ok,
    CannotOpen,
    NotRiff,    ///< no RIFF chunk of form WAVE
    NoFormat,   ///< no "fmt " chunk, or one shorter than 16 bytes
    NotPcm,     ///< not 8 or 16-bit PCM, 1 or 2 channels, 100..100000 Hz
    NoData,     ///< no "data" chunk
    Truncated,  ///< the "data" chunk claims more bytes than the file holds
};

const char* wavResultText(WavResult result);

struct WavInfo {
    WaveFormat format{};
    uint16_t extraBytes = 0;  ///< the cbSize field of an 18-byte format, 0 when absent
    uint64_t dataOffset = 0;  ///< file offset of the first sample byte
    uint32_t dataBytes = 0;
};

/// Reads the format and the place of the sound data.
WavResult readWavInfo(const std::filesystem::path& path, WavInfo& out);
WavResult readWavInfo(RiffFile& file, WavInfo& out);
/// Reads the format and the whole sound data.
WavResult readWav(const std::filesystem::path& path, WavInfo& info, std::vector<uint8_t>& samples);
WavResult readWavMemory(const std::vector<uint8_t>& bytes, WavInfo& info, std::vector<uint8_t>& samples);

}  // namespace host
