// The session's description in saved network games (chunk 17), the check that every player
// resumes the same game, and resuming a saved game's session as its host or as a client.
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/chunk_file.h"
#include "foundation/random.h"
#include "frontend/front_end.h"
#include "host/dialog.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "shell/app_main.h"

namespace {

constexpr uint8_t kSessionChunk = 17;
// A session name is typed with at most 20 characters, a lobby's player name has at most 14.
constexpr size_t kMaxSessionName = 20;
constexpr size_t kMaxPlayerName = 14;

void NetworkError(const char* text) {
    host::messageBox(g_hMainWindow, text, "Network error", host::MessageBoxButtons::Ok);
}

/// What a saved game says of its session.
struct SessionChunk {
    // 1 when the machine that saved was the host; ResumeSession then creates the session instead
    // of joining it.
    uint32_t host = 0;
    // A random value in the high half and the number of players in the low half, as
    // WriteSessionChunk composes it.
    uint32_t identity = 0;
    uint32_t connectionIndex = 0;
    std::vector<uint8_t> connection;
    // Empty when no address was known; ResumeSession then falls back to the connection.
    std::vector<uint8_t> hostAddress;
    std::string sessionName;
    uint8_t gang = 0;
    uint8_t colour = 0;
    std::string playerName;
};

// Writes the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutBytes(std::vector<uint8_t>& out, const uint8_t* data, size_t n) { out.insert(out.end(), data, data + n); }

// Reads chunk 17 field by field. The file comes from outside: every length must fit in what is
// left of the chunk, and the gang and the colour must be real ones; else nothing is read.
std::optional<SessionChunk> ReadSessionChunk(CChunkFile& file) {
    if (!file.SelectChunk(kSessionChunk)) return std::nullopt;
    file.Seek(0);
    const uint32_t size = file.GetSize();
    auto left = [&] { return size - file.GetPosition(); };
    auto word = [&](uint32_t& v) {
        uint8_t b[4];
        if (!file.Read(b, 4)) return false;
        v = netmsg::Get32(b);
        return true;
    };
    // The length is compared with what is left before the buffer grows, so a false length cannot
    // cause a huge allocation. A length of 0 succeeds without a read.
    auto bytes = [&](uint32_t n, std::vector<uint8_t>& out) {
        if (n > left()) return false;
        out.assign(n, 0);
        return n == 0 || file.Read(out.data(), n) != 0;
    };
    // All the stored bytes are read before the text is cut, so that the next field starts at the
    // right place. A name stored with 25 characters keeps its first 20 as a session name, or fewer
    // if a zero byte comes earlier.
    auto text = [&](size_t longest, std::string& out) {
        uint8_t n = 0;
        std::vector<uint8_t> b;
        if (!file.Read(&n, 1) || !bytes(n, b)) return false;
        out.assign(b.begin(), b.end());
        out = out.substr(0, std::min(longest, out.find('\0')));
        return true;
    };
    SessionChunk c;
    uint32_t n = 0, m = 0;
    // The order of this chain is the layout of the chunk and must match the order in which
    // WriteSessionChunk writes. The first field that fails ends the reading.
    if (!word(c.host) || !word(c.identity) || !word(c.connectionIndex) || !word(n) || !bytes(n, c.connection) ||
        !word(m) || !bytes(m, c.hostAddress) || !text(kMaxSessionName, c.sessionName) || !file.Read(&c.gang, 1) ||
        !file.Read(&c.colour, 1) || !text(kMaxPlayerName, c.playerName))
        return std::nullopt;
    // A chunk written without an own slot has gang and colour 0 and is turned down here.
    if (c.gang < 1 || c.gang > 4 || c.colour < 1 || c.colour > 4) return std::nullopt;
    return c;
}

}  // namespace

// Builds the whole description in memory and writes it in one go. It returns 0 without a session,
// without a file or when the write fails.
int CNetSession::WriteSessionChunk(CChunkFile* file) {
    if (!m_bNetworkGame || !file) return 0;
    const int slot = FindSlot(GetOwnPlayerId());
    // The own player always holds a slot while the session is open; without one, gang and
    // colour are written as 0 and the name empty.
    const PlayerSlot none;
    const PlayerSlot& own = slot >= 0 ? m_Slots[slot] : none;
    const std::string& name = GetSessionName();
    std::vector<uint8_t> out;
    Put32(out, m_bHost ? 1 : 0);
    // With a random value of 5 and 3 players this gives 5 * 65536 + 3 = 327683. SameSavedGame
    // compares the whole number between players and reads the player count from its low half.
    Put32(out, static_cast<uint32_t>(GameRandomPeek()) * 65536u + static_cast<uint32_t>(CountPlayers()));
    Put32(out, static_cast<uint32_t>(m_ConnectionIndex));
    Put32(out, static_cast<uint32_t>(m_OwnedConnection.size()));
    PutBytes(out, m_OwnedConnection.data(), m_OwnedConnection.size());
    Put32(out, static_cast<uint32_t>(m_HostAddress.size()));
    PutBytes(out, m_HostAddress.data(), m_HostAddress.size());
    // The length is stored in one byte, so a longer name is cut to 255 to keep length and data in
    // agreement.
    const size_t l = std::min<size_t>(name.size(), 255);
    out.push_back(static_cast<uint8_t>(l));
    PutBytes(out, reinterpret_cast<const uint8_t*>(name.data()), l);
    out.push_back(own.m_Gang);
    out.push_back(own.m_Colour);
    const size_t k = std::min<size_t>(own.m_Name.size(), 255);
    out.push_back(static_cast<uint8_t>(k));
    PutBytes(out, reinterpret_cast<const uint8_t*>(own.m_Name.data()), k);
    file->AddChunk(kSessionChunk);
    // The new chunk is selected so that the write below goes into it.
    file->SelectChunk(kSessionChunk);
    return file->Write(out.data(), static_cast<uint32_t>(out.size())) ? 1 : 0;
}

int CNetSession::SaveSessionFile(const char* fileName) {
    if (!m_bNetworkGame) return 0;
    CChunkFile file;
    if (!WriteSessionChunk(&file)) return 0;
    return file.Save(fileName, 0);
}

// Id 0 is turned away because FindSlot would match it to an empty slot. An id without a slot
// changes nothing.
void CNetSession::SetPlayerIdentity(uint32_t playerId, uint32_t identity) {
    const int slot = playerId ? FindSlot(playerId) : -1;
    if (slot >= 0) m_Slots[slot].m_Identity = identity;
}

// Checks that every occupied slot has the host's identity and that as many players are here as the
// identity names. Two players who agree on a game saved by three still get 0. Without a host slot
// the answer is 0.
int CNetSession::SameSavedGame() const {
    const int host = m_HostId ? FindSlot(m_HostId) : -1;
    if (host < 0) return 0;
    const uint32_t identity = m_Slots[host].m_Identity;
    for (const PlayerSlot& s : m_Slots)
        if (s.m_Id && s.m_Identity != identity) return 0;
    return (identity & 0xFFFF) == static_cast<uint32_t>(CountPlayers()) ? 1 : 0;
}

// The order matters: the message needs an open session, and LeaveSession closes it. The wait ends
// after 500 ms even if somebody has not answered.
void CNetSession::RejectSavedGame() {
    SendToAll(netmsg::kSavedGamesDiffer, nullptr, netmsg::kHeader);
    // Leaving at once would close the session before the others have the word.
    WaitForAcknowledgements(500);
    if (m_hWaitingDialog) CloseWaitingDialog();
    LeaveSession();
    SetStatus(8);
}

// Reads the save, leaves any open session, restores the names and the connection, then creates the
// session (host) or finds and joins it by name (client). Each failure shows its own message and
// returns 0.
int CNetSession::ResumeSession(const char* fileName) {
    // Load is handed a zero-terminated copy it may write to; a null file name gives an empty one
    // and is never loaded.
    std::vector<char> name(fileName, fileName + (fileName ? std::strlen(fileName) : 0));
    name.push_back(0);
    CChunkFile file;
    const bool opened = fileName && file.Load(name.data(), 0);
    // A save whose description is missing or cut short resumes nothing and changes nothing.
    std::optional<SessionChunk> chunk;
    if (opened) {
        chunk = ReadSessionChunk(file);
        if (!chunk) {
            NetworkError("Can't find saved game file.");
            return 0;
        }
    }
    // A file that could not be opened also comes this far: the names are cleared and the session
    // is left before the message below appears.
    m_SessionName.clear();
    m_LobbyPlayerName.clear();
    if (m_bNetworkGame) {
        LeaveSession();
        EnumerateSessions();
        RefreshPlayers();
        RefreshMultiplayerPage();
    }
    if (!chunk) {
        NetworkError("Can't find saved game file.");
        return 0;
    }
    m_OwnedConnection = chunk->connection;
    m_SessionName = chunk->sessionName;
    m_LobbyPlayerName = chunk->playerName;
    if (g_pFrontEnd) {
        PlayerSetup& own = g_pFrontEnd->Leader();
        std::strncpy(own.m_FirstName, m_LobbyPlayerName.c_str(), sizeof own.m_FirstName - 1);
        // strncpy writes no terminator when the name fills the field, so the last byte is set
        // here.
        own.m_FirstName[sizeof own.m_FirstName - 1] = 0;
    }

    const std::vector<uint8_t>& target = chunk->hostAddress.empty() ? chunk->connection : chunk->hostAddress;
    // Starting from this value sends a missing session layer object down the same path as one
    // already in use: a new object is made and initialised.
    host::NetResult r = host::NetResult::AlreadyInitialised;
    if (m_pDirectPlay) r = m_pDirectPlay->initializeConnection(target.data(), target.size());
    if (r == host::NetResult::AlreadyInitialised) {
        m_pDirectPlay = m_CreateDirectPlay();
        if (!m_pDirectPlay) {
            NetworkError("Unable to create co existance.");
            return 0;
        }
        r = m_pDirectPlay->initializeConnection(target.data(), target.size());
    }
    if (r != host::NetResult::Ok) {
        NetworkError("Unable to create co-existence.");
        return 0;
    }

    if (chunk->host) {
        // Set after LeaveSession, which clears it, and before CreateSession, so that whatever runs
        // during the creation already sees a resumed game.
        m_bResumedGame = 1;
        if (!CreateSession()) {
            m_bResumedGame = 0;
            NetworkError("Unable to create new session.");
            return 0;
        }
        // The saved colour is 1 to 4 and the claim takes an index 0 to 3, so colour 3 claims index
        // 2. ResetForHost claims index 0 for a new host, so this claim has to come later.
        ClaimColour(chunk->colour - 1);
        const int own = FindSlot(m_HostId);
        if (own >= 0) m_Slots[own].m_Gang = chunk->gang;
        SetPlayerIdentity(m_HostId, chunk->identity);
        return 1;
    }
    // Points into m_OwnedConnection, which must not be changed while this connection is in use.
    m_pConnection = m_OwnedConnection.data();
    m_ConnectionLength = static_cast<uint32_t>(m_OwnedConnection.size());
    EnumerateSessions();
    if (m_SessionList.Count() == 0) {
        NetworkError("Unable to find any sessions.");
        return 0;
    }
    const int found = FindSessionNamed(m_SessionName);
    if (found < 0) {
        NetworkError("Unable to find session.");
        return 0;
    }
    SelectSession(found);
    m_bResumedGame = 1;
    if (!JoinSession()) {
        m_bResumedGame = 0;
        NetworkError("Unable to join session.");
        return 0;
    }
    // Only kept here: Poll sends the identity and the gang to the host and claims the colour once
    // the slot table has arrived.
    m_ResumedColour = chunk->colour;
    m_ResumedGang = chunk->gang;
    m_ResumedIdentity = chunk->identity;
    return 1;
}
