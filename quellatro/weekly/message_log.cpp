/*
 * Turns events about people into short texts and keeps them in one list per category for the
 * message panel and its strip of buttons. An Add method asks the filters first, Make then composes
 * the text and place, and Post files the message under WorldLock. Post owns what it is given:
 * AcceptMessage may refuse it as a near duplicate, replace a far one, or push out the oldest
 * message of a full category. A filed message marks its category as changed, lights its button if
 * the log is the player's gang's, and may sound an alert. The button states, mutes and filters are
 * shared by the filing, drawing and saving code.
 */
#include "weekly/message_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "host/clock.h"
#include "host/log.h"
#include "map/stream_io.h"
#include "people/gang_member.h"
#include "people/task.h"
#include "screens/message_window.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/sprite_set.h"
#include "ui/game_clock.h"
#include "ui/window_manager.h"

namespace {

// One counter for the whole process: never reset, so a serial names one message for good.
std::atomic<int32_t> s_NextSerial{0};

// The blink phase is shared by every strip drawn.
std::atomic<uint8_t> s_BlinkOn{0};
// Tick count after which the blink phase may flip again.
std::atomic<uint32_t> s_NextBlink{0};

// Holds the longest message whole: 255 characters of sender, 255 of location and 1099 of line,
// plus the labels, stay below 2048.
constexpr size_t kTextSize = 2048;
constexpr size_t kLocationSize = 256;
constexpr size_t kNameSize = 256;

const char* const kLines[CMessageLog::kKinds] = {"I'm under attack!",
                                                 "DEAD!",
                                                 "There's a fight going on!",
                                                 "I've been kidnapped!",
                                                 "The police are raiding my site!",
                                                 "The F.B.I. are raiding my site!",
                                                 "I've been arrested!",
                                                 "I've just seen %s moving round here!",
                                                 "%s order failed.",
                                                 "I'm waiting to do the %s order.",
                                                 "I'm about to start the %s order.",
                                                 "I've completed the %s order."};
// Runs parallel to kLines, so a new kind needs an entry in both tables.
const int kCategoryOfKind[CMessageLog::kKinds] = {0, 0, 0, 1, 1, 1, 1, 1, 2, 3, 3, 3};
const char* const kCategoryNames[CMessageLog::kCategories] = {"Combat Messages", "Quellatro and Police",
                                                              "Failed Orders", "Waiting/Priority"};

// The caller owns the copy and must free it with delete[], as ~CLogMessage does. The text must not
// be null.
char* HeapCopy(const char* text) {
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Passing null to a %s or to strcmp is undefined, so names and texts go through here first.
const char* Safe(const char* s) { return s ? s : ""; }

// The gang number of a person: a leader's own, a member's, 15 for anyone else.
int GangNumberOf(CEntity* e) {
    if (CGangLeader* l = AsGangLeader(e)) return l->m_GangNumber;
    if (CGangMember* m = AsGangMember(e)) return m->GetGang();
    return 15;
}

const char* NicknameOf(CEntity* e) {
    CGangMember* m = AsGangMember(e);
    return m ? Safe(m->GetNickname()) : "";
}

// Gives First "Nick" Last, cut to 255 characters. A person who is no gang member gets empty
// quotes, which is why Make uses ShortName for him.
void FullName(CEntity* e, char (&out)[kNameSize]) {
    std::snprintf(out, sizeof out, "%s \"%s\" %s", Safe(e->GetFirstName()), NicknameOf(e), Safe(e->GetSurname()));
}

void ShortName(CEntity* e, char (&out)[kNameSize]) {
    std::snprintf(out, sizeof out, "%s %s", Safe(e->GetFirstName()), Safe(e->GetSurname()));
}

// Line n (from 0) of a text, empty past the last.
std::string_view Line(const char* text, int n) {
    // The view returned points into the caller's text and is valid no longer than that text.
    std::string_view t(Safe(text));
    for (; n > 0; --n) {
        const size_t at = t.find('\n');
        if (at == std::string_view::npos) return {};
        t.remove_prefix(at + 1);
    }
    return t.substr(0, t.find('\n'));
}

// Tells whether two messages report the same thing, leaving aside where they happened;
// AcceptMessage adds the distance test. Kinds that are not listed never count as duplicates, so
// each of their messages is filed.
bool SameReport(const CLogMessage& older, const CLogMessage& newer) {
    if (older.m_Kind != newer.m_Kind) return false;
    switch (newer.m_Kind) {
        case 0: return std::strcmp(Safe(older.m_pszText), Safe(newer.m_pszText)) == 0;
        case 2: return true;
        case 7: return Line(older.m_pszText, 3) == Line(newer.m_pszText, 3);
        default: return false;
    }
}

// False without a city, which makes Reset leave such a log silent.
bool IsLocalLog(const CMessageLog* log) { return g_pCity && g_pCity->m_pCurrentLog == log; }

}  // namespace

CLogMessage::~CLogMessage() {
    delete[] m_pszCategory;
    delete[] m_pszText;
}

CMessageLog::CMessageLog() { m_nPanelX = static_cast<int32_t>(ScreenWidth) - 300; }

CMessageLog::~CMessageLog() {
    FreeAll();
    // The window is destroyed only if its slot still holds this log's panel, as the index may have
    // been reused. The listener is taken off first, so the closing window cannot call Notify on a
    // log that is going away.
    if (m_nPanelIndex >= 0 && m_pPanel && GetWindowAt(m_nPanelIndex) == m_pPanel) {
        m_pPanel->SetListener(nullptr);
        DestroyWindowAt(m_nPanelIndex);
    }
}

// An unknown kind gives -1, and Post then drops the message.
int CMessageLog::CategoryOf(int kind) { return kind >= 0 && kind < kKinds ? kCategoryOfKind[kind] : -1; }

const char* CMessageLog::CategoryName(int category) {
    return category >= 0 && category < kCategories ? kCategoryNames[category] : "";
}

uint8_t CMessageLog::GangCodeColour(int code) {
    static const uint8_t kColours[4] = {188, 8, 227, 209};
    // The mask keeps the index inside the table: code 5 is read as 1 and gives 8.
    return kColours[code & 3];
}

// The serial the next message will get, unless another thread makes one in between.
int32_t CMessageLog::PeekSerial() { return s_NextSerial.load(); }

// Makers ---------------------------------------------------------------------------------------

bool CMessageLog::Filtered(int kind, CEntity* person) const {
    // Raids have filters of their own, whatever gang the person belongs to.
    if (kind == 4) return m_Filters[kFilterPolice] != 0;
    if (kind == 5) return m_Filters[kFilterFbi] != 0;
    const int gang = GangNumberOf(person);
    // Gangs 0 to 3 are filtered by their gang code, not their number. GangNumberOf gives 15 for
    // outsiders, who are therefore never filtered here, and without a city no gang filter applies.
    return gang >= 0 && gang <= 3 && g_pCity && m_Filters[g_pCity->GetGangCode(gang) & 3] != 0;
}

// Composes a message and hands it to Post. The person must not be null; the Add methods check
// that.
void CMessageLog::Make(int kind, CEntity* person, const CMapPos& where, const char* line) {
    auto* m = new CLogMessage;
    // The serial is used up even if Post then refuses the message, so the numbers in a list can
    // have gaps.
    m->m_nSerial = s_NextSerial++;
    // Only a gang member has a nickname to give.
    char from[kNameSize];
    if (person->IsGangMember())
        FullName(person, from);
    else
        ShortName(person, from);
    // The description needs a tile on the map, so a copy is clamped: on a map 100 tiles wide, x of
    // 103 becomes 99. The message keeps the position as it was given.
    CMapPos place = where;
    std::string location;
    if (g_pCity) {
        place.m_X = static_cast<int16_t>(std::clamp<int>(place.m_X, 0, g_pCity->m_TilesWide - 1));
        place.m_Y = static_cast<int16_t>(std::clamp<int>(place.m_Y, 0, g_pCity->m_TilesHigh - 1));
        place.DescribeLocation(location);
    }
    if (location.size() >= kLocationSize) location.resize(kLocationSize - 1);
    char text[kTextSize];
    // The line is an argument and not the format, so a % inside a name is printed as it stands.
    std::snprintf(text, sizeof text, kind == 7 ? "%s: %s\n%s: %s\n%s: %s\n" : "%s: %s\n%s: %s\n%s: %s", "From", from,
                  "Location", location.c_str(), "Message", line);
    m->m_pszText = HeapCopy(text);
    m->m_Pos = where;
    m->m_Kind = static_cast<uint8_t>(kind);
    m->m_pszCategory = HeapCopy(CategoryName(CategoryOf(kind)));
    // Post may delete the message at once, so m must not be used after this call.
    Post(m);
}

// The Add methods share one shape: a null person adds nothing, and the filter is asked before
// Make, so a filtered event costs no serial.
void CMessageLog::AddUnderAttackMessage(CEntity* person) {
    if (person && !Filtered(0, person)) Make(0, person, person->m_Pos, kLines[0]);
}

void CMessageLog::AddDeadMessage(CEntity* person) {
    if (person && !Filtered(1, person)) Make(1, person, person->m_Pos, kLines[1]);
}

// Takes the place apart from the person, and the message points at that place.
void CMessageLog::AddFightMessage(CEntity* person, const CMapPos& where) {
    if (person && !Filtered(2, person)) Make(2, person, where, kLines[2]);
}

void CMessageLog::AddKidnappedMessage(CEntity* person) {
    if (person && !Filtered(3, person)) Make(3, person, person->m_Pos, kLines[3]);
}

void CMessageLog::AddPoliceRaidMessage(CEntity* person) {
    if (person && !Filtered(4, person)) Make(4, person, person->m_Pos, kLines[4]);
}

void CMessageLog::AddFbiRaidMessage(CEntity* person) {
    if (person && !Filtered(5, person)) Make(5, person, person->m_Pos, kLines[5]);
}

void CMessageLog::AddArrestedMessage(CEntity* person) {
    if (person && !Filtered(6, person)) Make(6, person, person->m_Pos, kLines[6]);
}

void CMessageLog::AddSightingMessage(CEntity* witness, CEntity* seen) {
    // The filter looks at the gang of the person seen, not the witness's. The position is also the
    // seen person's, while the sender line names the witness.
    if (!witness || !seen || Filtered(7, seen)) return;
    char name[kNameSize];
    FullName(seen, name);
    const int gang = GangNumberOf(seen);
    char seenPart[kNameSize + 8];
    if (gang >= 0 && gang <= 3) {
        // The name stands on a line of its own in the gang's colour (control byte 2, colour).
        const uint8_t colour = GangCodeColour(g_pCity ? g_pCity->GetGangCode(gang) : gang);
        // The colour goes in as a raw character. It must not be 0, which would end the string, nor
        // 10, which would add a line and shift the one SameReport compares. The last two bytes set
        // colour 1 for the rest of the sentence.
        std::snprintf(seenPart, sizeof seenPart, "\n\x02%c%s\n\x02\x01", static_cast<char>(colour), name);
    } else {
        std::snprintf(seenPart, sizeof seenPart, "%s", name);
    }
    char line[kNameSize + 64];
    std::snprintf(line, sizeof line, kLines[7], seenPart);
    Make(7, witness, seen->m_Pos, line);
}

// Serves kinds 8 to 11, whose lines take the order's name.
void CMessageLog::MakeForOrder(int kind, CEntity* person, int orderType) {
    if (!person || Filtered(kind, person)) return;
    // Order-type names are table fields of at most 1023 characters. The table's row 0 names the
    // empty order; an order of type 0 that reports is the player's Go to.
    char name[1024] = {};
    if (orderType == 0)
        std::snprintf(name, sizeof name, "%s", "Go to");
    else
        FormatOrderTypeName(name, orderType);
    // Fits a name of 1023 characters and the longest of the four lines, which adds 30.
    char line[1100];
    std::snprintf(line, sizeof line, kLines[kind], name);
    Make(kind, person, person->m_Pos, line);
}

void CMessageLog::AddOrderFailedMessage(CEntity* person, int orderType) { MakeForOrder(8, person, orderType); }
void CMessageLog::AddOrderWaitingMessage(CEntity* person, int orderType) { MakeForOrder(9, person, orderType); }
void CMessageLog::AddOrderStartingMessage(CEntity* person, int orderType) { MakeForOrder(10, person, orderType); }
void CMessageLog::AddOrderCompletedMessage(CEntity* person, int orderType) { MakeForOrder(11, person, orderType); }

// Filing ---------------------------------------------------------------------------------------

void CMessageLog::Post(CLogMessage* message) {
    if (!message) return;
    // Held for the whole filing, so that the duplicate check and the adding are one step for other
    // users of the lists who take this lock.
    host::CriticalSectionLock hold(WorldLock);
    const int category = CategoryOf(message->m_Kind);
    // The category is tested first because AcceptMessage uses it as an index. A refused message is
    // deleted here, as the caller has given it up.
    if (category < 0 || !AcceptMessage(message)) {
        delete message;
        return;
    }
    m_Categories[category].AddUnique(message);
    HOST_LOG("weekly", Debug, "log %d: message %d of kind %d in category %d", m_GangIndex, message->m_nSerial,
             message->m_Kind, category);
    city* c = g_pCity;
    // Only the log of the player's own gang lights its button, for kHighlightMs from now.
    if (c && c->m_pPlayerGang && m_GangIndex == c->m_pPlayerGang->m_GangNumber)
        m_Deadlines[category] = host::tickCount() + kHighlightMs;
    // Sound and the drop to normal speed need a log that is not silent, a category that is not
    // muted and the log currently shown. Muting does not stop the filing: the message is in the
    // list either way.
    if (!m_bSilent && !m_bMuted[category] && IsLocalLog(this)) {
        if (g_pSoundManager) g_pSoundManager->PlayIncomingMessage();
        if (g_pClock) g_pClock->DropToNormalSpeed();
    }
    m_bChanged[category] = 1;
}

// Makes way for a new message, or returns 0 to have it dropped. Post calls it with WorldLock held;
// the message is not yet in the list.
int CMessageLog::AcceptMessage(CLogMessage* message) {
    CList<CLogMessage>& list = m_Categories[CategoryOf(message->m_Kind)];
    for (CListNode<CLogMessage>* node = list.m_Head; node;) {
        // Taken before the removal below, which takes the current node out of the list.
        CListNode<CLogMessage>* next = node->m_Next;
        CLogMessage* older = node->m_Element;
        if (older && SameReport(*older, *message)) {
            // Far duplicates removed before a near one is met stay removed.
            if (older->m_Pos.Distance(message->m_Pos) < kDuplicateRange) return 0;
            // The newcomer takes over the serial of the far duplicate it replaces, so a screen
            // that remembers that serial finds the newer report. If 12 is replaced by 40, the new
            // message is filed as 12.
            message->m_nSerial = older->m_nSerial;
            list.Remove(older);
            delete older;
        }
        node = next;
    }
    // Checked after the duplicates are gone, so a replaced message makes room without costing the
    // oldest one. The head of the list is taken as the oldest.
    if (list.m_Count >= kMaxPerCategory) {
        CLogMessage* oldest = list.m_Head->m_Element;
        list.Remove(oldest);
        delete oldest;
    }
    return 1;
}

// Takes no lock itself; Reset holds WorldLock around it.
void CMessageLog::FreeAll() {
    for (CList<CLogMessage>& list : m_Categories) list.DeleteAll();
}

// Empties the log and clears what the screens remember of it. Mutes and filters stay as they are.
int CMessageLog::Reset() {
    // Depends on the city's current log, so that must be set before the reset.
    m_bSilent = IsLocalLog(this) ? 0 : 1;
    {
        host::CriticalSectionLock hold(WorldLock);
        int held = 0;
        for (const CList<CLogMessage>& list : m_Categories) held += list.m_Count;
        HOST_LOG("weekly", Debug, "log %d emptied of %d messages", m_GangIndex, held);
        FreeAll();
    }
    for (int i = 0; i < kCategories; ++i) {
        m_bChanged[i] = 0;
        m_LastShown[i] = 0;
    }
    m_bSoundOff = 0;
    return 0;
}

// Removes the message with this serial and marks its category as changed, so the panel can notice.
// An unknown serial or category does nothing.
void CMessageLog::RemoveMessage(int category, int32_t serial) {
    if (category < 0 || category >= kCategories) return;
    host::CriticalSectionLock hold(WorldLock);
    CList<CLogMessage>& list = m_Categories[category];
    for (CListNode<CLogMessage>* node = list.m_Head; node;) {
        CListNode<CLogMessage>* next = node->m_Next;
        CLogMessage* m = node->m_Element;
        if (m && m->m_nSerial == serial) {
            const int own = CategoryOf(m->m_Kind);
            m_Categories[own].Remove(m);
            delete m;
            m_bChanged[own] = 1;
        }
        node = next;
    }
}

// Gives the place of the newest message, taken from the tail of the list, in map sub-units: tile
// times MAP_SUB_UNITS plus the part within the tile. Either pointer may be null. With no message
// it returns 0 and leaves both untouched.
int CMessageLog::GetLatestPosition(int category, int32_t* x, int32_t* y) {
    if (category < 0 || category >= kCategories) return 0;
    host::CriticalSectionLock hold(WorldLock);
    const CList<CLogMessage>& list = m_Categories[category];
    if (!list.m_Tail || !list.m_Tail->m_Element) return 0;
    const CMapPos& p = list.m_Tail->m_Element->m_Pos;
    if (x) *x = p.m_X * MAP_SUB_UNITS + p.m_SubX;
    if (y) *y = p.m_Y * MAP_SUB_UNITS + p.m_SubY;
    return 1;
}

// Panel and buttons ----------------------------------------------------------------------------

void CMessageLog::ShowPanel(int category) {
    // One panel serves all categories: it is created on first use and after that only switched.
    if (m_nPanelIndex < 0) {
        // With the window table full there is no panel to show.
        const int index = CreateGameWindow(nullptr, 21, m_nPanelX, m_nPanelY, 240, 115, -1);
        if (index < 0) return;
        m_nPanelIndex = index;
        m_pPanel = SetWindowListener(index, this);
    }
    if (auto* panel = dynamic_cast<CMessageWindow*>(m_pPanel)) panel->ShowCategory(category, -1);
}

int32_t CMessageLog::Notify(int32_t event, void* object, int32_t) {
    // The object argument carries a window index here, not a real pointer. When the closed window
    // is this log's panel it is forgotten, so ShowPanel makes a new one and the destructor leaves
    // the slot alone.
    if (event == 1 && static_cast<int32_t>(reinterpret_cast<intptr_t>(object)) == m_nPanelIndex) {
        m_nPanelIndex = -1;
        m_pPanel = nullptr;
    }
    return 1;
}

void CMessageLog::SetLastShown(int category, int32_t serial) {
    if (category >= 0 && category < kCategories) m_LastShown[category] = serial;
}

void CMessageLog::SetPanelPosition(int32_t x, int32_t y) {
    m_nPanelX = x;
    m_nPanelY = y;
}

void CMessageLog::SetCategoryEnabled(int category, int on) {
    if (category < 0 || category >= kCategories) return;
    // State 2 draws the button as switched off. It is set together with the mute, and SetSaveWord
    // keeps the same pairing.
    m_ButtonStates[category] = on ? 0 : 2;
    m_bMuted[category] = on ? 0 : 1;
}

void CMessageLog::SetButtonPressStates(const uint8_t* states) {
    // The array passed in must hold at least five bytes.
    for (int i = 0; i < 5; ++i) m_PressStates[i] = states[i];
}

// Draws through a callback, so the choice of frames does not depend on the sprite sheet.
void CMessageLog::DrawButtonsWith(int32_t x, int32_t y, void (*draw)(void*, int, int, int), void* context) {
    draw(context, 5, x, y);
    const uint32_t now = host::tickCount();
    uint32_t next = s_NextBlink.load();
    // The signed difference survives the wrap of the tick count: now 5 and next 0xFFFFFFF0 give
    // 21. The exchange lets one caller flip the phase per period, even if several strips are drawn
    // at once.
    if (static_cast<int32_t>(now - next) > 0 && s_NextBlink.compare_exchange_strong(next, now + kBlinkMs))
        s_BlinkOn = s_BlinkOn ? 0 : 1;
    for (int i = 0; i < kCategories; ++i) {
        int frame = m_ButtonStates[i] == 2 ? 57 + i : -1;
        const uint8_t press = m_PressStates[i];
        // Comes after the switched-off frame and overrides it, so a muted category still blinks on
        // a new message. Press states 3 and 4 light the button steadily.
        if ((static_cast<int32_t>(m_Deadlines[i] - now) > 0 && s_BlinkOn) || press == 3 || press == 4)
            frame = 49 + i;
        if (frame >= 0) draw(context, frame, x + 24 * i, y);
    }
    // The sound button takes the fifth place of the strip, 4 times 24 pixels along.
    draw(context, m_bSoundOff ? 61 : 53, x + 96, y);
}

void CMessageLog::DrawButtons(int32_t x, int32_t y) {
    CSpriteSet* icons = GetIconSheet();
    if (!icons) return;
    // The lambda captures nothing, as it must to become a plain function pointer; the sheet
    // travels as the context.
    DrawButtonsWith(
        x, y,
        [](void* sheet, int frame, int fx, int fy) {
            static_cast<CSpriteSet*>(sheet)->Draw(fx, fy, frame, host::Rect{0, 0, ScreenWidth, ScreenHeight});
        },
        icons);
}

// Returns the old state, 1 when the sound had been off. m_bSilent changes along with it, because
// that is the flag Post looks at.
int CMessageLog::ToggleSound() {
    const uint8_t old = m_bSoundOff;
    m_bSoundOff = old ? 0 : 1;
    m_bSilent = old ? 0 : 1;
    return old;
}

// Saved word -----------------------------------------------------------------------------------

uint32_t CMessageLog::GetSaveWord() const {
    // Bit 0 is the mute of category 0, the bits after it are the filters, and each further
    // category has a byte of its own. Category 0 muted, filter 2 on and category 3 muted give
    // 0x01000009. The filters must fit into bits 1 to 7 or they would run into the byte of
    // category 1.
    uint32_t w = m_bMuted[0] ? 1u : 0u;
    for (int i = 0; i < kFilters; ++i)
        if (m_Filters[i]) w |= 1u << (1 + i);
    for (int c = 1; c < kCategories; ++c) w |= static_cast<uint32_t>(m_bMuted[c].load()) << (8 * c);
    return w;
}

void CMessageLog::SetSaveWord(uint32_t w) {
    m_bMuted[0] = w & 1u;
    for (int c = 1; c < kCategories; ++c) m_bMuted[c] = static_cast<uint8_t>(w >> (8 * c));
    // Button states are not saved but follow from the mutes, so they are set after them.
    for (int c = 0; c < kCategories; ++c) m_ButtonStates[c] = m_bMuted[c] ? 2 : 0;
    for (int i = 0; i < kFilters; ++i) m_Filters[i] = (w >> (1 + i)) & 1u;
}

// The settings word is all that is saved; the messages themselves are not.
int CMessageLog::Save(CBuffer& s) const { return mapio::PutU32(s, GetSaveWord()); }

int CMessageLog::Load(CBuffer& s) {
    uint32_t w = 0;
    // A failed read returns before the settings are touched.
    if (!mapio::GetU32(s, w)) return 0;
    SetSaveWord(w);
    return 1;
}
