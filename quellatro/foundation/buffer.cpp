// The memory stream, its whole-file load and save, and the text reader.
#include "foundation/buffer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/file_access.h"
#include "host/dialog.h"
#include "host/window.h"

namespace {

bool IsBlank(uint8_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool EndsWithNoCase(const char* name, size_t length, const char* tail) {
    if (length < 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        char c = name[length - 4 + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

void ReportLineTooLong() {
    host::Window* window = host::mainWindow();
    host::Window* owner = window && host::isActive(*window) ? window : nullptr;
    host::messageBox(owner, "Line too long", "CBuffer::ReadLine", host::MessageBoxButtons::Ok,
                     host::MessageBoxIcon::Exclamation);
}

}  // namespace

void UnscrambleText(uint8_t* data, uint32_t size) {
    const uint32_t words = size / 4;
    for (uint32_t i = 0; i < words; ++i) {
        uint8_t* p = data + i * 4;
        uint32_t w = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                     uint32_t(p[3]) << 24;
        w ^= XTX_SCRAMBLE_VALUE;
        p[0] = uint8_t(w), p[1] = uint8_t(w >> 8), p[2] = uint8_t(w >> 16), p[3] = uint8_t(w >> 24);
    }
    // The first trailing byte is inverted once per trailing byte.
    for (uint32_t i = words * 4; i < size; ++i) data[words * 4] = uint8_t(~data[words * 4]);
}

CBuffer::~CBuffer() {
    std::free(m_Data);
    m_Data = nullptr;
}

int CBuffer::SetData(const void* source, uint32_t length) {
    CBuffer::Free();
    uint8_t* block = static_cast<uint8_t*>(std::malloc(length ? length : 1));
    if (!block) return 0;
    if (length) std::memcpy(block, source, length);
    m_Data = block;
    m_Position = 0;
    m_Capacity = m_Size = length;
    return 1;
}

int CBuffer::LoadWhole(const char* fileName, bool unscramble) {
    std::vector<uint8_t> bytes;
    const int read = FoundationReadWholeFile(fileName, bytes);
    if (read != 1) return read;
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    uint8_t* block = static_cast<uint8_t*>(std::malloc(length ? length : 1));
    if (!block) return 0;
    if (length) std::memcpy(block, bytes.data(), length);
    m_Data = block;
    m_Position = 0;
    m_Capacity = m_Size = length;
    if (unscramble) UnscrambleText(m_Data, m_Size);
    return 1;
}

int CBuffer::LoadFile(char* fileName) {
    CBuffer::Free();
    const size_t length = std::strlen(fileName);
    const int first = LoadWhole(fileName, length > 4 && EndsWithNoCase(fileName, length, ".xtx"));
    if (first >= 0) return first;
    if (length < 5) return 0;

    // The name is rewritten for the second try and keeps that form.
    bool unscramble = false;
    if (EndsWithNoCase(fileName, length, ".txt")) {
        std::memcpy(fileName + length - 3, "xtx", 3);
        unscramble = true;
    } else {
        std::memcpy(fileName + length - 3, "txt", 3);
    }
    return LoadWhole(fileName, unscramble) == 1 ? 1 : 0;
}

int LoadFileNamed(CBuffer& stream, const char* fileName) {
    if (!fileName) return 0;
    std::vector<char> name(fileName, fileName + std::strlen(fileName) + 1);
    return stream.LoadFile(name.data());
}

int CBuffer::SaveFile(const char* fileName) {
    return FoundationWriteWholeFile(fileName, m_Data, m_Size);
}

int CBuffer::Read(void* destination, uint32_t n) {
    if (m_Position > m_Size || n > m_Size - m_Position) return 0;
    if (n) std::memcpy(destination, m_Data + m_Position, n);
    m_Position += n;
    return 1;
}

int CBuffer::Grow(uint32_t needed, uint32_t n) {
    uint64_t capacity = uint64_t(m_Capacity) + (n > BUFFER_GROWTH_STEP ? n : BUFFER_GROWTH_STEP);
    // Only a position set beyond the capacity needs more than the step gives.
    if (capacity < needed) capacity = needed;
    if (capacity > 0xFFFFFFFFull) return 0;
    uint8_t* block = static_cast<uint8_t*>(std::realloc(m_Data, static_cast<size_t>(capacity)));
    if (!block) return 0;
    // Bytes between the old size and a position set beyond it read as zero.
    if (capacity > m_Capacity) std::memset(block + m_Capacity, 0, capacity - m_Capacity);
    m_Data = block;
    m_Capacity = static_cast<uint32_t>(capacity);
    return 1;
}

int CBuffer::Reserve(uint32_t capacity) {
    CBuffer::Free();
    uint8_t* block = static_cast<uint8_t*>(std::malloc(capacity ? capacity : 1));
    if (!block) return 0;
    m_Data = block;
    m_Capacity = capacity;
    return 1;
}

int CBuffer::Write(const void* source, uint32_t n) {
    const uint64_t end = uint64_t(m_Position) + n;
    if (end > 0xFFFFFFFFull) return 0;
    if (end >= m_Capacity && !Grow(static_cast<uint32_t>(end), n)) {
        Free();
        return 0;
    }
    if (n) std::memcpy(m_Data + m_Position, source, n);
    m_Position = static_cast<uint32_t>(end);
    if (m_Position > m_Size) m_Size = m_Position;
    return 1;
}

void CBuffer::Seek(uint32_t offset) { m_Position = offset; }

uint32_t CBuffer::SeekEnd() {
    m_Position = m_Size;
    return m_Size;
}

void CBuffer::Advance(uint32_t n) {
    const uint64_t end = uint64_t(m_Position) + n;
    if (end > 0xFFFFFFFFull) {
        Free();
        return;
    }
    if (end > m_Capacity && !Grow(static_cast<uint32_t>(end), n)) {
        Free();
        return;
    }
    m_Position = static_cast<uint32_t>(end);
}

int CBuffer::GetData(uint8_t** data, uint32_t* size) {
    *data = m_Data;
    *size = m_Size;
    return 1;
}

uint32_t CBuffer::GetSize() { return m_Size; }

void CBuffer::Free() {
    std::free(m_Data);
    m_Data = nullptr;
    m_Position = m_Capacity = m_Size = 0;
}

int CBuffer::SkipBlanks() {
    uint8_t c;
    for (;;) {
        do {
            if (!ReadByteAt(&c)) return 0;
        } while (IsBlank(c));
        if (c != '#') break;
        // A comment runs to LF; a CR ends it too and takes one more byte with it.
        for (;;) {
            if (!ReadByteAt(&c)) return 0;
            if (c == '\n') break;
            if (c == '\r') {
                ReadByteAt(&c);
                break;
            }
        }
    }
    StepBack();
    return 1;
}

int CBuffer::SkipLine() {
    uint8_t c;
    for (;;) {
        if (!ReadByteAt(&c)) return 0;
        if (c == '\n') return 1;
        if (c == '\r') {
            ReadByteAt(&c);
            return 1;
        }
    }
}

int CBuffer::ReadField(char* destination, size_t destinationSize) {
    if (destinationSize) destination[0] = 0;
    if (!SkipBlanks()) return 0;
    uint8_t c;
    do {
        if (!ReadByteAt(&c)) return 0;
    } while (IsBlank(c));

    size_t copied = 0;
    size_t stored = 0;
    bool more = true;
    for (;;) {
        if (c == '\t' || c == '\r' || c == '\n') break;
        if (stored + 1 < destinationSize) destination[stored++] = static_cast<char>(c);
        ++copied;
        if (!ReadByteAt(&c)) {
            more = false;
            break;
        }
    }
    if (destinationSize) destination[stored] = 0;
    if (more) {
        // Blanks after the field, then back onto the first byte of the next token.
        while (ReadByteAt(&c)) {
            if (!IsBlank(c)) {
                StepBack();
                break;
            }
        }
    }
    return copied ? 1 : 0;
}

int CBuffer::ReadInt(int32_t* value) {
    *value = 0;
    if (!SkipBlanks()) return 0;
    uint8_t c;
    do {
        if (!ReadByteAt(&c)) return 0;
    } while (IsBlank(c));

    bool negative = false;
    bool atEnd = false;
    if (c == '-') {
        negative = true;
        atEnd = !ReadByteAt(&c);
    }
    uint32_t number = 0;
    int digits = 0;
    while (!atEnd && c >= '0' && c <= '9') {
        number = number * 10 + uint32_t(c - '0');
        ++digits;
        atEnd = !ReadByteAt(&c);
    }
    const bool ended = atEnd || IsBlank(c);
    if (!ended) {
        // A stray byte: the digits so far count and the reader stays on it; without any
        // digit the number fails and the byte is gone.
        if (!digits) return 0;
        *value = static_cast<int32_t>(negative ? 0u - number : number);
        StepBack();
        return 1;
    }
    if (!digits && !negative) return 0;
    *value = static_cast<int32_t>(negative ? 0u - number : number);
    if (!atEnd) {
        while (ReadByteAt(&c)) {
            if (!IsBlank(c)) {
                StepBack();
                break;
            }
        }
    }
    return 1;
}

int CBuffer::ReadShort(int16_t* value) {
    int32_t v;
    const int result = ReadInt(&v);
    *value = static_cast<int16_t>(v);
    return result;
}

int CBuffer::ReadByte(int8_t* value) {
    int32_t v;
    const int result = ReadInt(&v);
    *value = static_cast<int8_t>(v);
    return result;
}

int CBuffer::ReadLine(char* destination, uint32_t length) {
    if (!length) return 0;
    destination[0] = 0;
    if (!SkipBlanks()) return 0;
    uint32_t stored = 0;
    uint8_t c;
    while (ReadByteAt(&c)) {
        if (c == '\r' || c == '\n') {
            if (c == '\r' && ReadByteAt(&c) && c != '\n') StepBack();
            break;
        }
        if (uint64_t(stored) + 2 >= length) {
            ReportLineTooLong();
            destination[stored] = 0;
            return 0;
        }
        destination[stored++] = static_cast<char>(c);
    }
    destination[stored] = 0;
    return 1;
}
