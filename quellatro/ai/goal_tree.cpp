// The goal tree of a gang: its start and clearing, one planning turn with the AI log's turn
// header, the log buffers, and the saved form of the whole tree.
#include "ai/goal_tree.h"

#include <cstdio>
#include <cstring>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "city/city.h"
#include "city/linked_object.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "host/files.h"
#include "law/officials.h"
#include "map/stream_io.h"
#include "shell/session.h"

using namespace mapio;

namespace {

// Runs a gang's planning turn around its root goal. While logging, RunTurn empties the gang's
// buffer, writes a status header, lets the root execute, during which Trace adds lines, and then
// appends the whole buffer to the gang's file. Start, Clear and Load delete the old root before
// they settle the type flags, because dying goals clear flags in the tree. The saved form has two
// parts: Load builds the goals, and LoadRefs then walks that root to join the links, so Load has
// to come first.
constexpr size_t kLogBufferSize = 204800;

/// One NUL-terminated text per gang number; the turn's log until it goes to the file.
char g_GoalLogs[4][kLogBufferSize];

void LogFileName(char (&name)[32], int gang) {
    std::snprintf(name, sizeof name, "AILog%d.txt", gang & 3);
}

/// Appends to the gang's buffer; text that would pass its end is cut off there.
void AppendLog(int gang, const char* text) {
    char* b = g_GoalLogs[gang & 3];
    const size_t used = std::strlen(b);
    // The last byte is kept for the NUL, so a buffer holds at most 204799 characters; once it is
    // full, further text is dropped silently.
    if (used + 1 >= kLogBufferSize) return;
    std::strncat(b, text, kLogBufferSize - 1 - used);
}

void AppendGrid(int gang, const CBitGrid& grid) {
    char line[48];
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 40; ++x) line[x] = grid.TestBit(x, y) ? '1' : '0';
        // Three bytes copy CR, LF and the NUL, which makes each row a finished string of 42
        // characters within the 48 bytes.
        std::memcpy(line + 40, "\r\n", 3);
        AppendLog(gang, line);
    }
    AppendLog(gang, "\r\n");
}

int CaseCount(const COfficial* o) {
    return o ? o->m_CrimeEvents.m_Count : 0;
}

}  // namespace

const char* GoalLogBuffer(int gang) {
    return g_GoalLogs[gang & 3];
}

void AiLog(int gang, const char* text) {
    if (!DiagnosticSwitch || !text) return;
    char name[32];
    LogFileName(name, gang);
    // Bypasses the gang's buffer, so text sent here while a turn runs lands in the file ahead of
    // that turn's header.
    if (auto f = host::openFile(name, host::OpenMode::AppendRead)) f->write(text, std::strlen(text));
}

CGoalTree::~CGoalTree() {
    delete m_pRoot;
}

void CGoalTree::Start(int type, CGangLeader* gang, int32_t value) {
    m_pGang = gang;
    if (DiagnosticSwitch && gang) {
        char name[32];
        LogFileName(name, gang->m_GangNumber);
        host::openFile(name, host::OpenMode::CreateWrite);  // an empty log for the new game
    }
    delete m_pRoot;
    m_pRoot = nullptr;
    std::memset(m_TypeFlags, 0, sizeof m_TypeFlags);
    m_pRoot = new CGoal(type, gang, this, value);
    // The range test guards the array index; a root of a type outside 0..60 is still created, but
    // without a flag.
    if (type >= 0 && type < kGoalTypeCount) m_TypeFlags[type] = 1;
    if (type == 1) m_pRoot->SetDataInt(0, 1000000);
}

void CGoalTree::Clear() {
    delete m_pRoot;
    m_pRoot = nullptr;
    std::memset(m_TypeFlags, 0, sizeof m_TypeFlags);
    // Start leaves this counter running, so numbering begins again at 0 only after a Clear or with
    // a loaded value.
    m_PlanCounter = 0;
}

void CGoalTree::Trace(const char* text) {
    if (!DiagnosticSwitch || !m_pGang || !text) return;
    const int g = m_pGang->m_GangNumber & 3;
    AppendLog(g, text);
    AppendLog(g, "\r\n");
}

uint8_t CGoalTree::RunTurn(CList<CGoalOrder>& list) {
    m_bLawyerSearchDone = 0;
    m_bAccountantSearchDone = 0;
    // Decided once, so the header and the closing write agree even if the switch changes while the
    // root executes.
    const bool logging = DiagnosticSwitch && m_pGang;
    const int own = m_pGang ? m_pGang->m_GangNumber & 3 : 0;
    if (logging) {
        CGangLeader& me = *m_pGang;
        char text[512];
        g_GoalLogs[own][0] = 0;
        std::snprintf(text, sizeof text, "\r\n**********GANG %d TURN %d **************\r\n", own,
                      g_pCity ? g_pCity->m_WeekNumber : 0);
        AppendLog(own, text);
        for (int g = 0; g < 4; ++g) {
            CGangLeader* other = g_pCity ? g_pCity->GetGangLeader(g) : nullptr;
            char status[32];
            FormatDiplomacyStatus(status, me.m_abStance[g]);
            std::snprintf(
                text, sizeof text,
                "Money = %d, Territory = %d, Gang size = %d, Power = %d, Our Hostility = %d, %s\r\n",
                other ? other->m_Cash : 0, other ? other->m_Territory.CountSet() : 0,
                other ? other->GetManpower() : 0, me.m_Power[g], me.GetHostility(g), status);
            AppendLog(own, text);
        }
        std::snprintf(text, sizeof text, "\r\nWages = %d, Income = %d\r\n%d Police Cases\r\n%d FBI Cases\r\n",
                      me.GetWageBill(), me.m_anIncome[kLegalIncome] + me.m_anIncome[kIllegalIncome],
                      CaseCount(g_pCity ? g_pCity->m_pPoliceChief : nullptr),
                      CaseCount(g_pCity ? g_pCity->m_pFbiHead : nullptr));
        AppendLog(own, text);
        AppendGrid(own, me.m_Territory);
        for (const CRivalIntel& r : me.m_RivalIntel) AppendGrid(own, r.m_KnownTerritory);
    }
    const uint8_t result = m_pRoot ? m_pRoot->Execute(list) : 0;
    if (logging) {
        char name[32];
        LogFileName(name, own);
        if (auto f = host::openFile(name, host::OpenMode::AppendRead))
            f->write(g_GoalLogs[own], std::strlen(g_GoalLogs[own]));
    }
    return result;
}

// ---- the saved form ----

int CGoalTree::Save(CBuffer& s) const {
    int ok = PutI32(s, m_pRoot ? 1 : 0);
    if (m_pRoot) ok &= m_pRoot->Save(s);
    // Elements of a braced list are evaluated left to right, so the flags are written before the
    // counter, the order in which Load reads them.
    return AllInOrder({ok, s.Write(m_TypeFlags, kGoalTypeCount), PutI32(s, m_PlanCounter)});
}

int CGoalTree::Load(CBuffer& s) {
    int32_t present = 0;
    if (!GetI32(s, present) || (present != 0 && present != 1)) return 0;
    uint8_t flags[kGoalTypeCount];
    // The goals being loaded are given this tree and can touch its flags, so a copy is kept for
    // the failure path.
    std::memcpy(flags, m_TypeFlags, sizeof flags);
    CGoal* root = nullptr;
    int ok = 1;
    if (present) {
        root = new CGoal;
        ok = root->Load(s, this, 0);
    }
    uint8_t loadedFlags[kGoalTypeCount];
    int32_t counter = 0;
    ok = ok && s.Read(loadedFlags, kGoalTypeCount) && GetI32(s, counter);
    if (!ok) {
        delete root;  // its goals clear flags of this tree: put them back
        std::memcpy(m_TypeFlags, flags, sizeof flags);
        return 0;
    }
    // The old root must go before the loaded flags are copied in, or its goals would clear some of
    // them on deletion.
    delete m_pRoot;
    m_pRoot = root;
    std::memcpy(m_TypeFlags, loadedFlags, sizeof loadedFlags);
    m_PlanCounter = counter;
    return 1;
}

int CGoalTree::SaveRefs(CBuffer& s) const {
    int ok = m_pGang ? AllInOrder({PutI32(s, 1), PutI32(s, m_pGang->m_Id)}) : PutI32(s, 0);
    if (m_pRoot) ok &= m_pRoot->SaveRefs(s);
    return ok;
}

int CGoalTree::LoadRefs(CBuffer& s, const CGangLeader* owner) {
    int32_t present = 0, id = 0;
    if (!GetI32(s, present) || (present != 0 && present != 1)) return 0;
    if (present) {
        // The tree's gang is its owner: another gang or anything but a gang is damage.
        CGangLeader* gang = nullptr;
        // An id that resolves to no gang is accepted and leaves m_pGang null; a gang that is not
        // the owner makes the load fail.
        if (!GetI32(s, id) || !FindLinked(id, gang, &AsGangLeader) || (gang && gang != owner)) return 0;
        m_pGang = gang;
    }
    return m_pRoot ? m_pRoot->LoadRefs(s) : 1;
}

void CGoalTree::Revalidate() {
    // A leader at status 3 is looked up again by his id, so the tree follows whichever gang leader
    // now stands under it, or ends with null.
    if (m_pGang && m_pGang->GetStatus() == 3)
        m_pGang = AsGangLeader(g_pCity ? g_pCity->FindObjectById(m_pGang->m_Id) : nullptr);
    if (m_pRoot) m_pRoot->Revalidate();
}
