// The street lines' names: for each line a distinct entry drawn from the name files, so that
// every new city's streets are called differently; the lines either side of a tram line share
// one name.
#include <cstring>

#include "city/city.h"
#include "foundation/buffer.h"
#include "movement/tram.h"
#include "shell/session_trace.h"

namespace {

// An owned copy (new[]), which the city's reset frees with delete[].
char* OwnedCopy(const char* text) {
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

void SetName(char*& slot, const char* text) {
    char* copy = OwnedCopy(text);
    delete[] slot;
    slot = copy;
}

}  // namespace

int city::ReadStreetNames(const char* fileName, int horizontal, int entries) {
    char** names = horizontal ? m_HorzStreetNames : m_VertStreetNames;
    const int capacity = horizontal ? 33 : 41;
    int n = (horizontal ? m_BlocksHigh : m_BlocksWide) + 1;
    if (n > capacity) n = capacity;
    if (n > entries) n = entries;  // more lines than entries would never draw distinct ones
    struct Pick {
        int entry;
        int line;
    };
    Pick picks[41];
    for (int i = 0; i < n; ++i) {
        int e;
        bool taken;
        do {
            e = GameRandom() % entries;
            taken = false;
            for (int j = 0; j < i; ++j) taken |= picks[j].entry == e;
        } while (taken);
        picks[i] = {e, i};
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (picks[j].entry < picks[i].entry) std::swap(picks[i], picks[j]);

    CBuffer file;
    LoadFileNamed(file, fileName);
    int ok = 1;
    int read = -1;
    // An entry is at most 31 characters; a longer one is cut.
    char field[32] = {};
    for (int i = 0; i < n; ++i) {
        while (read < picks[i].entry) {
            field[0] = 0;
            const int got = file.ReadField(field);
            ok &= got;
            ++read;
            if (!got) break;
        }
        // Every line ends up with a string, empty where its entry was not there to read.
        SetName(names[picks[i].line], read == picks[i].entry ? field : "");
        if (read < picks[i].entry) read = picks[i].entry;
    }
    for (int i = 0; i < capacity; ++i)
        if (!names[i]) names[i] = OwnedCopy("");
    file.Free();
    return ok;
}

int city::LoadStreetNames(const char* verticalFile, const char* horizontalFile) {
    SessionTrace("city::LoadStreetNames");
    int ok = ReadStreetNames(verticalFile, 0, 509);
    for (const CTramLine& line : m_TramLinesX)
        if (line.m_Coord >= 0 && line.m_Coord + 1 < 41) SetName(m_VertStreetNames[line.m_Coord + 1], m_VertStreetNames[line.m_Coord]);
    ok &= ReadStreetNames(horizontalFile, 1, 448);
    for (const CTramLine& line : m_TramLinesY)
        if (line.m_Coord >= 0 && line.m_Coord + 1 < 33) SetName(m_HorzStreetNames[line.m_Coord + 1], m_HorzStreetNames[line.m_Coord]);
    return ok;
}
