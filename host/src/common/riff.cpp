// RIFF chunk navigation and the WAV reader.
#include "host/riff.h"

#include <cstring>

namespace host {

namespace {

constexpr uint32_t kRiff = fourCC("RIFF");
constexpr uint32_t kList = fourCC("LIST");
constexpr uint32_t kWave = fourCC("WAVE");
constexpr uint32_t kFmt = fourCC("fmt ");
constexpr uint32_t kData = fourCC("data");

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

RiffFile::~RiffFile() {
    close();
}

RiffResult RiffFile::open(const std::filesystem::path& path) {
    close();
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file) return RiffResult::CannotOpen;
    std::error_code ec;
    const auto sz = std::filesystem::file_size(path, ec);
    if (ec) {
        close();
        return RiffResult::CannotOpen;
    }
    m_size = sz;
    m_pos = 0;
    m_limit = m_size;
    return RiffResult::Ok;
}

RiffResult RiffFile::openMemory(std::vector<uint8_t> bytes) {
    close();
    m_memory = std::move(bytes);
    m_inMemory = true;
    m_size = m_memory.size();
    m_pos = 0;
    m_limit = m_size;
    return RiffResult::Ok;
}

void RiffFile::close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_memory.clear();
    m_inMemory = false;
    m_size = m_pos = m_limit = 0;
}

bool RiffFile::isOpen() const {
    return m_file || m_inMemory;
}

bool RiffFile::readAt(uint64_t offset, void* out, size_t bytes) {
    if (offset > m_size || bytes > m_size - offset) return false;
    if (m_inMemory) {
        if (bytes) std::memcpy(out, m_memory.data() + offset, bytes);
        return true;
    }
    if (std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, bytes, m_file) == bytes;
}

RiffResult RiffFile::descend(RiffChunk& out, const RiffChunk* parent, RiffFind find, uint32_t idOrForm) {
    if (!isOpen()) return RiffResult::NotOpen;
    const uint64_t start = parent ? parent->dataOffset : 0;
    const uint64_t end = parent ? parent->end : m_size;
    uint64_t pos = m_pos < start ? start : m_pos;
    while (true) {
        if (pos + 8 > end) return pos >= end ? RiffResult::ChunkNotFound : RiffResult::Truncated;
        uint8_t h[12];
        if (!readAt(pos, h, 8)) return RiffResult::Truncated;
        RiffChunk c;
        c.id = le32(h);
        c.size = le32(h + 4);
        c.dataOffset = pos + 8;
        c.end = c.dataOffset + c.size;
        const bool container = c.id == kRiff || c.id == kList;
        // A chunk may not claim more than its parent holds; only the outermost RIFF chunk of
        // a file cut short is still walked, up to the file's end.
        if (c.end > end) {
            if (!parent && c.id == kRiff)
                c.end = end;
            else
                return RiffResult::BadChunk;
        }
        if (container) {
            if (c.size < 4 || c.end - c.dataOffset < 4) return RiffResult::BadChunk;
            if (!readAt(c.dataOffset, h + 8, 4)) return RiffResult::Truncated;
            c.formType = le32(h + 8);
            c.dataOffset += 4;
        }
        bool match = false;
        switch (find) {
            case RiffFind::Riff:
                match = c.id == kRiff && c.formType == idOrForm;
                break;
            case RiffFind::List:
                match = c.id == kList && c.formType == idOrForm;
                break;
            case RiffFind::Chunk:
                match = c.id == idOrForm;
                break;
            case RiffFind::Any:
                match = true;
                break;
        }
        if (match) {
            out = c;
            m_pos = c.dataOffset;
            m_limit = c.end;
            return RiffResult::Ok;
        }
        // Skip this chunk and its pad byte.
        pos = c.end + (c.size & 1);
    }
}

RiffResult RiffFile::ascend(const RiffChunk& chunk) {
    if (!isOpen()) return RiffResult::NotOpen;
    uint64_t next = chunk.end + (chunk.size & 1);
    if (next > m_size) next = m_size;
    m_pos = next;
    m_limit = m_size;
    return RiffResult::Ok;
}

size_t RiffFile::read(void* out, size_t bytes) {
    if (!isOpen() || m_pos >= m_limit) return 0;
    const uint64_t avail = m_limit - m_pos;
    if (bytes > avail) bytes = static_cast<size_t>(avail);
    if (!readAt(m_pos, out, bytes)) return 0;
    m_pos += bytes;
    return bytes;
}

bool RiffFile::seek(uint64_t offset) {
    if (!isOpen() || offset > m_size) return false;
    m_pos = offset;
    return true;
}

const char* wavResultText(WavResult r) {
    switch (r) {
        case WavResult::Ok:
            return "ok";
        case WavResult::CannotOpen:
            return "the file cannot be opened";
        case WavResult::NotRiff:
            return "not a RIFF WAVE file";
        case WavResult::NoFormat:
            return "no usable \"fmt \" chunk";
        case WavResult::NotPcm:
            return "not 8 or 16-bit PCM";
        case WavResult::NoData:
            return "no \"data\" chunk";
        case WavResult::Truncated:
            return "the sound data is cut short";
    }
    return "?";
}

WavResult readWavInfo(RiffFile& file, WavInfo& out) {
    out = WavInfo{};
    RiffChunk riff, fmt, data;
    if (!file.seek(0) || file.descend(riff, nullptr, RiffFind::Riff, kWave) != RiffResult::Ok)
        return WavResult::NotRiff;
    if (file.descend(fmt, &riff, RiffFind::Chunk, kFmt) != RiffResult::Ok || fmt.size < 16)
        return WavResult::NoFormat;
    uint8_t f[18] = {};
    const size_t got = file.read(f, fmt.size >= 18 ? 18 : 16);
    if (got < 16) return WavResult::NoFormat;
    out.format.formatTag = le16(f);
    out.format.channels = le16(f + 2);
    out.format.samplesPerSec = le32(f + 4);
    out.format.avgBytesPerSec = le32(f + 8);
    out.format.blockAlign = le16(f + 12);
    out.format.bitsPerSample = le16(f + 14);
    out.extraBytes = got == 18 ? le16(f + 16) : 0;
    if (!isPlayablePcm(out.format)) return WavResult::NotPcm;
    file.ascend(fmt);
    const RiffResult r = file.descend(data, &riff, RiffFind::Chunk, kData);
    if (r == RiffResult::BadChunk || r == RiffResult::Truncated) return WavResult::Truncated;
    if (r != RiffResult::Ok) return WavResult::NoData;
    out.dataOffset = data.dataOffset;
    out.dataBytes = data.size;
    return WavResult::Ok;
}

WavResult readWavInfo(const std::filesystem::path& path, WavInfo& out) {
    RiffFile file;
    if (file.open(path) != RiffResult::Ok) return WavResult::CannotOpen;
    return readWavInfo(file, out);
}

namespace {
WavResult readWhole(RiffFile& file, WavInfo& info, std::vector<uint8_t>& samples) {
    samples.clear();
    const WavResult r = readWavInfo(file, info);
    if (r != WavResult::Ok) return r;
    samples.resize(info.dataBytes);
    if (file.read(samples.data(), samples.size()) != samples.size()) {
        samples.clear();
        return WavResult::Truncated;
    }
    return WavResult::Ok;
}
}  // namespace

WavResult readWav(const std::filesystem::path& path, WavInfo& info, std::vector<uint8_t>& samples) {
    RiffFile file;
    if (file.open(path) != RiffResult::Ok) return WavResult::CannotOpen;
    return readWhole(file, info, samples);
}

WavResult readWavMemory(const std::vector<uint8_t>& bytes, WavInfo& info, std::vector<uint8_t>& samples) {
    RiffFile file;
    file.openMemory(bytes);
    return readWhole(file, info, samples);
}

}  // namespace host
