// CBuffer: the program's one byte stream, a growable block with a read/write position that
// loads whole from a file and saves whole to one. Every data file is read through it, the
// saved-game families read and write their fields through Read and Write, and the network
// game hands payloads around in it. A small reader on top parses the tab-separated text
// tables. Results are 1 for success and 0 for failure; callers AND a series of them.
#pragma once

#include <cstddef>
#include <cstdint>

/// The fixed value that scrambles every whole 32-bit word of a .xtx text file.
inline constexpr uint32_t XTX_SCRAMBLE_VALUE = 0x6B3A91C5u;

/// Bytes a growing buffer adds at least.
inline constexpr uint32_t BUFFER_GROWTH_STEP = 131072;

class CBuffer {
public:
    CBuffer() = default;
    virtual ~CBuffer();
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    /// Replaces the contents by a copy of length bytes; position 0.
    virtual int SetData(const void* source, uint32_t length);
    /// Reads a whole file. A missing name.txt is read from name.xtx (and the reverse, and any
    /// other extension from .txt): the caller's writable name is rewritten in place.
    virtual int LoadFile(char* fileName);
    /// Writes the whole contents to a file, replacing it.
    virtual int SaveFile(const char* fileName);
    /// Copies n bytes out when n bytes remain; otherwise nothing and 0.
    virtual int Read(void* destination, uint32_t n);
    /// Copies n bytes in at the position, growing the block; 0 only when growth fails.
    virtual int Write(const void* source, uint32_t n);
    virtual void Seek(uint32_t offset);
    /// Position to the end; returns the size.
    virtual uint32_t SeekEnd();
    /// Moves the position on by n bytes without copying (growing the block when needed).
    virtual void Advance(uint32_t n);
    /// Hands out the block and the size; the buffer keeps ownership. Always 1.
    virtual int GetData(uint8_t** data, uint32_t* size);
    virtual uint32_t GetSize();
    /// Releases the block; everything 0.
    virtual void Free();

    /// Pointer to the data at the position.
    uint8_t* GetCursor() { return m_Data + m_Position; }
    /// The read/write position (of the current chunk in a chunk file).
    virtual uint32_t GetPosition() { return m_Position; }
    uint32_t GetCapacity() const { return m_Capacity; }

    // Text reader: blanks are TAB, LF, CR and space; "#" where a token may begin starts a
    // comment line.

    /// Skips blanks and comment lines; 0 when the data ended.
    int SkipBlanks();
    /// Skips up to and including the next line end; 0 when the data ended first.
    int SkipLine();
    /// Reads one field up to TAB, CR or LF (spaces belong to it) into destination, which
    /// holds destinationSize bytes; a longer field is consumed whole and cut to fit.
    int ReadField(char* destination, size_t destinationSize);
    template <size_t N>
    int ReadField(char (&destination)[N]) {
        return ReadField(destination, N);
    }
    /// Reads a signed decimal number (0 is stored on failure).
    int ReadInt(int32_t* value);
    int ReadShort(int16_t* value);
    int ReadByte(int8_t* value);
    /// Reads the rest of a line after blanks and comments; a line of length - 1 characters or
    /// more is refused with a message box.
    int ReadLine(char* destination, uint32_t length);

protected:
    // Grows the block so that it holds at least `needed` bytes (step rule of Write).
    int Grow(uint32_t needed, uint32_t n);
    // Gives the buffer an empty block of exactly `capacity` bytes.
    int Reserve(uint32_t capacity);
    uint8_t* m_Data = nullptr;
    uint32_t m_Position = 0;
    uint32_t m_Capacity = 0;
    uint32_t m_Size = 0;

    friend class CPackedFile;
    friend class CChunkFile;

private:
    int ReadByteAt(uint8_t* byte) { return Read(byte, 1); }
    void StepBack() { Seek(GetPosition() - 1); }
    // One whole-file read: -1 when the file does not open, 0 when it fails, 1 when read.
    int LoadWhole(const char* fileName, bool unscramble);
};

/// Reads a whole file into the stream by a name the caller keeps (LoadFile rewrites the name it
/// is given, so it gets a copy); position 0. 0 when there is no name or the file cannot be read.
int LoadFileNamed(CBuffer& stream, const char* fileName);

/// Undoes (and applies) the .xtx scrambling in place.
void UnscrambleText(uint8_t* data, uint32_t size);
