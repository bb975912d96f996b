// Damaged copies of a save file. The stream behind the head is scrambled with the save's rolling
// key: a field is changed in the plain bytes and the stream scrambled again, so that the check
// byte can be made right and the game's own range checks are what refuses the file.
#include "datakit/qv57/damaged_saves.h"

#include <cstring>

#include "league/spieldaten.h"
#include "league/spielstand.h"
#include "management/transfer_daten.h"
#include "platform/kit/button_states.h"

namespace datakit::qv57 {

namespace {

// The head takes bytes 0 to 197 and the scrambled stream starts here. Byte 197, the last of the
// head, is the starting key.
constexpr size_t kStream = 198;

// Writes the value low byte first. Bytes that would fall behind the end are dropped, so an edit
// never lengthens the stream.
void put32(std::vector<uint8_t>& p, size_t at, uint32_t v) {
    for (int i = 0; i < 4 && at + i < p.size(); ++i) p[at + i] = uint8_t(v >> 8 * i);
}
void put16(std::vector<uint8_t>& p, size_t at, uint16_t v) {
    for (int i = 0; i < 2 && at + i < p.size(); ++i) p[at + i] = uint8_t(v >> 8 * i);
}

// Turns the address of a game table into its position in the plain stream. The offset counts bytes
// inside that table, so 2 * 100 is entry 100 of a table of 16-bit values.
size_t at(const void* table, size_t offset = 0) {
    return size_t(Spielstand_Block_Stelle(table)) + offset;
}

// The plain stream: blocks, the record table when the file has it, the button block.
size_t buttons_at(const std::vector<uint8_t>& plain) {
    // The button block has no fixed place: the record table stands before it when one of the four
    // presence bytes is set. The answer is read from the stream being edited, not from the game's
    // memory.
    const size_t blocks = size_t(Spielstand_Blockgroesse());
    const size_t presence = at(&Verein_Rekorde_Vorhanden);
    bool records = false;
    for (int i = 0; i < 4 && presence + i < plain.size(); ++i) records |= plain[presence + i] != 0;
    return blocks + (records ? size_t(Rekorde_Groesse) : 0);
}

// One out-of-range value. The offset counts from the start of the plain stream, not of the file,
// and the value is cut to its width when written.
struct Field {
    const char* name;
    size_t offset;
    uint32_t value;
    int width;  // 1, 2 or 4 bytes
};

}  // namespace

// Unscrambles the stream, hands it to the edit without its check byte, then scrambles it again and
// appends a fresh check byte. The head is copied unchanged, so both passes start from the same
// key. The context pointer goes to the edit untouched, which lets a lambda without captures
// receive its data.
std::vector<uint8_t> editSave(const std::vector<uint8_t>& good, void (*edit)(std::vector<uint8_t>&, void*),
                              void* context) {
    // At 199 bytes there is a head and a check byte but no stream, so there is nothing to edit and
    // the input comes back as it was.
    if (good.size() <= kStream + 1) return good;
    std::vector<uint8_t> plain(good.begin() + kStream, good.end() - 1);
    uint8_t key = good[kStream - 1];
    for (uint8_t& b : plain) {
        // Undoes the steps in reverse order: subtract first, then xor. With key 0x13 the plain
        // byte 0x25 becomes 0x36 by xor and 0x49 by the addition; here 0x49 - 0x13 gives 0x36, and
        // xor gives 0x25 again.
        b = uint8_t(uint8_t(b - key) ^ key);
        // The key moves on by position and not by content, so a changed plain byte alters its own
        // scrambled byte and the check byte, and no others.
        key = uint8_t(key + Block_Schluessel_Schritt);
    }
    edit(plain, context);
    std::vector<uint8_t> out(good.begin(), good.begin() + kStream);
    key = good[kStream - 1];
    // The check byte is the starting key plus all plain bytes, modulo 256, so it has to be summed
    // after the edit.
    uint8_t sum = key;
    for (uint8_t b : plain) {
        sum = uint8_t(sum + b);
        out.push_back(uint8_t((b ^ key) + key));
        key = uint8_t(key + Block_Schluessel_Schritt);
    }
    out.push_back(sum);
    return out;
}

// Builds the list of damaged copies, each with the outcome expected from the loader. The input
// must hold at least 5000 bytes, because the prefixes below are taken without comparing their
// length to its size.
std::vector<DamagedSave> damagedSaves(const std::vector<uint8_t>& good) {
    using E = DamagedSave::Expect;
    std::vector<DamagedSave> out;
    const size_t n = good.size();
    // The lengths 197, 198 and 199 lie on either side of the stream's start, and n - 1 loses just
    // the check byte.
    for (size_t length : {size_t(0), size_t(1), size_t(171), size_t(172), size_t(181), size_t(191),
                          size_t(197), size_t(198), size_t(199), size_t(5000), n / 2, n - 2, n - 1})
        out.push_back({"cut to " + std::to_string(length),
                       std::vector<uint8_t>(good.begin(), good.begin() + long(length)), E::Refused});
    // Changed bytes the loader does not read, and changed bytes of the stream and its check.
    for (size_t pos : {size_t(0), size_t(40), size_t(181), size_t(183), size_t(196)}) {
        auto f = good;
        f[pos] ^= 0x5A;
        out.push_back({"byte " + std::to_string(pos) + " the loader skips", f, E::Loaded});
    }
    // Spreads 24 single-bit changes over the stream, the 7 * k varying where in a slice they land.
    // For a file of 5000 bytes the last one is 198 + 4600 + 161 = 4959, still before the check
    // byte. The check byte keeps its old value, so the sum no longer fits.
    for (size_t k = 0; k < 24; ++k) {
        const size_t pos = kStream + (n - kStream - 1) * k / 24 + 7 * k;
        auto f = good;
        f[pos] ^= uint8_t(1u << (k % 8));
        out.push_back({"bit " + std::to_string(k % 8) + " of byte " + std::to_string(pos), f, E::Refused});
    }
    // The same bytes with the check byte made right: the game takes them or finds the field.
    for (size_t k = 0; k < 24; ++k) {
        // Counts from the start of the plain stream, hence no kStream as in the loop above.
        size_t pos = (n - kStream - 1) * k / 24 + 7 * k;
        auto edit = [](std::vector<uint8_t>& plain, void* c) {
            const size_t p = *static_cast<size_t*>(c);
            if (p < plain.size()) plain[p] ^= 0xA5;
        };
        out.push_back({"plain byte " + std::to_string(pos) + " with its check byte",
                       editSave(good, edit, &pos), E::Either});
    }
    // Huge lengths: the button block's and the pools'.
    struct Length {
        const char* name;
        // Otherwise the number of pools to step over before the one whose size is changed.
        int pool;  // -1 the button block
        uint32_t value;
    };
    for (const Length& l :
         {Length{"button block length 0x7FFFFFFF", -1, 0x7FFFFFFF},
          Length{"button block length -1", -1, 0xFFFFFFFF}, Length{"button block length 0", -1, 0},
          Length{"team-name pool size 0xFFFF", 0, 0xFFFF}, Length{"player-name pool size 0xFFFE", 1, 0xFFFE},
          Length{"club-text pool size 0", 3, 0}}) {
        // The context is a pointer to non-const, so the constant list entry is copied first.
        Length copy = l;
        auto edit = [](std::vector<uint8_t>& plain, void* c) {
            const Length& len = *static_cast<Length*>(c);
            size_t p = buttons_at(plain);
            if (len.pool < 0) return put32(plain, p, len.value);
            // Behind the 4-byte length and the button states come the pools, each led by a 16-bit
            // size. A pool of 300 bytes moves the position by 302, and pool 3 is reached after
            // three such steps.
            p += 4 + size_t(Button_State_Size());
            for (int i = 0; i < len.pool && p + 1 < plain.size(); ++i)
                p += 2 + size_t(plain[p] | plain[p + 1] << 8);
            put16(plain, p, uint16_t(len.value));
        };
        out.push_back({l.name, editSave(good, edit, &copy), E::Refused});
    }
    // Fields outside their ranges, the check byte right.
    const Field fields[] = {
        {"no managers", at(&Anzahl_Manager), 0, 1},
        {"five managers", at(&Anzahl_Manager), 5, 1},
        {"200 managers", at(&Anzahl_Manager), 200, 1},
        {"current manager 200", at(&Aktueller_Manager), 200, 1},
        {"advertising 0x41414141", at(Manager_Daten, MV::Werbung_1), 0x41414141, 4},
        {"second advertising 0x41414141", at(Manager_Daten, MV::Werbung_2), 0x41414141, 4},
        {"balance -2^31", at(Manager_Daten, MD::Kontostand), 0x80000000, 4},
        {"contract worth 2^31 - 1", at(Manager_Daten, MD::Vertraege), 0x7FFFFFFF, 4},
        {"wage 0x7FFFFFFF", at(Aufstellung, AE::Wert), 0x7FFFFFFF, 4},
        {"club 500", at(Manager_Daten, MD::Verein), 500, 2},
        {"slot holds player 3000", at(Kader_Slots, 2 * 100), 3000, 2},
        {"season day 400", at(&Saison_Tag), 400, 2},
        {"league match day 200", at(Liga_Spieltag), 200, 1},
        {"turn order 7", at(Zugfolge), 7, 2},
        {"turn position 9", at(&Zug_Position), 9, 1},
        {"national phase without its count", at(&Gesicherte_Managerzahl), 0, 1},
        {"pool of 50 matches", at(&Toto_Anzahl), 50, 1},
        {"cup of 200 teams", at(Wettbewerbe, 26), 200, 1},
        {"next stage 99", at(Wettbewerbe, 22), 99, 1},
        {"team name outside its pool", at(Team_Name, 2 * 12), 0xFFF0, 2},
        {"marked player of manager 9", at(Umwerbung), 9, 4},
        {"formation point off the board", at(Aufstellung_Vorlage, 4 * 14), 0xBCFFFFFF, 4},
    };
    for (const Field& f : fields) {
        Field copy = f;
        auto edit = [](std::vector<uint8_t>& plain, void* c) {
            const Field& fd = *static_cast<Field*>(c);
            // This row needs two changes: the phase is set to 1 here and the count is zeroed below
            // by the row's own value. The row is recognised by its text, so renaming it in the
            // table would lose the first change.
            if (std::string(fd.name) == "national phase without its count" &&
                Spielstand_Block_Stelle(&Nationalteam_Phase) >= 0)
                plain[size_t(Spielstand_Block_Stelle(&Nationalteam_Phase))] = 1;
            if (fd.width == 1 && fd.offset < plain.size()) plain[fd.offset] = uint8_t(fd.value);
            if (fd.width == 2) put16(plain, fd.offset, uint16_t(fd.value));
            if (fd.width == 4) put32(plain, fd.offset, fd.value);
        };
        out.push_back({f.name, editSave(good, edit, &copy), E::Refused});
    }
    return out;
}

}  // namespace datakit::qv57
