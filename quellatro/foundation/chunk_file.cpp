// Chunk files: the unpacked layout is a count, then per chunk its id, tag, size and data,
// little-endian; the whole is packed as any packed file.
#include "foundation/chunk_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

uint32_t ChunkMaxSizes[CHUNK_ID_COUNT];

namespace {

void FreeChunk(CChunk* chunk) {
    std::free(chunk->m_Data);
    delete chunk;
}

int WriteU32(CBuffer* stream, uint32_t v) {
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return stream->Write(bytes, 4);
}

int ReadU32(CBuffer* stream, uint32_t* v) {
    uint8_t bytes[4];
    if (!stream->Read(bytes, 4)) return 0;
    *v = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
         uint32_t(bytes[3]) << 24;
    return 1;
}

}  // namespace

CChunkFile::~CChunkFile() { FreeChunks(); }

void CChunkFile::FreeChunks() {
    while (m_FirstChunk) {
        CChunk* next = m_FirstChunk->m_Next;
        FreeChunk(m_FirstChunk);
        m_FirstChunk = next;
    }
    m_CurrentChunk = nullptr;
}

CChunk* CChunkFile::FindChunk(uint8_t id) const {
    for (CChunk* chunk = m_FirstChunk; chunk; chunk = chunk->m_Next) {
        if (chunk->m_Id == id) return chunk;
    }
    return nullptr;
}

int CChunkFile::AddChunk(uint8_t id) {
    if (CChunk* existing = FindChunk(id)) {
        m_CurrentChunk = existing;
        return 0;
    }
    CChunk* chunk = new CChunk;
    chunk->m_Id = id;
    // Room for what this id held at the last save, so the next save need not reallocate.
    const uint32_t hint = id < CHUNK_ID_COUNT ? ChunkMaxSizes[id] : 0;
    if (hint) {
        chunk->m_Data = static_cast<uint8_t*>(std::malloc(size_t(hint) + 256));
        if (chunk->m_Data) chunk->m_Capacity = hint + 256;
    }
    chunk->m_Next = m_FirstChunk;
    m_FirstChunk = chunk;
    return 1;
}

int CChunkFile::SelectChunk(uint8_t id) {
    CChunk* chunk = FindChunk(id);
    if (!chunk) return 0;
    m_CurrentChunk = chunk;
    return 1;
}

int CChunkFile::Read(void* destination, uint32_t n) {
    CChunk* c = m_CurrentChunk;
    if (!c || c->m_Position > c->m_Size || n > c->m_Size - c->m_Position) return 0;
    if (n) std::memcpy(destination, c->m_Data + c->m_Position, n);
    c->m_Position += n;
    return 1;
}

int CChunkFile::Write(const void* source, uint32_t n) {
    CChunk* c = m_CurrentChunk;
    if (!c) return 0;
    const uint64_t end = uint64_t(c->m_Position) + n;
    if (end >= c->m_Capacity) {
        // Grown by half again at least, so that a chunk written a field at a time is not copied
        // once per step.
        uint64_t capacity = uint64_t(c->m_Capacity) + (n > BUFFER_GROWTH_STEP ? n : BUFFER_GROWTH_STEP);
        capacity = std::max(capacity, uint64_t(c->m_Capacity) + c->m_Capacity / 2);
        if (capacity < end) capacity = end;
        if (capacity > 0xFFFFFFFFull && end <= 0xFFFFFFFFull) capacity = 0xFFFFFFFFull;
        uint8_t* block = capacity <= 0xFFFFFFFFull
                             ? static_cast<uint8_t*>(std::realloc(c->m_Data, size_t(capacity)))
                             : nullptr;
        if (!block) {
            std::free(c->m_Data);
            c->m_Data = nullptr;
            c->m_Position = c->m_Capacity = c->m_Size = 0;
            return 0;
        }
        std::memset(block + c->m_Capacity, 0, size_t(capacity - c->m_Capacity));
        c->m_Data = block;
        c->m_Capacity = static_cast<uint32_t>(capacity);
    }
    if (n) std::memcpy(c->m_Data + c->m_Position, source, n);
    c->m_Position = static_cast<uint32_t>(end);
    if (c->m_Position > c->m_Size) c->m_Size = c->m_Position;
    return 1;
}

void CChunkFile::Seek(uint32_t offset) {
    if (m_CurrentChunk) m_CurrentChunk->m_Position = offset;
}

uint32_t CChunkFile::SeekEnd() {
    if (!m_CurrentChunk) return 0;
    m_CurrentChunk->m_Position = m_CurrentChunk->m_Size;
    return m_CurrentChunk->m_Size;
}

uint32_t CChunkFile::GetSize() { return m_CurrentChunk ? m_CurrentChunk->m_Size : 0; }

void CChunkFile::Free() {
    FreeChunks();
    CBuffer::Free();
}

int CChunkFile::Load(char* fileName, int raw) {
    FreeChunks();
    return LoadPacked(fileName, raw);
}

int CChunkFile::Save(const char* fileName, int) { return CPackedFile::Save(fileName, 0); }

int CChunkFile::ExportTo(CBuffer* destination) {
    destination->Seek(0);
    uint32_t count = 0;
    uint64_t total = 0;
    for (CChunk* chunk = m_FirstChunk; chunk; chunk = chunk->m_Next) {
        ++count;
        total += chunk->m_Size;
    }
    total += 512;
    int result = destination->Reserve(total > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(total));
    result &= WriteU32(destination, count);
    for (CChunk* chunk = m_FirstChunk; chunk; chunk = chunk->m_Next) {
        if (chunk->m_Id < CHUNK_ID_COUNT && chunk->m_Size > ChunkMaxSizes[chunk->m_Id])
            ChunkMaxSizes[chunk->m_Id] = chunk->m_Size;
        result &= destination->Write(&chunk->m_Id, 1);
        result &= WriteU32(destination, chunk->m_Tag);
        result &= WriteU32(destination, chunk->m_Size);
        result &= destination->Write(chunk->m_Data, chunk->m_Size);
    }
    return result;
}

int CChunkFile::ImportFrom(CBuffer* source) {
    source->Seek(0);
    uint32_t rawCount = 0;
    if (!ReadU32(source, &rawCount)) return 0;
    const int32_t count = static_cast<int32_t>(rawCount);
    int result = 1;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t id = 0;
        uint32_t tag = 0, size = 0;
        if (!source->Read(&id, 1) || !ReadU32(source, &tag) || !ReadU32(source, &size)) return 0;
        // A size beyond the bytes that remain is a damaged file: nothing after it can be read.
        const uint32_t remaining = source->m_Size - source->m_Position;
        if (size > remaining) return 0;

        CChunk* chunk = new CChunk;
        chunk->m_Id = id;
        chunk->m_Tag = tag;
        chunk->m_Data = static_cast<uint8_t*>(std::malloc(size ? size : 1));
        if (chunk->m_Data) {
            chunk->m_Capacity = chunk->m_Size = size;
            result &= source->Read(chunk->m_Data, size);
        } else {
            source->Seek(source->m_Position + size);
            result = 0;
        }

        if (id >= CHUNK_ID_COUNT) {
            // No writer of this program makes such a chunk.
            FreeChunk(chunk);
            result = 0;
        } else if (CChunk* first = FindChunk(id)) {
            FreeChunk(chunk);
            m_CurrentChunk = first;
            result = 0;
        } else {
            chunk->m_Next = m_FirstChunk;
            m_FirstChunk = chunk;
        }
    }
    return result;
}
