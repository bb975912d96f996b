// The hood orders window and the order status line.
#include "screens/orders_window.h"

#include <cstdio>
#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/economy.h"
#include "gang/gangster.h"
#include "host/log.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "mapview/open_window_list.h"
#include "people/accountant.h"
#include "people/gang_member.h"
#include "people/person.h"
#include "people/task.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/list_box.h"
#include "ui/mouse_pointer.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"

namespace {

constexpr const char* kNoOrders = "No current orders.";
// How many '\1' characters follow the names in a row, ahead of its mark and glyphs.
constexpr int kNameColumns = 10;

// A name asked with the length 15.
std::string Part(const char* text) { return std::string(text ? text : "").substr(0, 15); }

// The legal record wins if both are set; with neither, the name is empty.
std::string RecordName(const EconomicsRef& ref) {
    if (ref.legal) return ref.legal->m_szName;
    if (ref.illegal) return ref.illegal->m_szName;
    return {};
}

// The name that heads the economics record of the tile at the order's target, when the tile is
// a place of kind 1 to 10.
bool SiteName(const COrder& order, std::string& name) {
    if (!g_pCity) return false;
    CMapTile* tile = g_pCity->GetTile(order.m_TargetPos.m_X, order.m_TargetPos.m_Y);
    if (!tile) return false;
    const uint8_t kind = tile->GetKind();
    // On this and the earlier failures name is left untouched, and the caller falls back to the
    // bare verb or to "road".
    if (kind < 1 || kind > 10) return false;
    auto* plot = PlotOf(tile);
    // A tile without a plot still counts as a site, with an empty name.
    name = plot ? RecordName(plot->GetEconomicsRecord()) : std::string();
    return true;
}

// What follows the verb in the status line; TaskStatus has one case for each.
enum Form { kPlain, kPlace, kSite, kPerson, kRecruit, kBusiness };

struct Verb {
    const char* text;
    Form form;
};

// Picks the verb and its form from the order type. Type 0 has two meanings: a target X of -1 is
// waiting, and another value is a move. Types not listed read as "Waiting".
Verb VerbOf(const COrder& order) {
    switch (order.m_Type) {
        case 0: return order.m_TargetPos.m_X == -1 ? Verb{"Waiting", kPlain} : Verb{"Go to", kPlace};
        case 1: return {"Guard", kSite};
        case 2: return {"Run", kSite};
        case 3: return {"Kill", kPerson};
        case 6: return {"Buying", kSite};
        case 7: return {"Collect protection", kPlain};
        case 8: return {"Donate to", kSite};
        case 9: return {"Set up", kBusiness};
        case 12: return {"Exploring", kPlain};
        case 14: return {"Patrolling", kPlain};
        case 15: return {"Recruiting", kRecruit};
        case 16: return {"Returning to base", kPlain};
        case 17: return {"Bribing", kPerson};
        case 18: return {"Extorting", kPlain};
        case 19: return {"Intimidating", kPerson};
        case 20: return {"Kidnapping", kPlain};
        case 21: return {"Raiding", kSite};
        case 23: return {"Ambushing", kPlain};
        case 24: return {"Assaulting", kPerson};
        case 25: return {"Bombing", kSite};
        case 26: return {"Killing", kPerson};
        case 27: return {"Smashing up", kSite};
        case 28: return {"Torching", kSite};
        case 29: return {"Tailing", kPerson};
        case 31: return {"Exporting goods", kPlain};
        case 36: return {"Auditing", kPlain};
        case 37: return {"Evading tax", kPlain};
        case 38: return {"Employing police", kPlain};
        case 39: return {"Going straight", kPlain};
        case 40: return {"Running for office", kPlain};
        case 41: return {"Bribing", kPerson};
        default: return {"Waiting", kPlain};
    }
}

// With an empty rest, the space after the verb is left out too.
std::string Tabbed(const char* verb, const std::string& rest = {}) {
    return rest.empty() ? std::string("\t") + verb : std::string("\t") + verb + " " + rest;
}

std::string TaskStatus(const COrder& order) {
    // This flag overrides the order type, so it is tested before the verb is looked up.
    if (order.m_Flags & 0x8000u) return Tabbed("Waiting for hoods");
    const Verb verb = VerbOf(order);
    std::string name;
    switch (verb.form) {
        case kPlain:
            return Tabbed(verb.text);
        case kPerson:
            // The target may be missing or not an entity; the verb then stands alone.
            if (auto* target = dynamic_cast<CEntity*>(order.m_pTarget)) {
                const std::string first = Part(target->GetFirstName());
                // John Smith becomes "J.Smith", so order type 26 reads "Killing J.Smith". An empty
                // first name gives ".Smith".
                const std::string shortName = first.substr(0, 1) + "." + Part(target->GetSurname());
                return Tabbed(verb.text, shortName);
            }
            return Tabbed(verb.text);
        case kSite:
            // Joined by hand and not through Tabbed, so a site with an empty name leaves a
            // trailing space after the verb.
            if (SiteName(order, name)) return std::string("\t") + verb.text + " " + name;
            return Tabbed(verb.text);
        case kPlace:
            // Off the map or on a street, a road.
            if (SiteName(order, name)) return std::string("\t") + verb.text + " " + name;
            return std::string("\t") + verb.text + " road";
        case kRecruit:
            // The order's person-kind byte: what it recruits.
            switch (order.m_ParamC) {
                case 26: return Tabbed(verb.text, "an accountant");
                case 27: return Tabbed(verb.text, "a lawyer");
                case 29: return Tabbed(verb.text, "a hood");
                default: return Tabbed(verb.text);
            }
        case kBusiness:
            // The business-kind and business-index bytes of the order.
            return std::string("\t") + verb.text + " " + GetOrderSiteName(order.m_ParamD, order.m_ParamE);
    }
    // Reached only by a form outside the cases above, since each of them returns.
    return Tabbed(verb.text);
}

ListBoxStyle RowStyle() {
    ListBoxStyle s;
    s.textColour = 136;
    s.borderWidth = 2;
    s.borderColour = 168;
    s.background = 251;
    s.fixed = 1;
    s.rows = 6;
    s.spareColour = 102;
    s.thumbColour = 102;
    s.hoverHighlight = 1;
    s.markedText = 0;
    s.markedBackground = 0;
    return s;
}

// Someone who is not a mobile entity cannot hold a task and counts as having no order.
bool HasOrder(const CMapObject* person) {
    const auto* e = dynamic_cast<const CMobileEntity*>(person);
    return e && e->m_pTask;
}

int32_t OrderId(const CMapObject* person) {
    const auto* e = dynamic_cast<const CMobileEntity*>(person);
    // The id is narrowed to signed 16 bits, so 40000 becomes -25536. ShowRows stores and RowsStale
    // compares the result of this same function, so the two agree.
    return e && e->m_pTask ? static_cast<int16_t>(e->m_pTask->m_Order.m_nId) : 0;
}

uint32_t StatusOf(CMapObject* person) {
    auto* e = dynamic_cast<CEntity*>(person);
    // Something that is not an entity reports 0, the status that Build treats as in play.
    return e ? e->GetStatus() : 0;
}

std::string Names(CMapObject* person, bool indented) {
    auto* e = dynamic_cast<CEntity*>(person);
    std::string text = indented ? "\t" : "";
    // Each name part is cut to 15 characters, so both with their space take at most 31.
    if (e) text += Part(e->GetFirstName()) + " " + Part(e->GetSurname());
    text.append(kNameColumns, '\1');
    return text;
}

// "%s %s", ten column steps, then the dead mark and the office glyph.
std::string OfficeRow(CMapObject* person, int glyph) {
    std::string text = Names(person, false);
    // A blank stands in for the missing dead mark, so the glyph after it keeps its place in the
    // row.
    text += static_cast<char>(COrdersWindow::IsDead(person) ? 20 : 32);
    text += static_cast<char>(glyph);
    return text;
}

// The dead mark, the weapon glyph and the wanted glyph after the names.
std::string MemberRow(CMapObject* person, bool indented) {
    std::string text = Names(person, indented);
    // Each of the three marks takes exactly one character, a blank if it does not apply, which
    // keeps them in line from row to row.
    text += static_cast<char>(COrdersWindow::IsDead(person) ? 20 : 32);
    text += static_cast<char>(COrdersWindow::GetOrderIcon(person));
    text += static_cast<char>(COrdersWindow::GetWantedGlyph(person));
    return text;
}

}  // namespace

// Finds the name of a business from the two bytes of a set-up order. Kind 2 looks in the illegal
// records and kind 3 uses the index as the row itself. Kinds 6 to 8 count from the first row of
// their category: a first row of 40 and an index of 3 give row 43. A missing city, a negative
// index or an unknown kind gives an empty name.
std::string GetOrderSiteName(int kind, int index) {
    if (!g_pCity || index < 0) return {};
    const auto& legal = g_pCity->m_Economy.m_Records;
    int row = -1;
    switch (kind) {
        case 2: {
            const CIllegalBusinessRecord* r = g_pCity->m_IllegalEconomy.GetRecord(index);
            return r ? r->m_szName : std::string();
        }
        case 3: row = index; break;
        case 6: row = g_pCity->m_Economy.m_nFirst[kCatWarehouse] + index; break;
        case 7: row = g_pCity->m_Economy.m_nFirst[kCatCharity] + index; break;
        case 8: row = g_pCity->m_Economy.m_nFirst[kCatMunicipal] + index; break;
        // Outside the city limit has no category base of its own among the tables' eight.
        default: return {};
    }
    // The row is checked against the table because the index comes straight from the order.
    return row >= 0 && row < static_cast<int>(legal.size()) ? legal[row].m_szName : std::string();
}

// The tests run by priority: death hides an arrest, and an arrest hides the order. A task is
// looked at only after both.
std::string FormatOrderStatus(CMapObject* person) {
    auto* e = dynamic_cast<CMobileEntity*>(person);
    if (!e) return kNoOrders;
    if (e->GetStatus() == 2) return "Dead";
    if (CGangMember* m = AsGangMember(person); m && (m->m_dwMemberFlags.Pack() & 0x80u)) return "I've been arrested!";
    // For a hood with a crew leader this is replaced by the leader's task, even when that is null;
    // the hood then shows no orders whatever his own task is.
    CTask* task = e->m_pTask;
    // A hood in a crew shows the order of the one he follows.
    if (person->m_Kind == 29)
        if (CHood* hood = AsHood(person); hood && hood->m_pCrewLeader) task = hood->m_pCrewLeader->m_pTask;
    if (!task) return kNoOrders;
    return TaskStatus(task->m_Order);
}

char* FormatOrderStatus(CMapObject* person, char* buffer, size_t size) {
    if (!buffer || size == 0) return buffer;
    // Text that is too long is cut and still terminated: with a size of 4, "Dead" becomes "Dea".
    std::snprintf(buffer, size, "%s", FormatOrderStatus(person).c_str());
    return buffer;
}

// The window ----------------------------------------------------------------------------------

COrdersWindow::COrdersWindow(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    m_bMovable = 1;
    m_bClickable = 1;
    // The size is not the player's to change, since FitToList works it out from the list and the
    // buttons.
    m_bResizable = 0;
    m_bRightDragEnabled = 0;
    m_bCloseRequest = 0;
    m_nIconStrip = 0;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    Relayout();
}

// OnClose clears this pointer after deleting it, so destroying a closed window does not delete it
// twice.
COrdersWindow::~COrdersWindow() { delete m_pButtons; }

int COrdersWindow::GetOrderIcon(CMapObject* person) {
    const CHood* hood = AsHood(person);
    // A person who is not a hood counts as weapon kind 0 and gets the blank. The glyphs do not
    // follow the order of the kinds: 3 gives 24 but 4 gives 28.
    switch (hood ? hood->m_WeaponKind : 0) {
        case 1: return 25;
        case 2: return 26;
        case 3: return 24;
        case 4: return 28;
        case 9: return 27;
        case 10: return 23;
        case 11: return 29;
        default: return 32;
    }
}

int COrdersWindow::GetWantedGlyph(CMapObject* person) {
    const CGangMember* m = AsGangMember(person);
    if (!m) return 32;
    const uint32_t flags = m->m_dwMemberFlags.Pack();
    // The arrest bit (0x80) cancels the wanted bit (0x40): flags of 0x40 give 141 and flags of
    // 0xC0 give a blank.
    return (flags & 0x40u) && !(flags & 0x80u) ? 141 : 32;
}

int COrdersWindow::IsDead(CMapObject* person) { return StatusOf(person) == 2 ? 1 : 0; }

// Creates the list first, then fills it, loads the buttons and fits the window last, because
// FitToList needs the sizes of both the list and the buttons.
void COrdersWindow::OnCreate(host::Window* mainWindow) {
    m_pMainWindow = mainWindow;
    int32_t cx, cy;
    GetClientOrigin(&cx, &cy);
    const int index = CreateGameWindow(nullptr, 9, cx, cy, 0, 0, FindWindowIndex(this));
    m_pList = index >= 0 ? dynamic_cast<CScrollList*>(GetWindowAt(index)) : nullptr;
    // Without a list (a full table) the window stands without one.
    m_nListIndex = m_pList ? index : -1;
    // Makes this window the listener of the list, whose events then arrive in Notify.
    if (m_pList) SetWindowListener(m_nListIndex, this);
    BuildMemberList();
    m_pButtons = new CSpriteSet("graphics\\TagButtons.spr");
    FitToList();
}

void COrdersWindow::OnClose() {
    // The list is a window of its own in the table, so it is destroyed by its index. Clearing the
    // index and the pointer makes later calls skip it.
    if (m_nListIndex >= 0) DestroyWindowAt(m_nListIndex);
    m_nListIndex = -1;
    m_pList = nullptr;
    m_RowOrderIds.clear();
    m_RowPersons.clear();
    m_Idle.clear();
    delete m_pButtons;
    m_pButtons = nullptr;
}

void COrdersWindow::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    // The button sprites are loaded again here, after the base class has reset its own surfaces.
    if (m_pButtons) m_pButtons->Load();
}

void COrdersWindow::RaiseChildren() {
    // The list has its own place in the window order and has to be raised separately to stay above
    // this window.
    if (m_nListIndex >= 0) BringWindowToFront(m_nListIndex);
}

int32_t COrdersWindow::Notify(int32_t event, void* object, int32_t value) {
    (void)object;
    // When there are no rows the list still shows one line of text, "No current orders."; the row
    // count of 0 keeps a click on it from indexing the empty vector.
    if (event == 4 && m_nRowCount > 0 && value >= 0 && value < m_nRowCount) {
        // A person's name row and status row both hold the same person, so either one opens his
        // view.
        if (auto* person = AsPerson(m_RowPersons[value]); person && g_pCity && g_pCity->m_pOpenWindows)
            g_pCity->m_pOpenWindows->OpenViewFor(person);
        if (g_pInput) g_pInput->FlushMouse();
    }
    return 1;
}

int32_t COrdersWindow::GetListSelection() const { return m_pList ? m_pList->GetSelection() : 0; }

// Rebuilds the row vectors and the list together, so that index i means the same row in
// m_RowPersons, m_RowOrderIds and the list. Notify and RowsStale depend on this.
void COrdersWindow::ShowRows(const std::vector<Row>& rows) {
    m_nRowCount = static_cast<int32_t>(rows.size());
    m_RowOrderIds.clear();
    m_RowPersons.clear();
    for (const Row& r : rows) {
        m_RowPersons.push_back(r.person);
        m_RowOrderIds.push_back(OrderId(r.person));
    }
    HOST_LOG("orders", Debug, "orders window: %s view, %d rows", m_bNamesView ? "names" : "orders", m_nRowCount);
    for (const Row& r : rows) HOST_LOG("orders", Debug, "orders window row: %s", r.text.c_str());
    // The vectors are filled before this test, so RowsStale works the same without a list.
    if (!m_pList) return;
    if (m_nRowCount > 0) {
        m_pList->SetItemCount(m_nRowCount);
        for (int32_t i = 0; i < m_nRowCount; ++i) m_pList->SetItemText(i, rows[i].text.c_str());
        m_pList->ScrollTo(0);
    } else {
        m_pList->SetItemsFromText(kNoOrders, 1, 0);
    }
}

// Gathers the rows from the gang's people in one pass. Someone with an order gets one or two rows,
// and those put on the idle list are watched by RowsStale until they receive one.
void COrdersWindow::Build(bool names) {
    if (m_pList) m_pList->Configure(RowStyle());
    m_RowOrderIds.clear();
    m_RowPersons.clear();
    m_Idle.clear();
    // Held until the function returns, because both the walk and ShowRows read people and tasks
    // that belong to the world.
    host::CriticalSectionLock hold(WorldLock);
    CGangLeader* gang = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    std::vector<Row> rows;
    // Without a gang the empty rows still go through ShowRows, which replaces the old rows with
    // the no-orders text.
    if (!gang) {
        ShowRows(rows);
        return;
    }
    // RowsStale asks for a rebuild as soon as one of these people is in play and has an order.
    auto idle = [this](CMapObject* p) { m_Idle.push_back(p); };
    // An office (accountant, lawyer): its name row, and in the orders view its status row.
    auto office = [&](CMapObject* p, int glyph) {
        if (!p) return;
        if (!HasOrder(p)) return idle(p);
        rows.push_back({OfficeRow(p, glyph), p});
        // Both rows carry the same person. An accountant with an order takes two rows in the
        // orders view and one in the names view.
        if (!names) rows.push_back({FormatOrderStatus(p), p});
    };
    // The names view's crew: each follower with an order a row, the others idle.
    auto followers = [&](CGangster* leader) {
        // The orders view neither lists followers nor puts them on the idle list, so a follower's
        // new order does not cause a rebuild there.
        if (!names) return;
        for (CGangMember* f : leader->m_Followers) {
            if (HasOrder(f))
                rows.push_back({MemberRow(f, true), f});
            else
                idle(f);
        }
    };
    office(gang->m_pAccountant, 21);
    office(gang->m_pLawyer, 22);
    auto crew = [&](CLieutenant* l) {
        for (CGangster* g : l->m_SubLeaders) {
            if (!HasOrder(g)) {
                idle(g);
                continue;
            }
            // In the orders view a gangster gets his status line alone, without a name row before
            // it.
            rows.push_back({names ? MemberRow(g, true) : FormatOrderStatus(g), g});
            followers(g);
        }
    };
    for (CLieutenant* l : gang->m_Lieutenants) {
        // Only lieutenants in play get rows; a dead one's gangsters are still listed.
        if (l->GetStatus() == 0) {
            // A lieutenant without an order has no row and his followers are not walked, but his
            // gangsters are still handled by crew.
            if (!HasOrder(l)) {
                idle(l);
            } else {
                rows.push_back({MemberRow(l, false), l});
                if (!names) rows.push_back({FormatOrderStatus(l), l});
                followers(l);
            }
        }
        // The orders view puts a lieutenant's gangsters straight under his own rows.
        if (!names) crew(l);
    }
    // The names view puts the gangsters after all the lieutenants. With lieutenants A and B the
    // order is A and his followers, B and his followers, then A's gangsters and B's.
    if (names)
        for (CLieutenant* l : gang->m_Lieutenants) crew(l);
    // The order ids are taken while the lock is still held, so they belong to the same tasks the
    // rows were made from.
    ShowRows(rows);
}

void COrdersWindow::BuildMemberList() { Build(true); }
void COrdersWindow::BuildOrderList() { Build(false); }

// Centres one button in each half of the client area, 2 pixels above its bottom edge. With a width
// of 200 and buttons 60 wide, the left edges are (100 - 60) / 2 = 20 and 100 + 20 = 120. The
// rectangles are in client coordinates, so Draw and HitTest convert between them and the screen.
// Both take the size of sprite 0.
void COrdersWindow::LayoutButtons() {
    const int32_t W = m_rcClient.width(), H = m_rcClient.height();
    const int32_t w = m_pButtons ? m_pButtons->GetWidth(0) : 0;
    const int32_t h = m_pButtons ? m_pButtons->GetHeight(0) : 0;
    const int32_t top = H - (h + 2);
    const int32_t left1 = (W / 2 - w) / 2, left2 = W / 2 + (W / 2 - w) / 2;
    m_rcButton1 = host::Rect{left1, top, left1 + w, top + h};
    m_rcButton2 = host::Rect{left2, top, left2 + w, top + h};
    int32_t x = 0, y = 0;
    ClientToScreen(m_rcButton2.left, m_rcButton2.top, &x, &y);
    HOST_LOG("orders", Debug, "orders window: orders view button at %d, %d (%d x %d)", x, y, w, h);
}

void COrdersWindow::FitToList() {
    int32_t w = 0, h = 0;
    if (m_pList) {
        int32_t lw, lh;
        m_pList->GetOuterSize(&lw, &lh);
        w = lw + 3;
        h = m_pList->GetFullOuterHeight();
    }
    // The 4 extra pixels leave 2 above and 2 below the buttons. A list 120 high with buttons 20
    // high gives 144, and LayoutButtons then puts their top at 144 - 22 = 122.
    h += (m_pButtons ? m_pButtons->GetHeight(0) : 0) + 4;
    // Called before the size changes, while the window still has its old extent.
    InvalidateAll(0);
    SetClientSize(w, h);
    // Must follow SetClientSize, because the button positions are worked out from the client
    // rectangle.
    LayoutButtons();
}

// Tells whether the rows no longer match the world. The caller must hold WorldLock, since this
// reads people and their tasks.
bool COrdersWindow::RowsStale() const {
    for (int32_t i = 0; i < m_nRowCount; ++i) {
        CMapObject* p = m_RowPersons[i];
        // A row goes stale when its person reaches status 3, loses his order or has an order with
        // another id. A change within the same order, keeping its id, is not noticed.
        if (StatusOf(p) == 3 || !HasOrder(p) || OrderId(p) != m_RowOrderIds[i]) return true;
    }
    for (CMapObject* p : m_Idle)
        if (StatusOf(p) == 0 && HasOrder(p)) return true;
    return false;
}

void COrdersWindow::SwitchView(bool names) {
    PlayClickSound();
    // Set before Build, because ShowRows logs it and Update uses it for later rebuilds.
    m_bNamesView = names ? 1 : 0;
    Build(names);
    FitToList();
    if (g_pInput) g_pInput->FlushMouse();
}

int32_t COrdersWindow::CheckCloseButton() {
    const int32_t hit = HitTest();
    if (hit != kHitCloseBox) return hit;
    PlayClickSound();
    m_bRedraw = 1;
    // This only asks for the window to be closed; nothing is destroyed here. The return value is
    // then 1, and otherwise the hit code is passed on.
    m_bCloseRequest = 1;
    return 1;
}

void COrdersWindow::Update() {
    CWindow::Update();
    // At the end of the week the window asks to close and returns before its rows are checked or
    // rebuilt.
    if (g_pCity && g_pCity->m_WeekEnding) {
        m_bCloseRequest = 1;
        return;
    }
    bool stale;
    {
        // The lock covers just the check and is released before Build, which takes it again for
        // itself.
        host::CriticalSectionLock hold(WorldLock);
        stale = RowsStale();
    }
    if (stale) {
        Build(m_bNamesView != 0);
        FitToList();
    }
    if (!g_LeftButtonState || !m_bHover) return;
    const int32_t hit = HitTest();
    // Pressing the button of the view already shown does nothing, so a button held down does not
    // rebuild the list on each update.
    if (hit == 408 && !m_bNamesView)
        SwitchView(true);
    else if (hit == 409 && m_bNamesView)
        SwitchView(false);
    else if (hit == kHitCloseBox)
        CheckCloseButton();
}

int32_t COrdersWindow::HitTest() {
    // The base class decides first; only a hit in the client area is then tested against the two
    // buttons.
    const int32_t hit = CWindow::HitTest();
    if (hit != kHitClient) return hit;
    int32_t x, y;
    GetMouseInClient(&x, &y);
    // All four edges count as inside, so a button reacts one pixel beyond its width and height.
    auto inside = [x, y](const host::Rect& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    const host::Rect* buttons[2] = {&m_rcButton1, &m_rcButton2};
    for (int n = 0; n < 2; ++n) {
        if (!inside(*buttons[n])) continue;
        if (CTooltips* tips = GetTooltips()) {
            int32_t sx, sy;
            ClientToScreen(buttons[n]->left, buttons[n]->top, &sx, &sy);
            // Calling HitTest over a button also sets its tooltip. The second button (n = 1) gives
            // text 547 and hit code 409, the pair that GetHelpTopic uses too.
            tips->SetTextId(546 + n, host::Point{sx, sy});
        }
        return 408 + n;
    }
    return kHitClient;
}

int32_t COrdersWindow::GetHelpTopic(int32_t hit) {
    switch (hit) {
        case kHitClient:
        case kHitTitleBar: return 518;
        case 408: return 546;
        case 409: return 547;
        default: return 0;
    }
}

void COrdersWindow::DragMove(int32_t mx, int32_t my) {
    if (!m_bMoving) return;
    const int32_t x0 = m_nX, y0 = m_nY;
    CWindow::DragMove(mx, my);
    // The list is moved by how far the window really went, measured after the base class has moved
    // it. Going from x = 100 to 112 shifts the list by 12, and no movement leaves it alone.
    if ((m_nX == x0 && m_nY == y0) || !m_pList) return;
    host::Rect old{};
    m_pList->MoveBy(m_nX - x0, m_nY - y0, &old);
    // The place the list has left must be marked for redrawing, or its old picture could remain on
    // the screen.
    AddDirtyRect(old);
}

void COrdersWindow::Draw() {
    DrawFrame();
    if (!g_pDisplayDevice || m_rcClient.empty()) return;
    g_pDisplayDevice->FillRect(m_rcClient.left, m_rcClient.top, m_rcClient.width(), m_rcClient.height(), 240);
    if (!m_pButtons) return;
    int32_t x, y;
    ClientToScreen(m_rcButton1.left, m_rcButton1.top, &x, &y);
    // Each button has two pictures: 0 and 1 for the first, 2 and 3 for the second. The names view
    // draws 0 and 3, the orders view 1 and 2.
    m_pButtons->Draw(x, y, m_bNamesView ? 0 : 1, m_rcClient);
    ClientToScreen(m_rcButton2.left, m_rcButton2.top, &x, &y);
    m_pButtons->Draw(x, y, m_bNamesView ? 3 : 2, m_rcClient);
}
