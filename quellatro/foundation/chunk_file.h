// CChunkFile: the container of saved games, the world file and network transfers. A packed
// file holding numbered chunks; the stream operations read and write the current chunk, so
// every class serialises through the same Read and Write after selecting its chunk.
#pragma once

#include <cstdint>

#include "foundation/packed_file.h"

/// Chunk ids that have a size hint (0 .. 59).
inline constexpr int CHUNK_ID_COUNT = 60;

/// Largest size each chunk id had when a chunk file was last exported; only grows.
extern uint32_t ChunkMaxSizes[CHUNK_ID_COUNT];

/// One chunk, owned by its chunk file.
struct CChunk {
    uint8_t m_Id = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_Position = 0;
    uint32_t m_Capacity = 0;
    uint32_t m_Size = 0;
    uint32_t m_Tag = 0;  ///< carried through files unchanged
    CChunk* m_Next = nullptr;
};

class CChunkFile : public CPackedFile {
public:
    CChunkFile() = default;
    ~CChunkFile() override;

    /// Creates an empty chunk at the front of the list (1); an existing id becomes current (0).
    int AddChunk(uint8_t id);
    /// Makes the chunk with this id current; 0 and no change when there is none.
    int SelectChunk(uint8_t id);

    int Read(void* destination, uint32_t n) override;
    int Write(const void* source, uint32_t n) override;
    void Seek(uint32_t offset) override;
    uint32_t SeekEnd() override;
    uint32_t GetSize() override;
    uint32_t GetPosition() override { return m_CurrentChunk ? m_CurrentChunk->m_Position : 0; }
    void Free() override;
    int Load(char* fileName, int raw) override;
    /// Always packed.
    int Save(const char* fileName, int raw) override;
    int ExportTo(CBuffer* destination) override;
    /// Reads the chunk list; duplicate ids keep the first, unknown ids and chunks larger than
    /// the data are refused (result 0, reading goes on where it still can).
    int ImportFrom(CBuffer* source) override;

    CChunk* GetCurrentChunk() const { return m_CurrentChunk; }
    CChunk* GetFirstChunk() const { return m_FirstChunk; }

protected:
    CChunk* m_CurrentChunk = nullptr;
    CChunk* m_FirstChunk = nullptr;

private:
    void FreeChunks();
    CChunk* FindChunk(uint8_t id) const;
};
