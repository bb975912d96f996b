// Packed files: byte runs, a Huffman code with its tree at the head of the file, and the
// memory run-length scheme of network payloads. Packed files and payloads come from disk
// and from peers, so every reader here bounds what it builds and what it writes.
#include "foundation/packed_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "foundation/in_order.h"

HuffmanCode HuffmanCodeTable[256];

namespace {

// The code table is shared by every packing: one at a time.
std::mutex g_HuffmanLock;

constexpr uint8_t kTagLeft = 0x4C;   // "L"
constexpr uint8_t kTagRight = 0x52;  // "R"
constexpr int kMaxRun = 126;
constexpr int kMaxLiteral = 125;

int SetBytes(CBuffer* destination, const std::vector<uint8_t>& bytes) {
    const int result = destination->SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    destination->Seek(0);
    return result;
}

// A growing output block that the destination buffer takes over whole, so that decoded
// bytes are not copied once more at the end.
class OutBlock {
public:
    OutBlock() = default;
    ~OutBlock() { std::free(m_Data); }
    OutBlock(const OutBlock&) = delete;
    OutBlock& operator=(const OutBlock&) = delete;

    /// Room for n more bytes; false when memory runs out.
    bool Ensure(size_t n) {
        if (m_Size + n <= m_Capacity) return true;
        size_t capacity = m_Capacity ? m_Capacity * 2 : 65536;
        while (capacity < m_Size + n) capacity *= 2;
        auto* grown = static_cast<uint8_t*>(std::realloc(m_Data, capacity));
        if (!grown) return false;
        m_Data = grown;
        m_Capacity = capacity;
        return true;
    }
    uint8_t* End() { return m_Data + m_Size; }
    void Added(size_t n) { m_Size += n; }
    size_t Size() const { return m_Size; }

    /// Gives up the block (never null) to its new owner; this block is empty afterwards.
    uint8_t* Release() {
        if (!m_Data && !Ensure(1)) return nullptr;
        uint8_t* block = m_Data;
        m_Data = nullptr;
        m_Size = m_Capacity = 0;
        return block;
    }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

}  // namespace

void CPackedFile::TakeBlock(CBuffer* destination, uint8_t* block, uint32_t size) {
    destination->CBuffer::Free();
    destination->m_Data = block;
    destination->m_Size = destination->m_Capacity = size;
    destination->m_Position = 0;
}

// ---- code tree -------------------------------------------------------------------------

CHuffmanTree::~CHuffmanTree() {
    delete m_Left;
    delete m_Right;
}

int CHuffmanTree::Write(CBuffer* stream) {
    const uint8_t children = uint8_t((m_Left ? 1 : 0) + (m_Right ? 1 : 0));
    int result = stream->Write(&children, 1);
    if (m_Left) {
        result &= stream->Write(&kTagLeft, 1);
        result &= m_Left->Write(stream);
    }
    if (m_Right) {
        result &= stream->Write(&kTagRight, 1);
        result &= m_Right->Write(stream);
    }
    result &= stream->Write(&m_Symbol, 1);
    return result;
}

int CHuffmanTree::Read(CBuffer* stream) { return ReadNode(stream, 0); }

int CHuffmanTree::ReadNode(CBuffer* stream, int depth) {
    // Trees come from files: bounded depth, no more than two children, each side once.
    if (depth > HUFFMAN_TREE_MAX_DEPTH) return 0;
    uint8_t children = 0;
    if (!stream->Read(&children, 1) || children > 2) return 0;
    for (uint8_t i = 0; i < children; ++i) {
        uint8_t tag = 0;
        if (!stream->Read(&tag, 1)) return 0;
        CHuffmanTree** side = tag == kTagLeft ? &m_Left : tag == kTagRight ? &m_Right : nullptr;
        if (!side || *side) return 0;
        *side = new (std::nothrow) CHuffmanTree;
        if (!*side) return 0;
        (*side)->m_CodeTable = m_CodeTable;
        if (!(*side)->ReadNode(stream, depth + 1)) return 0;
    }
    return stream->Read(&m_Symbol, 1);
}

void CHuffmanTree::AssignCodes() { AssignFrom(0, 0); }

void CHuffmanTree::AssignFrom(uint32_t code, uint32_t depth) {
    const uint32_t next = depth + 1;
    const uint8_t length = static_cast<uint8_t>(next > 255 ? 255 : next);
    if (m_Left) {
        const uint32_t c = code << 1;
        if (!m_Left->m_Left) {
            m_CodeTable[m_Left->m_Symbol] = {c, length};
        } else {
            m_Left->AssignFrom(c, next);
        }
    }
    if (m_Right) {
        const uint32_t c = (code << 1) | 1;
        if (!m_Right->m_Right) {
            m_CodeTable[m_Right->m_Symbol] = {c, length};
        } else {
            m_Right->AssignFrom(c, next);
        }
    }
}

// ---- packed file -----------------------------------------------------------------------

CPackedFile::~CPackedFile() { SetTree(nullptr); }

void CPackedFile::SetTree(CHuffmanTree* tree) {
    if (m_Tree != tree) delete m_Tree;
    m_Tree = tree;
}

int CPackedFile::Load(char* fileName, int raw) { return LoadPacked(fileName, raw); }

int CPackedFile::LoadPacked(char* fileName, int raw) {
    CBuffer a;
    if (!a.LoadFile(fileName)) return 0;
    if (raw) return ImportFrom(&a);

    // A damaged file stops at the first failed step so that nothing half-decoded is taken.
    a.Seek(0);
    CHuffmanTree* tree = new (std::nothrow) CHuffmanTree;
    if (!tree) return 0;
    if (!tree->Read(&a)) {
        delete tree;
        return 0;
    }
    SetTree(tree);
    CBuffer b;
    if (!DecodeBits(&a, &b)) return 0;
    if (!UnpackRuns(&b, &a)) return 0;
    return ImportFrom(&a);
}

int CPackedFile::Save(const char* fileName, int raw) {
    CBuffer a;
    int result = ExportTo(&a);
    if (raw) return AllInOrder({result, a.SaveFile(fileName)});

    CBuffer b;
    result &= PackRuns(&a, &b);
    result &= a.Reserve(b.m_Size);
    {
        std::lock_guard<std::mutex> lock(g_HuffmanLock);
        result &= BuildTree(&b);
        if (m_Tree) {
            m_Tree->AssignCodes();
            result &= m_Tree->Write(&a);
        } else {
            result = 0;
        }
        result &= EncodeBits(&b, &a);
    }
    // Nothing is written when packing failed.
    if (!result) return 0;
    return a.SaveFile(fileName);
}

int CPackedFile::ExportTo(CBuffer* destination) { return destination->Write(m_Data, m_Size); }

int CPackedFile::ImportFrom(CBuffer* source) {
    source->Seek(0);
    const uint32_t size = source->GetSize();
    // The old bytes stay until the new ones are in hand.
    uint8_t* block = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!block) return 0;
    if (!source->Read(block, size)) {
        std::free(block);
        return 0;
    }
    std::free(m_Data);
    m_Data = block;
    m_Position = 0;
    m_Capacity = m_Size = size;
    return 1;
}

int CPackedFile::PackRuns(CBuffer* source, CBuffer* destination) {
    const uint8_t* in = source->m_Data;
    const int64_t n = source->m_Size;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(n + n / kMaxLiteral + 2));
    auto literal = [&](int64_t start, int64_t count) {
        out.push_back(static_cast<uint8_t>(count));
        out.insert(out.end(), in + start, in + start + count);
    };

    int64_t i = 0;
    while (i < n) {
        if (n - i == 1) {
            literal(i, 1);
            break;
        }
        if (in[i] == in[i + 1]) {
            const uint8_t b = in[i];
            int64_t j = i + 2;
            while (j < n && in[j] == b && j - i < kMaxRun) ++j;
            out.push_back(static_cast<uint8_t>(-(j - i)));
            out.push_back(b);
            i = j;
            continue;
        }
        // A literal record: grows while neighbours differ; two equal bytes leave it for a run.
        const int64_t start = i;
        int64_t j = i + 1;
        for (;;) {
            if (j >= n) {
                literal(start, j - start);
                i = j;
                break;
            }
            if (in[j] == in[j - 1]) {
                literal(start, j - 1 - start);
                i = j - 1;
                break;
            }
            if (j - start == kMaxRun) {
                literal(start, kMaxLiteral);
                i = start + kMaxLiteral;
                break;
            }
            ++j;
        }
    }
    return SetBytes(destination, out);
}

int CPackedFile::UnpackRuns(CBuffer* source, CBuffer* destination) {
    const uint8_t* in = source->m_Data;
    const uint32_t n = source->m_Size;
    OutBlock out;
    uint32_t i = 0;
    uint8_t last = 0;
    while (i < n) {
        const int8_t c = static_cast<int8_t>(in[i++]);
        if (c < 0) {
            if (i < n) last = in[i++];
            const size_t count = size_t(-int(c));
            if (!out.Ensure(count)) return 0;
            std::memset(out.End(), last, count);
            out.Added(count);
        } else if (c > 0) {
            // Bytes cut off by the end repeat the last one.
            const uint32_t present = std::min<uint32_t>(uint32_t(c), n - i);
            if (!out.Ensure(size_t(c))) return 0;
            std::memcpy(out.End(), in + i, present);
            i += present;
            if (present) last = in[i - 1];
            std::memset(out.End() + present, last, size_t(c) - present);
            out.Added(size_t(c));
        }
        // A damaged file must not expand without end.
        if (out.Size() > PACKED_FILE_MAX_SIZE) return 0;
    }
    const uint32_t size = static_cast<uint32_t>(out.Size());
    uint8_t* block = out.Release();
    if (!block) return 0;
    TakeBlock(destination, block, size);
    return 1;
}

int CPackedFile::BuildTree(CBuffer* source) {
    CHuffmanTree* slots[257] = {};
    auto fail = [&] {
        for (CHuffmanTree* slot : slots) delete slot;
        return 0;
    };
    uint32_t counts[256] = {};
    const uint8_t* in = source->m_Data;
    for (uint32_t i = 0; i < source->m_Size; ++i) ++counts[in[i]];
    int occupied = 0;
    for (int v = 0; v < 256; ++v) occupied += counts[v] != 0;
    // Data with fewer than two byte values gets unused leaves of count 0, so that every code
    // has at least one bit and the file decodes back.
    for (int v = 0; v < 256; ++v) {
        const bool padding = !counts[v] && occupied < 2;
        if (!counts[v] && !padding) continue;
        slots[v] = new (std::nothrow) CHuffmanTree;
        if (!slots[v]) return fail();
        slots[v]->m_Symbol = static_cast<uint8_t>(v);
        slots[v]->m_Count = counts[v];
        occupied += padding;
    }

    int result = 1;
    for (;;) {
        int first = -1, second = -1;
        for (int s = 0; s < 257; ++s) {
            if (!slots[s]) continue;
            if (first < 0 || slots[s]->m_Count < slots[first]->m_Count) {
                second = first;
                first = s;
            } else if (second < 0 || slots[s]->m_Count < slots[second]->m_Count) {
                second = s;
            }
        }
        if (first < 0) {
            result = 0;
            break;
        }
        if (second < 0) {
            SetTree(slots[first]);
            break;
        }
        int empty = 0;
        while (slots[empty]) ++empty;
        CHuffmanTree* node = new (std::nothrow) CHuffmanTree;
        if (!node) return fail();
        node->m_Left = slots[first];
        node->m_Right = slots[second];
        node->m_Count = slots[first]->m_Count + slots[second]->m_Count;
        slots[first] = slots[second] = nullptr;
        slots[empty] = node;
    }
    return result;
}

int CPackedFile::EncodeBits(CBuffer* source, CBuffer* destination) {
    const uint8_t* in = source->m_Data;
    const uint32_t n = source->m_Size;
    // The exact output size first (a code of no bits or of 32 and more cannot be written), so
    // that the codes go straight into a block of their own, 64 bits at a time.
    uint64_t totalBits = 0;
    {
        uint32_t counts[256] = {};
        for (uint32_t i = 0; i < n; ++i) ++counts[in[i]];
        for (int v = 0; v < 256; ++v) {
            if (!counts[v]) continue;
            const uint8_t length = HuffmanCodeTable[v].length;
            if (length == 0 || length >= 32) return 0;
            totalBits += uint64_t(counts[v]) * length;
        }
    }
    const uint64_t bytes = (totalBits + 7) / 8;
    if (bytes > 0xFFFFFFFFull) return 0;
    std::vector<uint8_t> out(size_t(bytes) + 8);
    uint8_t* at = out.data();
    // The next bits, first one most significant in the low `filled` bits.
    uint64_t acc = 0;
    int filled = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const HuffmanCode& code = HuffmanCodeTable[in[i]];
        acc = (acc << code.length) | (code.code & ((1u << code.length) - 1));
        filled += code.length;
        if (filled >= 32) {
            filled -= 32;
            const uint32_t word = uint32_t(acc >> filled);
            at[0] = uint8_t(word >> 24);
            at[1] = uint8_t(word >> 16);
            at[2] = uint8_t(word >> 8);
            at[3] = uint8_t(word);
            at += 4;
        }
    }
    // The last bits, filled with zero to a whole byte.
    while (filled > 0) {
        const int shift = filled - 8;
        *at++ = uint8_t(shift >= 0 ? acc >> shift : acc << -shift);
        filled = shift;
    }
    return destination->Write(out.data(), static_cast<uint32_t>(at - out.data()));
}

namespace {

// The walk from a node along one bit: the child on that side, and whether the child ends a
// code there (its own child on the side just taken is missing).
struct BitStep {
    const CHuffmanTree* node;
    bool leaf;
};

inline BitStep Step(const CHuffmanTree* node, bool one) {
    const CHuffmanTree* child = one ? node->m_Right : node->m_Left;
    if (!child) return {nullptr, false};
    return {child, !(one ? child->m_Right : child->m_Left)};
}

// Codes are looked up kLookupBits at a time from the root: the table says which symbol the
// next bits begin with and how many bits it takes, that they lead to a missing child, or (for
// a code longer than the table) at which node the walk goes on bit by bit. The fill bits at
// the end are fewer than a lookup and are walked bit by bit, as is any code they cut off.
class LookupDecoder {
public:
    static constexpr int kLookupBits = 11;

    explicit LookupDecoder(const CHuffmanTree* root) : m_Root(root) { Build(root, 0, 0); }

    int Decode(const uint8_t* in, uint32_t n, OutBlock& out) {
        if (!out.Ensure(size_t(n) * 2 + 8)) return 0;
        uint64_t bits = 0;  // the next bits, first one in bit 63
        int count = 0;
        uint32_t i = 0;
        auto refill = [&] {
            while (count <= 56 && i < n) {
                bits |= uint64_t(in[i++]) << (56 - count);
                count += 8;
            }
        };
        auto emit = [&](uint8_t symbol) {
            if (!out.Ensure(1)) return false;
            *out.End() = symbol;
            out.Added(1);
            return out.Size() <= PACKED_FILE_MAX_SIZE;
        };
        auto take = [&](int k) {
            bits <<= k;
            count -= k;
        };
        for (;;) {
            refill();
            if (count < kLookupBits) break;
            const Entry e = m_Table[bits >> (64 - kLookupBits)];
            if (e.kind == kFail) return 0;
            take(e.length);
            if (e.kind == kSymbol) {
                if (!emit(static_cast<uint8_t>(e.value))) return 0;
                continue;
            }
            // A code longer than the table: on from its node, one bit at a time.
            const CHuffmanTree* node = m_Long[e.value];
            for (;;) {
                refill();
                if (count == 0) return 1;  // the data ends inside the code
                const BitStep st = Step(node, bits >> 63);
                take(1);
                if (!st.node) return 0;
                node = st.node;
                if (st.leaf) {
                    if (!emit(node->m_Symbol)) return 0;
                    break;
                }
            }
        }
        // The last few bits, from the root.
        const CHuffmanTree* node = m_Root;
        while (count > 0) {
            const BitStep st = Step(node, bits >> 63);
            take(1);
            if (!st.node) return 0;
            node = st.node;
            if (st.leaf) {
                if (!emit(node->m_Symbol)) return 0;
                node = m_Root;
            }
        }
        return 1;
    }

private:
    enum : uint8_t { kSymbol, kFail, kLong };
    struct Entry {
        uint16_t value;  // the symbol, or the index of the node a long code goes on from
        uint8_t length;  // bits the entry takes
        uint8_t kind;
    };

    // Fills the entries of every prefix that starts with the depth bits of `prefix`, which lead
    // from the root to `node`.
    void Build(const CHuffmanTree* node, int depth, uint32_t prefix) {
        for (int bit = 0; bit <= 1; ++bit) {
            const uint32_t p = (prefix << 1) | uint32_t(bit);
            const int d = depth + 1;
            const uint32_t first = p << (kLookupBits - d), span = 1u << (kLookupBits - d);
            const BitStep st = Step(node, bit);
            Entry e{};
            e.length = uint8_t(d);
            if (!st.node) {
                e.kind = kFail;
            } else if (st.leaf) {
                e.kind = kSymbol;
                e.value = st.node->m_Symbol;
            } else if (d == kLookupBits) {
                e.kind = kLong;
                e.value = uint16_t(m_Long.size());
                m_Long.push_back(st.node);
            } else {
                Build(st.node, d, p);
                continue;
            }
            for (uint32_t k = 0; k < span; ++k) m_Table[first + k] = e;
        }
    }

    const CHuffmanTree* m_Root;
    Entry m_Table[1u << kLookupBits];
    std::vector<const CHuffmanTree*> m_Long;
};

}  // namespace

int CPackedFile::DecodeBits(CBuffer* source, CBuffer* destination) {
    destination->Free();
    if (!m_Tree) return 0;
    OutBlock out;
    const uint8_t* in = source->m_Data + source->m_Position;
    const uint32_t n = source->m_Position < source->m_Size ? source->m_Size - source->m_Position : 0;
    if (!LookupDecoder(m_Tree).Decode(in, n, out)) return 0;
    const uint32_t size = static_cast<uint32_t>(out.Size());
    uint8_t* block = out.Release();
    if (!block) return 0;
    TakeBlock(destination, block, size);
    return 1;
}

// ---- memory run-length packing -----------------------------------------------------------

uint32_t RunLengthPackBound(uint32_t n) { return n / 128 + n + 5; }

uint32_t RunLengthUnpackedSize(const uint8_t* packed, uint32_t packedSize) {
    if (packedSize < 4) return 0;
    return uint32_t(packed[0]) | uint32_t(packed[1]) << 8 | uint32_t(packed[2]) << 16 |
           uint32_t(packed[3]) << 24;
}

void RunLengthPack(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t* packedSize) {
    uint8_t* out = destination;
    for (int b = 0; b < 4; ++b) *out++ = static_cast<uint8_t>(n >> (8 * b));

    uint8_t* control = nullptr;  // control byte of the open literal block
    int literalLength = 0;
    auto closeLiteral = [&] {
        if (control) *control = static_cast<uint8_t>(literalLength - 1);
        control = nullptr;
        literalLength = 0;
    };
    auto addLiteral = [&](uint8_t byte) {
        if (!control) control = out++;
        *out++ = byte;
        if (++literalLength == 128) closeLiteral();
    };

    uint32_t i = 0;
    while (i < n) {
        const uint8_t b = source[i];
        const bool run = uint64_t(i) + 4 < n && source[i + 1] == b && source[i + 2] == b &&
                         source[i + 3] == b;
        if (!run) {
            addLiteral(b);
            ++i;
            continue;
        }
        closeLiteral();
        int count = 0;
        while (i < n && source[i] == b) {
            ++i;
            if (++count == 128) {
                *out++ = static_cast<uint8_t>(-128);
                *out++ = b;
                count = 0;
            }
        }
        if (count) {
            *out++ = static_cast<uint8_t>(-count);
            *out++ = b;
        }
        if (i >= n) break;
        // The byte that ended the run always goes into a literal block.
        addLiteral(source[i++]);
    }
    closeLiteral();
    *packedSize = static_cast<uint32_t>(out - destination);
}

int RunLengthUnpack(const uint8_t* packed, uint32_t packedSize, uint8_t* destination,
                    uint32_t destinationSize) {
    const uint32_t total = RunLengthUnpackedSize(packed, packedSize);
    if (packedSize < 4 || total > destinationSize) return 0;
    uint32_t in = 4;
    uint32_t produced = 0;
    while (produced < total) {
        if (in >= packedSize) return 0;
        const int8_t c = static_cast<int8_t>(packed[in++]);
        if (c < 0) {
            const uint32_t count = uint32_t(-int(c));
            if (in >= packedSize || count > total - produced) return 0;
            std::memset(destination + produced, packed[in++], count);
            produced += count;
        } else {
            const uint32_t count = uint32_t(c) + 1;
            if (count > packedSize - in || count > total - produced) return 0;
            std::memcpy(destination + produced, packed + in, count);
            in += count;
            produced += count;
        }
    }
    return 1;
}
