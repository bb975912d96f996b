/*
 * Builds the session's messages as byte vectors, reads the slot table back, and checks received
 * lengths against a table indexed by message number. Each builder starts from a zeroed message
 * that has only its number set, then writes its payload at fixed offsets counted from the start of
 * the message, so the payload begins at byte 8. Check word and sequence stay zero until
 * CNetSession::SendMessage fills them in. The readers test no lengths themselves, so LengthOk has
 * to pass before a received message is read. A change of layout must be made in the builder, the
 * reader and the table together.
 */
#include "net/net_messages.h"

#include <algorithm>
#include <cstring>

#include "frontend/game_setup.h"

namespace netmsg {

namespace {

using R = Route;

// Indexed by number - 1.
constexpr Entry kCatalogue[kMessageCount] = {
    {12, false, R::ClientToHost},   // 1 claim colour
    {8, false, R::Never},           // 2 (none)
    {16, false, R::HostToAll},      // 3 host announcement
    {8, false, R::Any},             // 4 refresh players
    {12, false, R::Any},            // 5 ring count
    {8, false, R::Any},             // 6 acknowledgement
    {116, false, R::HostToAll},     // 7 slot table
    {92, false, R::ClientToHost},   // 8 player set-up
    {348, false, R::HostToAll},     // 9 game start
    {20, false, R::HostToAll},      // 10 turn tick
    {12, false, R::ClientToHost},   // 11 turn acknowledgement
    {12, false, R::ClientToHost},   // 12 ready
    {8, false, R::ClientToHost},    // 13 pause request
    {12, false, R::HostToAll},      // 14 player paused
    {8, false, R::ClientToHost},    // 15 resume request
    {12, false, R::HostToAll},      // 16 player resumed
    {12, false, R::Any},            // 17 player minimised
    {12, false, R::Any},            // 18 player restored
    {8, true, R::ClientToHost},     // 19 client command
    {12, true, R::HostToAll},       // 20 command batch
    {8, true, R::ClientToHost},     // 21 interface command
    {8, true, R::HostToAll},        // 22 interface command for all
    {12, false, R::HostToAll},      // 23 player left
    {16, false, R::ClientToHost},   // 24 pending-command count
    {16, false, R::HostToAll},      // 25 catch-up verdict
    {16, false, R::ClientToHost},   // 26 resumed player
    {8, false, R::HostToAll},       // 27 saved games differ
    {9, true, R::Any},              // 28 chat
    {8, false, R::ClientToHost},    // 29 loaded
    {48, false, R::HostToAll},      // 30 multiplayer options
};

// The zero fill matters: builders leave padding bytes and the end of a chat text unwritten and
// rely on it.
std::vector<uint8_t> Blank(uint16_t number, uint32_t payload) {
    std::vector<uint8_t> m(kHeader + payload, 0);
    Put16(m.data() + 2, number);
    return m;
}

}  // namespace

// Number 1 is element 0. The gap at number 2 still yields an entry, with the route Never, so a
// non-null result does not mean that the message may be sent.
const Entry* Find(int number) { return number >= 1 && number <= kMessageCount ? &kCatalogue[number - 1] : nullptr; }

bool LengthOk(int number, const uint8_t* message, uint32_t length) {
    const Entry* e = Find(number);
    // The table's length is a minimum: a ring count of 11 bytes fails, one of 12 or more passes.
    // For variable messages only the fixed part is tested here.
    if (!e || !message || length < e->length) return false;
    // The minimum of 9 was tested above, so at least one byte is searched. "Hi" makes 11 bytes,
    // with its zero at byte 10.
    if (number == kChat) return std::memchr(message + kHeader, 0, length - kHeader) != nullptr;
    return true;
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    // The top byte is made unsigned before the shift, because a value of 128 or more would
    // otherwise be shifted into the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Only the low 16 bits are stored. Put32 depends on that for its lower half: 0x12345678 is written
// as 78 56 34 12.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

std::vector<uint8_t> HeaderOnly(uint16_t number) { return Blank(number, 0); }

std::vector<uint8_t> Word(uint16_t number, uint32_t value) {
    auto m = Blank(number, 4);
    Put32(m.data() + 8, value);
    return m;
}

std::vector<uint8_t> HostAnnouncement(uint32_t hostId, uint32_t catchUpTarget) {
    auto m = Blank(kHostAnnouncement, 8);
    Put32(m.data() + 8, hostId);
    Put32(m.data() + 12, catchUpTarget);
    return m;
}

// Columns, not rows: all four ids come first, then the four colours, and so on. For slot 2 the id
// lies at 16, the colour at 26 and the awaiting field at 40. The last word ends at 116, the length
// in the table.
std::vector<uint8_t> SlotTableMessage(const SlotTable& t) {
    auto m = Blank(kSlotTable, 108);
    uint8_t* p = m.data();
    for (int i = 0; i < 4; ++i) {
        Put32(p + 8 + 4 * i, t.id[i]);
        p[24 + i] = t.colour[i];
        p[28 + i] = t.gang[i];
        Put32(p + 32 + 4 * i, t.awaiting[i]);
        Put32(p + 48 + 4 * i, t.reserved[i]);
        Put32(p + 64 + 4 * i, t.ready[i]);
        Put32(p + 80 + 4 * i, t.loaded[i]);
        Put32(p + 96 + 4 * i, t.identity[i]);
    }
    // The checksum is sent as the caller set it; nothing is computed here.
    Put32(p + 112, t.checksum);
    return m;
}

// Reads 116 bytes at the offsets SlotTableMessage writes. The checksum is handed on without being
// compared.
SlotTable ReadSlotTable(const uint8_t* p) {
    SlotTable t;
    for (int i = 0; i < 4; ++i) {
        t.id[i] = Get32(p + 8 + 4 * i);
        t.colour[i] = p[24 + i];
        t.gang[i] = p[28 + i];
        t.awaiting[i] = Get32(p + 32 + 4 * i);
        t.reserved[i] = Get32(p + 48 + 4 * i);
        t.ready[i] = Get32(p + 64 + 4 * i);
        t.loaded[i] = Get32(p + 80 + 4 * i);
        t.identity[i] = Get32(p + 96 + 4 * i);
    }
    t.checksum = Get32(p + 112);
    return t;
}

std::vector<uint8_t> PlayerSetupMessage(const PlayerSetup& setup, uint8_t colour) {
    auto m = Blank(kPlayerSetup, kPlayerSetupSize);
    WritePlayerSetup(m.data() + 8, setup);
    // Byte 40 lies inside the set-up record, 32 bytes after its start at 8. It is written last so
    // that the colour passed in replaces whatever the record put there.
    m[40] = colour;
    return m;
}

std::vector<uint8_t> GameStart(uint32_t seed, const PlayerSetup setups[4]) {
    auto m = Blank(kGameStart, 4 + 4 * kPlayerSetupSize);
    Put32(m.data() + 8, seed);
    // The seed takes bytes 8 to 11. The table's 92 bytes for one set-up message leave 84 for the
    // record, so the four start at 12, 96, 180 and 264 and end at 348.
    for (int i = 0; i < 4; ++i) WritePlayerSetup(m.data() + 12 + i * kPlayerSetupSize, setups[i]);
    return m;
}

std::vector<uint8_t> TurnTick(uint32_t hostClock, uint32_t sampleCount, uint32_t sampleValue) {
    auto m = Blank(kTurnTick, 12);
    Put32(m.data() + 8, hostClock);
    Put32(m.data() + 12, sampleCount);
    Put32(m.data() + 16, sampleValue);
    return m;
}

std::vector<uint8_t> Record(uint16_t number, const uint8_t* record, uint32_t size) {
    auto m = Blank(number, size);
    // An empty record may come with a null pointer, which memcpy must not be given even for size
    // 0.
    if (size) std::memcpy(m.data() + 8, record, size);
    return m;
}

std::vector<uint8_t> CommandBatch(uint32_t count, const uint8_t* records, uint32_t size) {
    auto m = Blank(kCommandBatch, 4 + size);
    Put32(m.data() + 8, count);
    if (size) std::memcpy(m.data() + 12, records, size);
    return m;
}

std::vector<uint8_t> PendingCount(int32_t count, uint32_t batches) {
    auto m = Blank(kPendingCommandCount, 8);
    // A negative count travels as its 32-bit pattern, -1 as 0xFFFFFFFF, so the receiver has to
    // convert it back to signed.
    Put32(m.data() + 8, static_cast<uint32_t>(count));
    Put32(m.data() + 12, batches);
    return m;
}

std::vector<uint8_t> CatchUpVerdict(uint32_t execute, uint32_t discard) {
    auto m = Blank(kCatchUpVerdict, 8);
    Put32(m.data() + 8, execute);
    Put32(m.data() + 12, discard);
    return m;
}

std::vector<uint8_t> ResumedPlayer(uint32_t identity, uint8_t gang) {
    auto m = Blank(kResumedPlayer, 8);
    Put32(m.data() + 8, identity);
    m[12] = gang;
    return m;
}

std::vector<uint8_t> Chat(std::string_view text) {
    // The extra byte is the closing zero LengthOk looks for; an empty text gives 9 bytes, exactly
    // the minimum.
    auto m = Blank(kChat, static_cast<uint32_t>(text.size()) + 1);
    std::copy(text.begin(), text.end(), m.begin() + 8);
    return m;
}

std::vector<uint8_t> MultiplayerOptions(const GameOptions& options) {
    auto m = Blank(kMultiplayerOptions, kGameOptionsSize);
    WriteGameOptions(m.data() + 8, options);
    return m;
}

}  // namespace netmsg
