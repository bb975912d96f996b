// The city view window: following, the caption, the activity line, the skill panel, the
// commands and the isometric picture. The top-down picture is in city_view_topdown.cpp.
#include "mapview/city_view_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "city/city.h"
#include "gang/hood.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "movement/vehicle.h"
#include "net/net_session.h"
#include "people/action.h"
#include "people/person.h"
#include "people/task.h"
#include "screens/orders_window.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "ui/mouse_pointer.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"

namespace {

// Row order of the panel. Row 0 is read from the member's intelligence and not from the skill
// array, which is why the index table below starts with -1. Persons with a single row show only
// this first name.
const char* const kSkillNames[11] = {"Intelligence", "Organization", "Business", "Firearms",
                                     "Fists",        "Knives",       "Arson",    "Explosives",
                                     "Intimidation", "Driving",      "Stealth"};
// The skill byte behind rows 1..10.
const int kSkillOfRow[11] = {-1, 9, 3, 7, 1, 8, 0, 5, 6, 2, 4};
// Indexed by a skill value 0..15 and never falling. The lowest entry is 1, so even a value of 0
// shows half a glyph; 7 gives 5 and 12 gives 8.
const int32_t kRatings[16] = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};

constexpr char kFullGlyph = static_cast<char>(142);
constexpr char kHalfGlyph = static_cast<char>(141);

// Entities and vehicles keep their ids in separate classes, so both are tried. Null or another
// type gives -1, which ResolvePerson takes as nobody followed.
int32_t IdOf(const CMapObject* o) {
    if (const auto* e = dynamic_cast<const CEntity*>(o)) return e->m_Id;
    if (const auto* v = dynamic_cast<const CVehicle*>(o)) return v->m_Id;
    return -1;
}

bool NetworkGame() { return g_pNetSession && g_pNetSession->IsNetworkGame(); }

CText* TooltipFont() {
    CTooltips* tips = GetTooltips();
    return tips ? tips->m_pFont : nullptr;
}

// A gang member of the local player's gang.
CGangMember* PlayerMember(CMapObject* o) {
    CGangMember* m = AsGangMember(o);
    return m && m->GetGang() == PlayerGangNumber() ? m : nullptr;
}

// The person whose orders the command icons act on.
CGangster* CommanderOf(CMapObject* o) {
    // A null object counts as kind 0 and falls to the default, so callers may pass the result of
    // ResolvePerson unchecked.
    switch (o ? o->m_Kind : 0) {
        case 28:
        case 31:
            // A lieutenant leads his own team here: his crew is his team.
            return dynamic_cast<CGangster*>(o);
        case 29:
            // For this kind the orders go to the leader of his crew, who may be null and is not
            // the person the window follows.
            if (auto* hood = dynamic_cast<CHood*>(o)) return hood->m_pCrewLeader;
            return nullptr;
        default:
            return nullptr;
    }
}

}  // namespace

int32_t SkillRating(int32_t value) { return kRatings[std::clamp(value, 0, 15)]; }

// One full glyph stands for two points: 7 gives three full glyphs and a half one. The largest
// rating, 10, gives the five glyphs LayOutSkillPanel reserves room for.
std::string SkillBar(int32_t rating) {
    std::string bar(static_cast<size_t>(rating / 2), kFullGlyph);
    if (rating & 1) bar += kHalfGlyph;
    return bar;
}

CCityViewWindow::CCityViewWindow(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    // Without a city the usual 40 x 32 blocks are assumed, the same size as the field defaults in
    // the header.
    const int32_t blocksW = g_pCity ? g_pCity->m_BlocksWide : 40, blocksH = g_pCity ? g_pCity->m_BlocksHigh : 32;
    m_nMapW = blocksW * 15;
    m_nMapH = blocksH * 15;
    m_nTilesWide = blocksW * 5;
    m_nTilesHigh = blocksH * 5;
    const int32_t w = m_nWidth, h = m_nHeight;
    // The bounds let the map's edge reach the middle of the view. With 40 x 32 blocks and a height
    // of 160, B runs from -9600 - 80 to 7680 - 80, where 9600 is half of 200 tiles x 96 units.
    // ScrollTo clamps to them.
    m_nMinA = w % 2 ? -(w + 1) / 2 : -w / 2;
    m_nMaxA = (m_nMapW + m_nMapH) * 32042 / 1000 - w / 2;
    m_nMinB = -(m_nMapW * 16) - h / 2;
    m_nMaxB = m_nMapH * 16 - h / 2;
    m_bRightDragEnabled = 0;
    m_bMovable = m_bResizable = m_bClickable = 1;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    m_nCaptionAlign = 0;
    CWindow::Relayout();
    m_DrawRegion.Set(m_rcClient);
    Relayout();
}

CCityViewWindow::~CCityViewWindow() = default;

// Following ----------------------------------------------------------------------------------

CMapObject* CCityViewWindow::ResolvePerson() {
    // A negative id also clears the kept pointer, so nothing is left from an earlier person.
    if (m_nPersonId < 0 || !g_pCity) return m_pPerson = nullptr;
    // Found again by id every time: a person the simulation deleted is never read.
    m_pPerson = g_pCity->FindObjectById(m_nPersonId);
    return m_pPerson;
}

void CCityViewWindow::SetPerson(CMapObject* person) {
    // Held to the end, since the person is read throughout and UpdateCommandButtons and FollowStep
    // expect the caller to hold it. The id must be stored before those two run, because they find
    // the person by it.
    host::CriticalSectionLock hold(WorldLock);
    m_pPerson = person;
    m_nPersonId = IdOf(person);
    // The vehicle kinds lie below this limit and get no caption, panel or activity line here. The
    // prefix is set first because SetPersonCaption reads it.
    if (person && person->m_Kind > 14) {
        LayOutSkillPanel(person);
        m_CaptionPrefix = static_cast<uint8_t>(CaptionPrefix(person));
        SetPersonCaption(person);
        if (PlayerMember(person) && person->m_Kind >= 27) {
            BuildActivityLine(person);
        } else {
            // Dropping the line sets its height to 0; the Relayout after it gives that strip back
            // to the picture through ResetClip.
            ReleaseActivityLine();
            Relayout();
            CGangMember* m = AsGangMember(person);
            // Marks a rival member as viewed only outside network games and only when a human
            // plays his gang. OnClose takes the mark off again.
            if (m && m->GetGang() != PlayerGangNumber() && !NetworkGame() && g_pNetSession &&
                g_pNetSession->IsHumanGang(m->GetGang()))
                m->m_dwMemberFlags.m_bViewed = 1;
        }
    }
    UpdateCommandButtons();
    FollowStep();
}

int32_t CCityViewWindow::CaptionPrefix(CMapObject* person) const {
    const CGangMember* m = AsGangMember(person);
    if (!m || m->m_Kind < 28 || m->GetGang() != PlayerGangNumber()) return ' ';
    // Glyph 141 marks a member who is wanted but not held; once he is held the mark goes. Update
    // compares this value to know when the caption must be made again.
    return m->m_dwMemberFlags.m_bWanted && !m->m_dwMemberFlags.m_bHeld ? 141 : ' ';
}

void CCityViewWindow::SetPersonCaption(CMapObject* person) {
    auto* e = dynamic_cast<CEntity*>(person);
    if (!e) return;
    const char* first = e->GetFirstName();
    const char* surname = e->GetSurname();
    char caption[128];
    // A missing first name leaves a blank initial and a missing surname an empty one. A name too
    // long for the buffer is cut off.
    std::snprintf(caption, sizeof caption, "%c%c. %s", static_cast<char>(m_CaptionPrefix),
                  first && *first ? first[0] : ' ', surname ? surname : "");
    SetCaption(caption, 255, 0);
}

void CCityViewWindow::UpdateCommandButtons() {
    // All three start as unavailable, so each early return below leaves them so. The commander's
    // kind and id are kept even if the buttons stay off, and HitTest then refuses the clicks.
    m_abButtons[0] = m_abButtons[1] = m_abButtons[2] = 2;
    m_pCommander = nullptr;
    m_nCommanderKind = 0;
    m_nCommanderId = -1;
    CGangster* commander = CommanderOf(ResolvePerson());
    if (!commander) return;
    m_pCommander = commander;
    m_nCommanderKind = GetNetObjectKind(commander);
    m_nCommanderId = commander->m_Id;
    if (commander->GetGang() != PlayerGangNumber() || commander->m_dwMemberFlags.m_bHeld || !commander->m_pTask) return;
    const CTask* task = commander->m_pTask;
    // Order type 16 takes the first button away, while type 4 shows the second as active yet still
    // clickable. The third needs a vehicle step at the front of the task.
    m_abButtons[0] = task->m_Order.m_Type == 16 ? 2 : 0;
    m_abButtons[1] = task->m_Order.m_Type == 4 ? 1 : 0;
    const CAction* front = task->m_Steps.Front();
    if (front && front->m_Kind == GOAL_VEHICLE) m_abButtons[2] = 0;
}

void CCityViewWindow::FollowStep() {
    CMapObject* person = ResolvePerson();
    if (!person || !g_pCity) return;
    CMapPos p = person->m_Pos;
    const CGangster* commander = CommanderOf(person);
    // In phase 2 of a vehicle step the view follows the car instead of the person. The commander's
    // own car is preferred, then the vehicle named in the step. For a crew member this is his
    // leader's car.
    if (commander && commander->GetStatus() == 0 && commander->m_pTask) {
        const CAction* front = commander->m_pTask->m_Steps.Front();
        if (front && front->m_Kind == GOAL_VEHICLE && front->m_Data.m_Vehicle.m_Phase == 2) {
            const CMapObject* partner = commander->m_pCar ? commander->m_pCar : front->m_Data.m_Vehicle.m_pVehicle;
            if (partner) p = partner->m_Pos;
        }
    }
    if (m_nViewMode == 0) {
        // The nearest building is put behind the person: a building west or south turns the view.
        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, 1, -1}, turn[4] = {1, 0, 1, 0};
        // Distance 1 is searched before 2, and within one distance the last direction that hits
        // wins. With no building in reach the flag keeps its value, so the view does not flip on
        // open ground.
        for (int distance = 1; distance <= 2; ++distance) {
            bool decided = false;
            for (int i = 0; i < 4; ++i) {
                CMapTile* t = g_pCity->GetTile(p.m_X + dx[i] * distance, p.m_Y + dy[i] * distance);
                if (!t || t->GetKind() == 0) continue;
                m_bTurned = turn[i];
                decided = true;
            }
            if (decided) break;
        }
    }
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    // Position in units of 96 per tile: tile 10 with sub-position 48 is 1008.
    const int32_t mx = p.m_X * 96 + p.m_SubX, my = p.m_Y * 96 + p.m_SubY;
    if (m_nViewMode == 0) {
        // The turned view adds half the client size where the other subtracts it, as its origin is
        // the opposite corner. For tile (10, 20) in a 200 x 160 client, A is 2980 turned and 2780
        // otherwise, B 752 and 304.
        if (m_bTurned) {
            m_nViewA = mx + my + w / 2;
            m_nViewB = (my - mx) / 2 + h / 2 + 192;
        } else {
            m_nViewA = mx + my - w / 2;
            m_nViewB = (my - mx) / 2 - h / 2 - 96;
        }
        // Clears the lowest bit so that the isometric origin stays even: 2781 becomes 2780.
        m_nViewA &= ~1;
    } else {
        // Top-down uses 20 pixels a tile, so 96 units divided by 5 give 0..19 pixels inside it.
        m_nViewA = p.m_X * 20 + p.m_SubX / 5 - w / 2;
        m_nViewB = p.m_Y * 20 + p.m_SubY / 5 - h / 2;
    }
}

void CCityViewWindow::CloseSelf() {
    PlayClickSound();
    // Draw and Update test this flag before calling here, so the click and the notice to the
    // listener are not repeated while the window waits to be closed.
    m_bCloseRequest = 1;
    m_bRedraw = 1;
    NotifyListener(1, reinterpret_cast<void*>(static_cast<intptr_t>(FindWindowIndex(this))), 0);
}

// Activity line and skill panel --------------------------------------------------------------

void CCityViewWindow::ReleaseActivityLine() {
    if (m_pActivitySurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pActivitySurface);
    m_pActivitySurface.reset();
    // The zero height is what ResetClip works from, but the draw region changes only when that
    // runs, so callers that go on drawing must follow with Relayout or ResetClip.
    m_nActivityWidth = m_nActivityHeight = 0;
}

void CCityViewWindow::BuildActivityLine(CMapObject* person) {
    if (!person || !person->IsGangMember()) return;
    char text[128];
    FormatOrderStatus(person, text, 101);
    // A leading tab is dropped before the text is measured and kept. Update drops it the same way,
    // or its comparison would never match.
    m_ActivityText = text[0] == '\t' ? text + 1 : text;
    RenderActivityLine();
}

void CCityViewWindow::RenderActivityLine() {
    ReleaseActivityLine();
    CText* font = TooltipFont();
    if (font && g_pDisplayDevice) {
        int32_t w = 0, h = 0;
        GetClientSize(&w, &h);
        const int32_t textWidth = font->GetStringWidth(m_ActivityText.c_str());
        m_nActivityHeight = font->GetLineHeight();
        // The surface is at least as wide as the client, so its background fills the strip. Text
        // of 180 pixels in a client of 300 starts at 60; longer text starts at 0 and is cut when
        // drawn.
        m_nActivityWidth = textWidth < w ? w : textWidth;
        if (m_nActivityWidth > 0 && m_nActivityHeight > 0 &&
            g_pDisplayDevice->CreateSurface(m_nActivityWidth, m_nActivityHeight, m_pActivitySurface)) {
            FillSurfaceColour(m_pActivitySurface.get(), m_nActivityWidth, m_nActivityHeight, 251);
            font->DrawString(m_pActivitySurface.get(), m_ActivityText.c_str(), textWidth < w ? (w - textWidth) / 2 : 0,
                             0, 0, 136, 0);
        } else {
            m_pActivitySurface.reset();
            m_nActivityWidth = m_nActivityHeight = 0;
        }
    }
    // Runs on failure too, so that the picture's region always matches the height just set, which
    // is 0 when no line could be made.
    ResetClip();
}

int32_t CCityViewWindow::SkillRows(CMapObject* person) const {
    if (!PlayerMember(person)) return 0;
    if (person->m_Kind == 26 || person->m_Kind == 27) return 1;
    return person->m_Kind >= 28 && person->m_Kind <= 31 ? 11 : 0;
}

void CCityViewWindow::LayOutSkillPanel(CMapObject* person) {
    // Only measures the panel and throws the old one away; the surface is made when the right
    // button asks for it. A width of 0 means the person has no panel, and Update and
    // RenderSkillPanel both test for it.
    m_bSkillsShown = 0;
    if (m_pSkillSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pSkillSurface);
    m_pSkillSurface.reset();
    m_nSkillWidth = m_nSkillHeight = 0;
    m_nSkillRows = SkillRows(person);
    CText* font = TooltipFont();
    if (m_nSkillRows == 0 || !font) return;
    int32_t widest = 0;
    for (int32_t i = 0; i < m_nSkillRows; ++i) widest = std::max(widest, font->GetStringWidth(kSkillNames[i]));
    // The bars start one blank after the widest name. This excludes the margin of 3 pixels, which
    // is added when drawing and accounts for the 6 in both sizes.
    m_nBarX = widest + font->GetStringWidth(" ");
    const std::string five(5, kFullGlyph);
    m_nSkillWidth = m_nBarX + font->GetStringWidth(five.c_str()) + 6;
    m_nSkillHeight = m_nSkillRows * font->GetLineHeight() + 6;
}

void CCityViewWindow::RenderSkillPanel() {
    CText* font = TooltipFont();
    if (m_nSkillWidth == 0 || !font || !g_pDisplayDevice) return;
    {
        // Held only while the values are copied; the drawing below works from the copy.
        host::CriticalSectionLock hold(WorldLock);
        const CGangMember* m = AsGangMember(ResolvePerson());
        if (!m) return;
        // Brings intelligence down to the 0..15 steps of the rating table: 200 gives 12, rating 8,
        // four full glyphs. Skills are divided by 4 instead, so 30 gives 7, rating 5, two and a
        // half glyphs.
        m_SkillValues[0] = static_cast<uint8_t>(m->m_bIntelligence / 16);
        const auto* h = dynamic_cast<const CHood*>(m);
        for (int i = 1; i < 11; ++i) m_SkillValues[i] = static_cast<uint8_t>(h ? h->m_Skills[kSkillOfRow[i]] / 4 : 0);
    }
    if (!g_pDisplayDevice->CreateSurface(m_nSkillWidth, m_nSkillHeight, m_pSkillSurface)) {
        m_pSkillSurface.reset();
        return;
    }
    FillSurfaceColour(m_pSkillSurface.get(), m_nSkillWidth, m_nSkillHeight, 3);
    FillSurfaceBorder(m_pSkillSurface.get(), m_nSkillWidth, m_nSkillHeight, 2, 168);
    for (int32_t i = 0; i < m_nSkillRows; ++i) {
        const int32_t y = 3 + i * font->GetLineHeight();
        // Light ink on the dark panel.
        font->DrawString(m_pSkillSurface.get(), kSkillNames[i], 3, y, 0, 251, 0);
        const std::string bar = SkillBar(SkillRating(m_SkillValues[i]));
        font->DrawString(m_pSkillSurface.get(), bar.c_str(), m_nBarX + 3, y, 0, 251, 0);
    }
}

// Window operations --------------------------------------------------------------------------

void CCityViewWindow::Relayout() {
    CWindow::Relayout();
    // The line is made again for the new width from the text it shows.
    if (m_pActivitySurface) RenderActivityLine();
    // Needed even when no line was made again, as the client rectangle may have changed.
    ResetClip();
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    const auto roundUp5 = [](int32_t v) { return (v + 4) / 5 * 5; };
    // Half the tiles across, plus one, rounded up to a whole block of 5: a width of 300 gives 7 +
    // 1 = 8, hence 10.
    m_nHalfAcross = roundUp5((w / 20) / 2 + 1);
    m_nHalfDown = roundUp5((h / 20) / 2 + 1);
}

void CCityViewWindow::ResetClip() {
    host::Rect r = m_rcClient;
    // The top is held at the bottom edge, so a client lower than the activity line gives an empty
    // region and not an inverted one.
    r.top = std::min(r.bottom, r.top + m_nActivityHeight);
    m_DrawRegion.Set(r);
}

void CCityViewWindow::ExcludeRegion(const CRegion* region) {
    // Cuts add up until the next ResetClip starts again from the whole area, so exclusions have to
    // be made after it.
    if (region) m_DrawRegion.Subtract(*region);
}

void CCityViewWindow::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    // The activity line is made again only if its surface was lost, the skill panel whenever there
    // is one.
    if (m_pActivitySurface && m_pActivitySurface->isLost() != host::DisplayResult::Ok) RenderActivityLine();
    if (m_pSkillSurface) RenderSkillPanel();
}

void CCityViewWindow::GetScrollOffset(int32_t* x, int32_t* y) {
    *x = m_nViewA;
    *y = m_nViewB;
}

void CCityViewWindow::ScrollTo(int32_t x, int32_t y) {
    // The upper bound is raised to the lower one where needed, because std::clamp requires them in
    // order. Clamping comes after the rounding, so a value at a bound need not be a multiple of 4.
    // The next Draw sets the origin anew while someone is followed.
    m_nViewA = std::clamp(x & ~3, m_nMinA, std::max(m_nMinA, m_nMaxA));
    m_nViewB = std::clamp(y, m_nMinB, std::max(m_nMinB, m_nMaxB));
}

int32_t CCityViewWindow::GetHelpTopic(int32_t hit) {
    if (hit == kHitClient || hit == kHitTitleBar) return 506;
    // The five title icons have consecutive topics: hit 102 gives 536.
    if (hit >= 100 && hit <= 104) return 534 + hit - 100;
    return 0;
}

int32_t CCityViewWindow::GetCursorForHit(int32_t hit) {
    // The special cursor stays from IssueCommand until Update finds the command dealt with.
    return m_bCommandPending ? 9 : CWindow::GetCursorForHit(hit);
}

int32_t CCityViewWindow::HitTest() {
    const int32_t hit = CWindow::HitTest();
    if (hit < 100 || hit > 104 || MouseCaptured) return hit;
    // The tooltip is set before the tests below, so an unavailable icon still explains itself
    // while its hit is turned into the plain strip and cannot be clicked.
    if (CTooltips* tips = GetTooltips()) tips->SetTextId(hit - 37, host::Point{m_nIconX, m_nIconY});
    if (!g_pCity || !g_pCity->AcceptsCommands()) return kHitStripBand;
    if (hit >= 102 && m_abButtons[hit - 102] == 2) return kHitStripBand;
    return hit;
}

void CCityViewWindow::OnClose() {
    ReleaseActivityLine();
    if (m_pSkillSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pSkillSurface);
    m_pSkillSurface.reset();
    m_ActivityText.clear();
    host::CriticalSectionLock hold(WorldLock);
    // Takes off the mark SetPerson may have set. The person is looked up again because he may have
    // left the world since.
    if (CGangMember* m = AsGangMember(ResolvePerson())) m->m_dwMemberFlags.m_bViewed = 0;
}

void CCityViewWindow::IssueCommand(int32_t number) {
    if (!g_pNetSession) return;
    // Bytes 2-3 hold the commander's kind and 4-7 his id, lowest byte first; the rest stay zero.
    // An id of 300 is written as 44, 1, 0, 0. Both values come from the last UpdateCommandButtons.
    uint8_t record[12] = {};
    record[2] = static_cast<uint8_t>(m_nCommanderKind);
    record[3] = static_cast<uint8_t>(m_nCommanderKind >> 8);
    for (int i = 0; i < 4; ++i) record[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(m_nCommanderId) >> (8 * i));
    g_pNetSession->IssueCommand(number, record, 12);
    m_bCommandPending = 1;
}

void CCityViewWindow::CentreMainMap() {
    CWindow* map = GetBottomWindow();
    if (!map || map == this) return;
    int32_t mx = 0, my = 0;
    {
        // The position is copied under the lock and the map moved after its release, so the other
        // window's code does not run while it is held.
        host::CriticalSectionLock hold(WorldLock);
        CMapObject* person = ResolvePerson();
        if (!person) return;
        mx = person->m_Pos.m_X * 96 + person->m_Pos.m_SubX;
        my = person->m_Pos.m_Y * 96 + person->m_Pos.m_SubY;
    }
    map->CentreOn(mx, my, m_bTurned ? 2 : 1);
}

void CCityViewWindow::Update() {
    CWindow::Update();
    bool member = false;
    {
        host::CriticalSectionLock hold(WorldLock);
        // Refreshed on each update, since the commander's order or task can change without the
        // window being told.
        UpdateCommandButtons();
        CMapObject* person = ResolvePerson();
        if (person) {
            const uint8_t prefix = static_cast<uint8_t>(CaptionPrefix(person));
            if (prefix != m_CaptionPrefix) {
                m_CaptionPrefix = prefix;
                SetPersonCaption(person);
            }
        }
        member = person && person->m_Kind >= 27 && PlayerMember(person);
        if (member) {
            char text[128];
            FormatOrderStatus(person, text, 62);
            const char* shown = text[0] == '\t' ? text + 1 : text;
            if (m_ActivityText.compare(0, std::string::npos, shown) != 0) BuildActivityLine(person);
        }
    }
    if (m_bCommandPending) {
        // In a network game, clicks are ignored until the session reports the commands applied.
        // Otherwise the wait ends at the next update.
        if (NetworkGame() && !g_pNetSession->CommandsApplied()) return;
        m_bCommandPending = 0;
    }
    if (!m_bHover) {
        m_nLastHit = -1;
        return;
    }
    const int32_t hit = m_nHit;
    const bool left = g_LeftButtonState != 0, right = MouseRightButton != 0;
    // A press counts once per place: holding the button does not repeat it, but dragging onto
    // another icon counts as new. Releasing both buttons resets the memory to -1.
    const bool fresh = (left || right) && hit != m_nLastHit;
    m_nLastHit = (left || right) ? hit : -1;
    if (!MouseCaptured && right && fresh && hit == kHitClient) {
        // The right button toggles the panel. It is made afresh on each showing, so the skills are
        // those of that moment.
        if (m_bSkillsShown) {
            m_bSkillsShown = 0;
            if (g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pSkillSurface);
            m_pSkillSurface.reset();
        } else if (m_nSkillWidth != 0) {
            m_bSkillsShown = 1;
            RenderSkillPanel();
        }
    }
    if (!MouseCaptured && left && hit == kHitCloseBox && !m_bCloseRequest) {
        CloseSelf();
        return;
    }
    if (left && fresh) {
        switch (hit) {
            case 100: CentreMainMap(); break;
            // Flips between 0 and 1; the next Draw works out the origin for the new mode through
            // FollowStep.
            case 101: m_nViewMode ^= 1; break;
            case 102: IssueCommand(14); break;
            case 103: IssueCommand(15); break;
            case 104: IssueCommand(16); break;
            default: break;
        }
    }
    if (MouseDoubleClick && hit == kHitClient) CentreMainMap();
}

void CCityViewWindow::Draw() {
    DrawFrame();
    bool gone = false;
    {
        host::CriticalSectionLock hold(WorldLock);
        // Only a person who was followed and can no longer be found closes the window. An id of
        // -1, nobody followed yet, does not.
        gone = m_nPersonId >= 0 && !ResolvePerson();
    }
    if (gone) {
        if (!m_bCloseRequest) CloseSelf();
        return;
    }
    if (!g_pDisplayDevice) return;
    int32_t w = 0, h = 0, ox = 0, oy = 0;
    GetClientSize(&w, &h);
    GetClientOrigin(&ox, &oy);
    if (m_pActivitySurface) {
        g_pDisplayDevice->BltFastToBack(m_pActivitySurface.get(), ox, oy, 0, 0, m_nActivityWidth, m_nActivityHeight,
                                        m_rcClient);
        // Everything below is placed under the activity line, which is why the moved origin is
        // handed on to both pictures.
        oy += m_nActivityHeight;
    }
    if (m_nViewMode == 1) {
        {
            host::CriticalSectionLock hold(WorldLock);
            // Followed anew on each draw, just before the picture, so the origin fits the person's
            // latest place. The lock is released first, as DrawTopDown takes it itself.
            FollowStep();
        }
        DrawTopDown(ox, oy, w, h);
    } else if (g_pCity) {
        {
            host::CriticalSectionLock hold(WorldLock);
            FollowStep();
            // The lock stays held through this call, so the world cannot change between working
            // out the origin and drawing from it.
            g_pCity->RedrawMapRegion(m_nViewA, m_nViewB, ox, oy, w, h, &m_DrawRegion, 0, m_bTurned);
        }
        if (m_bTurned)
            if (CSpriteSet* icons = GetIconSheet())
                icons->Draw(ox + w - icons->GetWidth(79) - 10, oy + 5, 79, m_DrawRegion.Bounds());
    }
    // Drawn after the picture so that it lies on top. The flag alone is not enough, because making
    // the surface can fail.
    if (m_bSkillsShown && m_pSkillSurface)
        g_pDisplayDevice->BltFastToBack(m_pSkillSurface.get(), ox + 2, oy + 2, 0, 0, m_nSkillWidth, m_nSkillHeight,
                                        m_rcClient);
    if (m_nViewMode == 0) DrawTitleIcon(101);
    for (int i = 0; i < 3; ++i)
        if (m_abButtons[i] == 2) DrawTitleIcon(107 + i);
    if (m_abButtons[1] == 1) DrawTitleIcon(103);
}
