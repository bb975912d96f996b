/*
 * Shows one map tile in a window: a cached picture of text and icons, with a portrait and controls
 * for a place the player's gang runs. Refresh copies the tile's state into m_V under the world
 * lock and sets the control states; ComposeText then turns m_V and the current page into a
 * surface, which Draw only blits. Clicks go through HitTest to HandlePress and HandleRelease,
 * which send commands and set m_bAwaiting; the game changes the world, and a later Update reads it
 * back. So Refresh has to run before ComposeText and UpdateCaption. Open windows share one counted
 * sprite sheet.
 */
#include "screens/building_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/economy.h"
#include "gang/hood.h"
#include "host/clock.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_tile.h"
#include "map/premises.h"
#include "map/warehouse.h"
#include "net/net_session.h"
#include "people/gang_member.h"
#include "screens/accountant_pages.h"
#include "screens/face_set.h"
#include "screens/game_screen.h"
#include "screens/portrait.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "ui/mouse_pointer.h"
#include "ui/sprite_button.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"

namespace {

// Text is composed on a surface of 440 rows, because its height is unknown until it has been
// written; FitToText then cuts the surface down, but not below 204 rows.
constexpr int32_t kSurfaceRows = 440;
constexpr int32_t kMinSurfaceRows = 204;
// A question page has this fixed height instead of fitting its text, as the Yes and No buttons sit
// at row 120 of the client area.
constexpr int32_t kQuestionHeight = 148;
constexpr int32_t kTransparent = 255;
constexpr int32_t kNameColour = 21;
constexpr int32_t kWarning = 176;
// Colour passed with the newline that finishes a half-written line in WriteGoods and FitToText.
constexpr int32_t kLineEnd = 64;
// Bits of GetPlotFlags. 0x100 lights icon 100, 0x40 means the place is not trading, and either
// 0x80 or 0x200 disables icons 100, 102 and 103.
constexpr uint16_t kStatusOpen = 0x100, kStatusClosed = 0x40, kStatusShut = 0x80, kStatusForSale = 0x200;
// The five column steps between a label and its value.
const char kColumns[] = "\x01\x01\x01\x01\x01";
// Indexed with a gang code masked to 0-3, so the table needs exactly four entries.
const uint8_t kGangColours[4] = {188, 8, 227, 209};
// The star rating by a quarter of the skill average.
const int32_t kStars[16] = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};

// The first window to reach OnCreate loads the sheet, and the last counted one to close or be
// destroyed deletes it. Each window's m_bCounted records whether it holds a share.
CSpriteSet* SharedSheet = nullptr;
int32_t SharedSheetUsers = 0;

// Stores the low 16 bits, low byte first. The record must already be long enough, which is why
// Command sizes it before a field is written.
void Put16(std::vector<uint8_t>& r, size_t at, uint32_t v) {
    r[at] = static_cast<uint8_t>(v);
    r[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& r, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) r[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Starts a record of the given length with the command kind in bytes 0-1. The rest is zero, so a
// field that a builder leaves out reaches the session as 0.
BuildingCommand Command(int kind, size_t length) {
    BuildingCommand c;
    c.kind = kind;
    c.record.assign(length, 0);
    Put16(c.record, 0, static_cast<uint32_t>(kind));
    return c;
}

int32_t IdOf(const CEntity* e) {
    return e ? e->m_Id : 0;
}

// A person of the record: the pointer field stays 0, the object kind and id name him.
BuildingCommand PersonCommand(int kind, size_t length, const CEntity* person) {
    BuildingCommand c = Command(kind, length);
    // With no person, both the kind and the id are written as 0. The id ends at byte 16, so a
    // person record needs a length of at least 16.
    Put16(c.record, 8, static_cast<uint32_t>(person ? GetNetObjectKind(person) : 0));
    Put32(c.record, 12, static_cast<uint32_t>(IdOf(person)));
    return c;
}

// Tile coordinates go in bytes 2-3 and 4-5 as signed 16-bit values, so a tile record needs at
// least 6 bytes; the two toggles ask for 8 and put their flag in byte 6.
BuildingCommand TileCommand(int kind, size_t length, int x, int y) {
    BuildingCommand c = Command(kind, length);
    Put16(c.record, 2, static_cast<uint32_t>(static_cast<int16_t>(x)));
    Put16(c.record, 4, static_cast<uint32_t>(static_cast<int16_t>(y)));
    return c;
}

// Decides by the numeric kind, 26 to 31, and accepts null. GangOf uses the class instead, so
// callers that want a gang number test both.
bool IsGangMember(const CEntity* e) {
    return e && e->m_Kind >= 26 && e->m_Kind <= 31;
}

std::string Money(int32_t amount) {
    char buffer[32];
    FormatMoneyText(buffer, amount);
    return buffer;
}

// The legal record wins if both are set; with neither, the name is "Unknown".
std::string RecordName(const EconomicsRef& ref) {
    if (ref.legal) return ref.legal->m_szName;
    if (ref.illegal) return ref.illegal->m_szName;
    return "Unknown";
}

// Gives 31 for null or for someone who is not a gang member. That lies outside the 0-3 range the
// text writers accept, so no gang line is written for such a person.
int GangOf(const CEntity* e) {
    const auto* m = dynamic_cast<const CGangMember*>(e);
    return m ? m->GetGang() : 31;
}

// The city's gang code picks the colour, not the gang number; without a city the number itself
// stands in. Masking with 3 keeps the index inside the table.
int32_t GangColour(int gang) {
    return g_pCity ? kGangColours[g_pCity->GetGangCode(gang) & 3] : kGangColours[gang & 3];
}

const char* GangName(int gang) {
    CGangLeader* l = g_pCity ? g_pCity->GetGangLeader(gang) : nullptr;
    return l ? l->m_szGangName : "";
}

CGangLeader* PlayerLeader() {
    return g_pCity ? g_pCity->m_pPlayerGang : nullptr;
}

// The premises at the tile's headquarters position of the player's gang.
bool AtHeadquarters(const CMapTile* tile) {
    const CGangLeader* l = PlayerLeader();
    return l && tile && l->m_BasePos.m_X == tile->m_X && l->m_BasePos.m_Y == tile->m_Y;
}

// Calls f once for each of the three goods with crates, free space, value and index 0-2, hiding
// which class holds the stock. A tile of another class gets no calls, so callers must preset their
// results.
template <typename F>
void ForGoods(CMapTile* tile, F f) {
    // Warehouses are kept out of this branch by kind, so that they reach their own branch below,
    // where the first value comes from GetStock1.
    if (auto* b = BuildingOf(tile); b && tile->GetKind() != kTileWarehouse) {
        f(b->GetCrates1(), b->GetFreeSpace1(), b->GetValue1(), 0);
        f(b->GetCrates2(), b->GetFreeSpace2(), b->GetValue2(), 1);
        f(b->GetCrates3(), b->GetFreeSpace3(), b->GetValue3(), 2);
    } else if (auto* p = dynamic_cast<CBusinessPremises*>(tile)) {
        f(p->GetCrates1(), p->GetFreeSpace1Checked(), p->GetValue1(), 0);
        f(p->GetCrates2(), p->GetFreeSpace2Checked(), p->GetValue2(), 1);
        f(p->GetCrates3(), p->GetFreeSpace3Checked(), p->GetValue3(), 2);
    } else if (auto* w = dynamic_cast<CWarehouse*>(tile)) {
        f(w->GetCrates1(), w->GetFreeSpace1(), w->GetStock1(), 0);
        f(w->GetCrates2(), w->GetFreeSpace2(), w->GetValue2(), 1);
        f(w->GetCrates3(), w->GetFreeSpace3(), w->GetValue3(), 2);
    }
}

// Finds the class that can price the work; a tile of none of these classes costs 0.
int32_t WorkCost(CMapTile* tile) {
    if (auto* b = BuildingOf(tile)) return b->GetRepairCost();
    if (auto* p = dynamic_cast<CBusinessPremises*>(tile)) return p->GetRepairCost();
    if (auto* w = dynamic_cast<CWarehouse*>(tile)) return w->GetRepairCost();
    if (auto* c = dynamic_cast<CCharityBuilding*>(tile)) return c->GetRepairCost();
    return 0;
}

}  // namespace

// Game commands -------------------------------------------------------------------------------

BuildingCommand MakeSetWageCommand(const CEntity* runner, int32_t wage) {
    // The wage follows the person fields as a 32-bit value in bytes 16-19, which fills the 20-byte
    // record.
    BuildingCommand c = PersonCommand(3, 20, runner);
    Put32(c.record, 16, static_cast<uint32_t>(wage));
    return c;
}

// Carries the wanted state, not a request to flip it, and reduces any nonzero value to 1.
BuildingCommand MakeToggleOpenCommand(int x, int y, int on) {
    BuildingCommand c = TileCommand(4, 8, x, y);
    c.record[6] = on ? 1 : 0;
    return c;
}

BuildingCommand MakeToggleFlagCommand(int x, int y, int on) {
    BuildingCommand c = TileCommand(5, 8, x, y);
    c.record[6] = on ? 1 : 0;
    return c;
}

BuildingCommand MakeShutDownCommand(int x, int y) {
    return TileCommand(6, 6, x, y);
}
BuildingCommand MakeSellCommand(int x, int y) {
    return TileCommand(7, 6, x, y);
}
BuildingCommand MakeSackCommand(const CEntity* runner) {
    return PersonCommand(8, 16, runner);
}

// The layout differs from the other tile commands: coordinates at bytes 8 and 10, the leader's
// kind at 12 and his id at 16. TileCommand would put the coordinates at 2 and 4, so it can't be
// used here.
BuildingCommand MakeTakeChargeCommand(const CEntity* leader, int x, int y) {
    BuildingCommand c = Command(9, 20);
    Put16(c.record, 8, static_cast<uint32_t>(static_cast<int16_t>(x)));
    Put16(c.record, 10, static_cast<uint32_t>(static_cast<int16_t>(y)));
    Put16(c.record, 12, static_cast<uint32_t>(leader ? GetNetObjectKind(leader) : 0));
    Put32(c.record, 16, static_cast<uint32_t>(IdOf(leader)));
    return c;
}

// Hands the record to the session and returns its result, or 0 when there is no session and
// nothing was sent.
int IssueBuildingCommand(BuildingCommand command) {
    if (!g_pNetSession) return 0;
    return g_pNetSession->IssueCommand(command.kind, command.record.data(),
                                       static_cast<int>(command.record.size()));
}

// Tells whether the controls may be used now. While the week is ending, only windows in layer 1
// may act; otherwise enough of the week must remain.
int MayActNow() {
    if (!g_pCity) return 0;
    if (g_pCity->m_WeekEnding) return GetWindowLayer() == 1 ? 1 : 0;
    // A scale of 0 counts as 1 to avoid dividing by zero. With a scale of 4, 20000 left gives 5000
    // and is allowed, while 19999 gives 4999 and is refused.
    const uint32_t scale = g_pCity->m_ClockScale ? g_pCity->m_ClockScale : 1;
    return g_pCity->GetWeekTimeLeft() / scale > 4999 ? 1 : 0;
}

// Averages two skills and looks up a rating counted in half stars. Skills 28 and 32 average 30, a
// quarter of that is 7, and entry 7 is 5, which Draw shows as two and a half stars.
int32_t StarRating(int32_t skill1, int32_t skill2) {
    // Skills run to 63; a higher average keeps the top rating.
    const int32_t index = std::clamp((skill1 + skill2) / 2 / 4, 0, 15);
    return kStars[index];
}

const char* SecurityWord(int s) {
    return s <= 0 ? "None" : s <= 4 ? "Low" : s <= 8 ? "Medium" : s <= 14 ? "High" : "Very High";
}

// Takes a percentage where 100 means demand equals supply. The bounds are uneven: 90 is still
// "Poor", 91 to 109 is "Stable" and 130 starts "Booming".
const char* MarketWord(int32_t p) {
    return p < 70 ? "Slumped" : p <= 90 ? "Poor" : p <= 109 ? "Stable" : p <= 129 ? "Good" : "Booming";
}

// The window ----------------------------------------------------------------------------------

CSpriteSet* CBuildingWindow::Sheet() {
    return SharedSheet;
}

// Sets the window's behaviour flags first and lays it out last. The sheet and the buttons wait for
// OnCreate, so drawing and hit testing have to cope with their being null.
CBuildingWindow::CBuildingWindow(int32_t x, int32_t y, int32_t width, int32_t height)
    : CWindow(x, y, width, height) {
    m_bMovable = 1;
    m_bResizable = 1;
    m_bClickable = 1;
    m_bRightDragEnabled = 0;
    m_bCloseRequest = 0;
    m_nIconStrip = 0;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    Relayout();
}

// Covers a window destroyed without OnClose. After OnClose the portrait and buttons are already
// null and m_bCounted is 0, so nothing is given back twice.
CBuildingWindow::~CBuildingWindow() {
    if (m_pPortrait && g_pFaceSet) g_pFaceSet->ReleasePortrait(m_pPortrait);
    m_pPortrait = nullptr;
    delete m_pYes;
    delete m_pNo;
    // The test of m_bCounted must come first: the count drops only for a window that had raised
    // it.
    if (m_bCounted && --SharedSheetUsers == 0) {
        delete SharedSheet;
        SharedSheet = nullptr;
    }
}

void CBuildingWindow::OnCreate(host::Window* mainWindow) {
    m_pMainWindow = mainWindow;
    // Looks for the game screen, window type 13, in the layer this window opens in. If there is
    // none, m_pGameScreen stays null and the actions send their commands straight to the session.
    const int index = FindWindowOfType(13, GetWindowLayer());
    m_pGameScreen = index >= 0 ? dynamic_cast<CGameScreen*>(GetWindowAt(index)) : nullptr;
    // Only the first open window loads the sheet. The hit masks are built here because HitTest
    // tests the runner buttons against the sprites.
    if (!SharedSheet) {
        SharedSheet = new CSpriteSet("Graphics\\BuildingWindow.spr");
        SharedSheet->BuildHitMasks();
    }
    ++SharedSheetUsers;
    m_bCounted = 1;
    m_pYes = new CSpriteButton(10, 120, 6);
    m_pNo = new CSpriteButton(m_nWidth - 64, 120, 8);
}

// Gives up what OnCreate and ComposeText acquired. The destructor may run afterwards, so each
// pointer is nulled and the share in the sheet is marked as returned.
void CBuildingWindow::OnClose() {
    // A wage changed with the spinner is held back until the wage page is left, so closing the
    // window from that page has to send it here.
    ApplyWage();
    if (g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pTextSurface);
    m_pTextSurface.reset();
    if (m_pPortrait && g_pFaceSet) g_pFaceSet->ReleasePortrait(m_pPortrait);
    m_pPortrait = nullptr;
    if (m_bCounted && --SharedSheetUsers == 0) {
        delete SharedSheet;
        SharedSheet = nullptr;
    }
    m_bCounted = 0;
    // Loops over the addresses of the members, not their values, so that the members themselves
    // end up null.
    for (CSpriteButton** b : {&m_pYes, &m_pNo}) {
        if (!*b) continue;
        (*b)->Release();
        delete *b;
        *b = nullptr;
    }
}

void CBuildingWindow::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    // A lost surface has lost its picture, and the text on it was drawn only once, so it has to be
    // composed again rather than merely restored.
    if (m_pTextSurface && m_pTextSurface->isLost() != host::DisplayResult::Ok) {
        m_pTextSurface.reset();
        ComposeText();
        UpdateCaption();
    }
    if (SharedSheet) SharedSheet->Load();
    if (m_pYes) CSpriteButton::ReloadSheet(mainWindow);
}

int32_t CBuildingWindow::TileX() const {
    return m_pTile ? m_pTile->m_X : 0;
}
int32_t CBuildingWindow::TileY() const {
    return m_pTile ? m_pTile->m_Y : 0;
}

// Points the window at another tile. The old runner's portrait is returned and the control states
// cleared before Refresh fills in the new ones; the text and caption come last because they read
// the values Refresh stores.
void CBuildingWindow::SetBuilding(CMapTile* tile, int32_t a, int32_t b) {
    m_pTile = tile;
    m_nOpenerA = a;
    m_nOpenerB = b;
    if (m_pPortrait && g_pFaceSet) g_pFaceSet->ReleasePortrait(m_pPortrait);
    m_pPortrait = nullptr;
    std::memset(m_abStates, 0, sizeof m_abStates);
    Refresh();
    ComposeText();
    UpdateCaption();
}

// Refresh --------------------------------------------------------------------------------------

void CBuildingWindow::Refresh() {
    // Takes a fresh snapshot of the tile and works out which controls are usable. An open question
    // or wage page is dropped, because the page returns to plain or information; that is how a
    // page closes once its command has gone through.
    m_V = Values{};
    // Control states are 0 for released, 1 for pressed or switched on, and 2 for disabled, which
    // HitTest refuses to report as a click.
    for (int i = kIcon100; i <= kWageDown; ++i) m_abStates[i] = 0;
    m_nPage = kPagePlain;
    m_bSettingUp = 0;
    CMapTile* tile = m_pTile;
    const int index = FindWindowIndex(this);
    // A window that is in the manager's list changes its strip through the manager; one that is
    // not in it yet sets the field and lays itself out.
    auto strip = [&](int s) {
        if (index >= 0)
            SetWindowIconStrip(index, s);
        else
            m_nIconStrip = s, Relayout();
    };
    if (!tile) {
        strip(0);
        return;
    }
    // Guards the reads of the game world from here on. The lock ends with the function, so
    // ComposeText, called next, takes it anew.
    host::CriticalSectionLock hold(WorldLock);
    m_V.kind = tile->GetKind();
    m_V.outside = m_V.kind == kTileCityLimit;
    m_V.municipal = m_V.kind == kTileMunicipal;
    m_V.alley = m_V.kind == kTileAlley;
    auto* plot = PlotOf(tile);
    // City limits, municipal buildings, alleys and tiles without a plot have no runner, owner or
    // figures, so the snapshot keeps its defaults and the window gets no icons.
    if (m_V.outside || m_V.municipal || m_V.alley || !plot) {
        m_V.runnerShown = 0;
        strip(0);
        return;
    }
    const int pg = PlayerGangNumber();
    CGangLeader* leader = PlayerLeader();
    m_V.runner = plot->GetRunner();
    // The player's own leader is not shown as a runner, since he can't be sacked or paid here. The
    // headquarters test below makes the one exception.
    m_V.runnerShown = m_V.runner && m_V.runner != leader ? 1 : 0;
    m_V.owner = plot->GetOwner();
    m_V.runByPlayer = tile->IsRunByPlayer();
    m_V.known = plot->HasGangFlag(pg);
    m_V.security = plot->CountDefenders();
    m_V.value = plot->GetDistrictValue();
    // A business waiting out its idle weeks has gone bankrupt.
    m_V.bankrupt = plot->GetIdleWeeks() != 0;
    m_V.empty = plot->IsVacant();
    m_V.level = plot->GetLevel();
    // Level 4 makes WriteMarketLines say "Setting up", whatever the trading flag holds.
    m_bSettingUp = m_V.level == 4;
    m_V.emptyUnknown = m_V.empty && !m_V.known;
    const uint16_t status = plot->GetPlotFlags();
    m_V.trading = (status & kStatusClosed) == 0;
    if (auto* b = BuildingOf(tile);
        b && (m_V.kind == kTileBusiness || m_V.kind == kTileGarage || m_V.kind == kTileCivilian)) {
        m_V.rating = b->GetProsperity();
        m_V.profit = b->GetWeeklyYield();
        // Market strength is demand as a percentage of supply: demand 90 against supply 120 gives
        // 75, shown as "Poor". No supply gives 0 rather than a division by zero.
        if (g_pCity)
            if (CEconomicsRecord* r = g_pCity->m_Economy.GetRecord(b->GetBusinessType()))
                m_V.marketPercent = r->m_nSupply ? r->m_nDemand * 100 / r->m_nSupply : 0;
        m_V.building = m_V.market = 1;
    } else if (m_V.kind == kTileCharity) {
        m_V.profit = plot->GetWeeklyYield();
    } else if (m_V.kind == kTileWarehouse) {
        m_V.profit = plot->GetWeeklyYield();
        m_V.warehouse = 1;
    } else if (auto* p = dynamic_cast<CBusinessPremises*>(tile)) {
        m_V.profit = p->GetWeeklyYield();
        // Illegal trades have no demand and supply here; the illegal economy's figure goes through
        // the same word scale.
        m_V.marketPercent = g_pCity ? g_pCity->m_IllegalEconomy.GetProfit(p->m_BusinessType) : 0;
        m_V.premises = 1;
        // Business type 10 gets no market lines. At the player's headquarters position its runner
        // is shown even if he is the leader himself.
        if (p->m_BusinessType == 10) {
            if (AtHeadquarters(tile)) m_V.runnerShown = 1;
        } else {
            m_V.market = 1;
        }
    }
    if (!m_V.premises && g_pCity) {
        // Blocks are five tiles wide with the main premises on the middle tile. Tile (13, 7)
        // rounds down to block corner (10, 5), so its centre is (12, 7). This tile is the front if
        // the centre's premises name it as their front position.
        const int cx = tile->m_X / 5 * 5 + 2, cy = tile->m_Y / 5 * 5 + 2;
        if (auto* centre = dynamic_cast<CBusinessPremises*>(g_pCity->GetTile(cx, cy)))
            m_V.front = centre->m_FrontPos.m_X == tile->m_X && centre->m_FrontPos.m_Y == tile->m_Y;
    }

    if (m_V.runByPlayer) {
        m_nPage = kPageInfo;
        strip(7);
        // Icons 100 and 101 exclude each other: while the level is nonzero only 101 can be used,
        // and at level 0 only 100. The tests further down can still disable 100.
        if (m_V.level != 0) {
            m_abStates[kIcon100] = 2;
            m_abStates[kIcon101] = plot->GetFlagBit1() ? 1 : 0;
        } else {
            m_abStates[kIcon101] = 2;
            m_abStates[kIcon100] = (status & kStatusOpen) ? 1 : 0;
        }
        if (m_V.runnerShown && m_V.runner) {
            if (auto* m = dynamic_cast<CGangMember*>(m_V.runner)) {
                const auto* h = dynamic_cast<const CHood*>(m);
                // Only hoods of these three kinds get a star rating, drawn from organisation and
                // business skill.
                if (h && (m->m_Kind == 28 || m->m_Kind == 29 || m->m_Kind == 31))
                    m_nRating = StarRating(h->m_Skills[kOrganization], h->m_Skills[kBusiness]);
                m_nWage = m->m_nWage;
            }
        }
        // These tests only add disabled states and never lift one, so several may apply to the
        // same tile. Icon 102 shuts the business down and icon 103 sells it.
        if (m_V.front) m_abStates[kIcon102] = m_abStates[kIcon103] = 2;
        if (m_V.premises) m_abStates[kIcon103] = 2;
        if (m_V.empty) m_abStates[kIcon100] = m_abStates[kIcon102] = 2;
        if (status & (kStatusShut | kStatusForSale))
            m_abStates[kIcon100] = m_abStates[kIcon102] = m_abStates[kIcon103] = 2;
        auto* p = dynamic_cast<CBusinessPremises*>(tile);
        // The headquarters can't be shut down, and its runner can't be sacked, replaced or given
        // another wage, so those controls are all disabled.
        if (p && p->m_BusinessType == 10 && AtHeadquarters(tile)) {
            m_abStates[kIcon100] = m_abStates[kIcon102] = 2;
            m_abStates[kButton408] = m_abStates[kButton409] = m_abStates[kButton410] = 2;
        }
    } else {
        strip(0);
    }
    // In window layer 0 the three runner buttons are disabled whoever runs the place.
    if (GetWindowLayer() == 0) m_abStates[kButton408] = m_abStates[kButton409] = m_abStates[kButton410] = 2;
    // The wage stays within 0 to 999; the arrow that would leave that range starts out disabled.
    m_abStates[kWageUp] = m_nWage >= 999 ? 2 : 0;
    m_abStates[kWageDown] = m_nWage <= 0 ? 2 : 0;
}

void CBuildingWindow::UpdateCaption() {
    if (!m_pTile) return;
    std::string name = "Unknown";
    const int kind = m_pTile->GetKind();
    auto* plot = PlotOf(m_pTile);
    const bool centre = m_pTile->m_X % 5 == 2 && m_pTile->m_Y % 5 == 2;
    // Premises and the middle tile of a block give their name away only once the player's gang
    // knows the place; until then the caption stays "Unknown". The other kinds below show their
    // name at once.
    if ((kind == kTilePlot && centre) || kind == kTilePremises) {
        if (m_V.known && plot) name = RecordName(plot->GetEconomicsRecord());
    } else if (kind == kTilePlot || kind == kTileBusiness || kind == kTileWarehouse || kind == kTileCharity ||
               kind == kTileMunicipal || kind == kTileCivilian || kind == kTileCityLimit) {
        if (plot) name = RecordName(plot->GetEconomicsRecord());
    } else if (kind == kTileAlley) {
        name = "An alley";
    }
    if (m_V.front) name += " (Front)";
    SetCaption(name.c_str(), 3, 0);
}

// Drawing --------------------------------------------------------------------------------------

void CBuildingWindow::Draw() {
    // Paints from the snapshot and the composed surface without reading the map, so it takes no
    // world lock. The text goes down first and the portrait, stars and buttons over it.
    DrawFrame();
    if (!g_pDisplayDevice || m_rcClient.empty()) return;
    const host::Rect clip = m_rcClient;
    const int32_t ox = m_rcClient.left, oy = m_rcClient.top;
    if (m_pTextSurface)
        g_pDisplayDevice->BltFastToBack(m_pTextSurface.get(), ox, oy, 0, 0,
                                        std::min(m_rcClient.width(), m_nWidth),
                                        std::min(m_rcClient.height(), m_nSurfaceHeight), clip);
    if (m_pPortrait && m_V.runnerShown) {
        m_pPortrait->Draw(nullptr, ox, oy, clip);
        if (SharedSheet) {
            int32_t x = ox + 70;
            // The rating counts half stars. A rating of 5 draws frame 10 at offsets 70 and 86,
            // then the half star, frame 11, at 102.
            for (int32_t i = 0; i < m_nRating / 2; ++i, x += 16) SharedSheet->Draw(x, oy + 35, 10, clip);
            if (m_nRating & 1) SharedSheet->Draw(x, oy + 35, 11, clip);
        }
    } else if (!m_V.outside && !m_V.municipal && !m_V.alley && SharedSheet) {
        SharedSheet->Draw(ox, oy, 9, clip);
    }
    // Strip 7 is set only for places the player's gang runs, so everything below is left off for
    // other tiles.
    if (m_nIconStrip != 7) return;
    for (int i = 0; i < 4; ++i) {
        if (m_abStates[i] == 1)
            DrawTitleIcon(100 + i);
        else if (m_abStates[i] == 2)
            DrawTitleIcon(104 + i);
    }
    // Each button has three frames in a row, one per state: 0-2, 3-5 and 6-8. Adding the state to
    // the button's first frame selects the picture.
    if (m_V.runnerShown && SharedSheet) {
        SharedSheet->Draw(ox + 70, oy + 49, m_abStates[kButton408], clip);
        SharedSheet->Draw(ox + 96, oy + 49, m_abStates[kButton409] + 3, clip);
        SharedSheet->Draw(ox + 122, oy + 49, m_abStates[kButton410] + 6, clip);
    }
    if (m_nPage == kPageWage && m_pGameScreen)
        m_pGameScreen->PaintMoneyClip(ox + 20, oy + 70, m_nWage, m_abStates[kWageUp], m_abStates[kWageDown]);
    if (m_nPage == kPageShutDown || m_nPage == kPageSell || m_nPage == kPageSack) {
        if (m_pYes) {
            m_pYes->SetPressed(m_abStates[kYes]);
            m_pYes->MoveAndDraw(ox + 10, oy + 120, clip);
        }
        if (m_pNo) {
            m_pNo->SetPressed(m_abStates[kNo]);
            m_pNo->MoveAndDraw(ox + m_rcClient.width() - 64, oy + 120, clip);
        }
    }
}

// Input ----------------------------------------------------------------------------------------

int32_t CBuildingWindow::HitTest() {
    // Refines the base result with this window's controls. A disabled control, or one used when
    // MayActNow says no, comes back as kHitStripBand, for which HandlePress has no case.
    const int32_t hit = CWindow::HitTest();
    const int may = MayActNow();
    CTooltips* tips = GetTooltips();
    if (hit >= 100 && hit <= 103) {
        // The tooltip is set before the state is checked, so a disabled icon still explains
        // itself. Hits 100-103 use texts 77-80.
        if (tips && !GetHelpPointerMode()) tips->SetTextId(hit - 23, host::Point{m_nIconX, m_nIconY});
        return m_abStates[hit - 100] != 2 && may ? hit : kHitStripBand;
    }
    if (hit != kHitClient) return hit;
    const int32_t mx = MouseX, my = MouseY;
    const int32_t ox = m_rcClient.left, oy = m_rcClient.top;
    if (m_V.runnerShown && SharedSheet) {
        static const int32_t kX[3] = {70, 96, 122};
        for (int i = 0; i < 3; ++i) {
            // Tests the released frame of each button, whichever state is drawn, so the clickable
            // shape does not change while the button is pressed.
            if (!SharedSheet->HitTest(ox + kX[i], oy + 49, 3 * i, mx, my)) continue;
            if (tips) tips->SetTextId(420 + i, host::Point{ox + kX[i], oy + 49 + 40});
            return m_abStates[kButton408 + i] != 2 && may ? 408 + i : kHitStripBand;
        }
    }
    // Yes and No exist only on the three question pages, and they too are refused while the player
    // may not act.
    if ((m_nPage == kPageShutDown || m_nPage == kPageSell || m_nPage == kPageSack) && may) {
        auto inside = [mx, my](const CSpriteButton* b) {
            return b && mx >= b->m_nLeft && mx <= b->m_nRight && my >= b->m_nTop && my <= b->m_nBottom;
        };
        // Moves the buttons to the window's present position before testing, so the result does
        // not depend on when Draw last placed them. Both edges count as inside.
        if (m_pYes) m_pYes->Offset(ox + 10 - m_pYes->m_nLeft, oy + 120 - m_pYes->m_nTop);
        if (m_pNo) m_pNo->Offset(ox + m_rcClient.width() - 64 - m_pNo->m_nLeft, oy + 120 - m_pNo->m_nTop);
        if (inside(m_pYes)) return 411;
        if (inside(m_pNo)) return 412;
    }
    // The arrows of the wage display report 199 for up and 200 for down, the two codes StepSpinner
    // reacts to.
    if (m_nPage == kPageWage && m_pGameScreen)
        if (int32_t c =
                m_pGameScreen->HitMoneyClip(ox + 20, oy + 70, m_abStates[kWageUp], m_abStates[kWageDown]))
            return c;
    return hit;
}

int32_t CBuildingWindow::GetHelpTopic(int32_t hit) {
    if (hit == kHitClient || hit == kHitTitleBar) return 507;
    if (hit == kHitStripBand) return 523;
    // The four icons map to topics 511-514 and the runner buttons 408-410 follow on at 515-517.
    if (hit >= 100 && hit <= 103) return hit + 411;
    if (hit >= 408 && hit <= 410) return hit + 107;
    return 0;
}

int32_t CBuildingWindow::GetCursorForHit(int32_t hit) {
    // Shows cursor 9 for as long as a command is outstanding, here or on the game screen.
    if ((m_pGameScreen && m_pGameScreen->m_bNetworkBusy) || m_bAwaiting) return 9;
    return CWindow::GetCursorForHit(hit);
}

// Changes only the height. The invalidation comes before the resize, while the window still has
// its old extent, and an unchanged height costs nothing.
void CBuildingWindow::SetClientHeight(int32_t height) {
    if (m_rcClient.height() == height) return;
    InvalidateAll(1);
    SetClientSize(m_rcClient.width(), height);
}

// Sends the wage once, however many spinner steps led to it. It does nothing if no step was taken,
// so callers may call it whenever they leave the wage page.
void CBuildingWindow::ApplyWage() {
    if (!m_bWageChanged) return;
    // Cleared before the runner is checked, so a change whose runner has gone is dropped and not
    // sent for a later one.
    m_bWageChanged = 0;
    auto* runner = dynamic_cast<CGangMember*>(m_V.runner);
    if (!runner || !m_V.runnerShown) return;
    if (m_pGameScreen)
        m_pGameScreen->ActSetWage(runner, m_nWage);
    else
        IssueBuildingCommand(MakeSetWageCommand(runner, m_nWage));
    m_bAwaiting = 1;
}

// Flips the icon at once for feedback and sends the resulting state. The real state arrives when
// Update refreshes, which overwrites the icon if the command had no effect.
void CBuildingWindow::Toggle(int icon) {
    uint8_t& s = m_abStates[icon];
    s = s ? 0 : 1;
    if (icon == kIcon100) {
        if (m_pGameScreen)
            m_pGameScreen->ActToggleOpen(TileX(), TileY(), s);
        else
            IssueBuildingCommand(MakeToggleOpenCommand(TileX(), TileY(), s));
    } else {
        if (m_pGameScreen)
            m_pGameScreen->ActToggleFlag(TileX(), TileY(), s);
        else
            IssueBuildingCommand(MakeToggleFlagCommand(TileX(), TileY(), s));
    }
    // Tells Update to read the world again once the command has been carried out. The other action
    // methods end the same way.
    m_bAwaiting = 1;
}

void CBuildingWindow::ShutDown() {
    if (m_pGameScreen)
        m_pGameScreen->ActShutDown(TileX(), TileY());
    else
        IssueBuildingCommand(MakeShutDownCommand(TileX(), TileY()));
    m_bAwaiting = 1;
}

void CBuildingWindow::Sell() {
    if (m_pGameScreen)
        m_pGameScreen->ActSell(TileX(), TileY());
    else
        IssueBuildingCommand(MakeSellCommand(TileX(), TileY()));
    m_bAwaiting = 1;
}

void CBuildingWindow::Sack() {
    auto* runner = dynamic_cast<CGangMember*>(m_V.runner);
    if (runner) {
        if (m_pGameScreen)
            m_pGameScreen->ActSack(runner);
        else
            IssueBuildingCommand(MakeSackCommand(runner));
    }
    // Set even without a runner to sack; Update then refreshes, which closes the question page.
    m_bAwaiting = 1;
}

// Names the player's leader as the new runner, not the person now in charge.
void CBuildingWindow::TakeCharge() {
    CGangLeader* leader = PlayerLeader();
    if (m_pGameScreen)
        m_pGameScreen->ActTakeCharge(leader, TileX(), TileY());
    else
        IssueBuildingCommand(MakeTakeChargeCommand(leader, TileX(), TileY()));
    m_bAwaiting = 1;
}

void CBuildingWindow::Render() {
    ComposeText();
}

void CBuildingWindow::RefreshAndRender() {
    Refresh();
    ComposeText();
}

// Adds the crates of the three goods as a cheap sign of change. It takes no lock, so callers must
// hold WorldLock, as ComposeText and Update do.
int32_t CBuildingWindow::GoodsSum() {
    int32_t sum = 0;
    ForGoods(m_pTile, [&sum](int crates, int, int, int) { sum += crates; });
    return sum;
}

// Compares the live plot with the snapshot: another level, a shown runner who has gone, or a
// trading place that closed. A refresh brings the snapshot into line, so the same change is not
// reported again.
bool CBuildingWindow::Stale() {
    auto* plot = PlotOf(m_pTile);
    if (!plot || m_V.outside || m_V.municipal || m_V.alley) return false;
    host::CriticalSectionLock hold(WorldLock);
    if (plot->GetLevel() != m_V.level) return true;
    if (m_V.runnerShown && m_V.runner && !plot->GetRunner()) return true;
    if ((plot->GetPlotFlags() & kStatusClosed) && m_V.trading) return true;
    return false;
}

void CBuildingWindow::HandleRelease(int32_t hit) {
    // Runs on each Update while the mouse is over the window with the button up. Clearing the
    // latch lets the next press count, even on the same control.
    m_nLatch = -1;
    m_bRepeatReady = 1;
    m_bFirstPress = 1;
    if (m_abStates[kWageUp] == 1) m_abStates[kWageUp] = 0;
    if (m_abStates[kWageDown] == 1) m_abStates[kWageDown] = 0;
    // An answer counts only if the press and the release both land on the same button; sliding off
    // it cancels. The page tells which question was being answered.
    if (m_abStates[kYes] && hit == 411) {
        if (m_nPage == kPageShutDown)
            ShutDown();
        else if (m_nPage == kPageSell)
            Sell();
        else if (m_nPage == kPageSack)
            Sack();
    } else if (m_abStates[kNo] && hit == 412) {
        // A "No" releases the control that opened the question and goes back to the information
        // page without sending anything.
        if (m_nPage == kPageShutDown)
            m_abStates[kIcon102] = 0;
        else if (m_nPage == kPageSell)
            m_abStates[kIcon103] = 0;
        else if (m_nPage == kPageSack)
            m_abStates[kButton408] = 0;
        m_nPage = kPageInfo;
        Render();
    } else if (m_abStates[kButton409] == 1 && hit == 409) {
        TakeCharge();
        // Disabled at once so that a second click can't send the command again; the refresh after
        // the command sets the state anew.
        m_abStates[kButton409] = 2;
    }
    m_abStates[kYes] = m_abStates[kNo] = 0;
    // The button was pressed but released elsewhere, so it comes back up. A disabled state of 2 is
    // left alone.
    if (m_abStates[kButton409] == 1) m_abStates[kButton409] = 0;
}

void CBuildingWindow::HandlePress(int32_t hit) {
    // Update calls this on each pass while the button is held, so the latch makes a held control
    // act once. Moving on to another control while holding counts as a new press.
    if (hit == m_nLatch) return;
    m_nLatch = hit;
    switch (hit) {
        case kHitCloseBox:
            PlayClickSound();
            m_bCloseRequest = 1;
            // The listener is told which window wants to close by its index, packed into the
            // pointer argument.
            NotifyListener(1, reinterpret_cast<void*>(static_cast<intptr_t>(FindWindowIndex(this))), 0);
            break;
        case 100:
            Toggle(kIcon100);
            break;
        case 101:
            Toggle(kIcon101);
            break;
        case 102:
            if (m_abStates[kIcon102] == 0) {
                // Leaving the wage page has to send the pending wage and release its button, since
                // a different page takes over.
                if (m_nPage == kPageWage) {
                    ApplyWage();
                    m_abStates[kButton410] = 0;
                }
                if (m_abStates[kButton408] == 1) m_abStates[kButton408] = 0;
                m_abStates[kIcon102] = 1;
                m_nPage = kPageShutDown;
            } else {
                m_abStates[kIcon102] = 0;
                m_nPage = kPageInfo;
            }
            Render();
            break;
        case 103:
            if (m_abStates[kIcon103] == 0) {
                m_abStates[kIcon103] = 1;
                m_nPage = kPageSell;
            } else {
                m_abStates[kIcon103] = 0;
                m_nPage = kPageInfo;
            }
            Render();
            break;
        case 408:
            if (m_abStates[kButton408] == 0) {
                if (m_nPage == kPageWage) {
                    ApplyWage();
                    m_abStates[kButton410] = 0;
                }
                m_abStates[kButton408] = 1;
                m_nPage = kPageSack;
            } else {
                m_abStates[kButton408] = 0;
                m_nPage = kPageInfo;
            }
            Render();
            break;
        case 409:
            // Only marks the button as pressed; HandleRelease sends the command if the mouse is
            // still on it.
            if (m_abStates[kButton409] != 2) m_abStates[kButton409] = 1;
            break;
        case 410:
            if (m_abStates[kButton410] == 0) {
                m_abStates[kButton410] = 1;
                // The wage display needs more height than the question pages. The text is not
                // composed again, because FitToText keeps at least this many rows on the surface.
                SetClientHeight(kMinSurfaceRows);
                m_nPage = kPageWage;
                if (m_abStates[kButton408] == 1) m_abStates[kButton408] = 0;
            } else {
                m_abStates[kButton410] = 0;
                SetClientHeight(kQuestionHeight);
                m_nPage = kPageInfo;
                Render();
                // Render has just written the wage line from the member's own record, so it still
                // shows the old sum. The new one appears with the refresh that follows the
                // command.
                ApplyWage();
            }
            break;
        case 411:
            m_abStates[kYes] = 1;
            break;
        case 412:
            m_abStates[kNo] = 1;
            break;
        default:
            break;
    }
}

// Moves the wage by one for hits 199 (up) and 200 (down). It changes only the window's copy, which
// ApplyWage sends later.
void CBuildingWindow::StepSpinner(int32_t hit) {
    if (!m_bRepeatReady || (hit != 199 && hit != 200)) return;
    const int up = hit == 199 ? kWageUp : kWageDown, other = hit == 199 ? kWageDown : kWageUp;
    if (m_abStates[up] == 2) return;
    m_abStates[up] = 1;
    // A step away from a limit makes the opposite arrow usable again.
    m_abStates[other] = 0;
    // Looks at the wage before the step: 998 is about to become 999, so the up arrow is disabled
    // now. Likewise the down arrow stops when 1 becomes 0.
    if (hit == 199 && m_nWage == 998) m_abStates[up] = 2;
    if (hit == 200 && m_nWage == 1) m_abStates[up] = 2;
    m_nWage += hit == 199 ? 1 : -1;
    m_bWageChanged = 1;
    m_bRepeatReady = 0;
    // The first step waits 300 ticks, so that a short click moves the wage by one. Later steps
    // wait 0, which gives one step per Update while the button is held.
    m_dwNextRepeat = host::tickCount() + (m_bFirstPress ? 300 : 0);
    m_bFirstPress = 0;
}

// Runs once per pass: it settles an outstanding command first, then looks for outside changes, and
// handles the mouse last, so that clicks meet up-to-date states.
void CBuildingWindow::Update() {
    CWindow::Update();
    if (m_bAwaiting) {
        // In a local game the command's effect can be read at once. In a network game it must
        // first have been carried out, and the returns below also keep the mouse from being
        // handled until then. A null session counts as local, so the last branch may use the
        // pointer.
        const bool network = g_pNetSession && g_pNetSession->IsNetworkGame();
        if (!network) {
            m_bAwaiting = 0;
            RefreshAndRender();
        } else if (m_pGameScreen) {
            if (m_pGameScreen->m_bNetworkBusy) return;
            m_bAwaiting = 0;
            RefreshAndRender();
        } else {
            if (!g_pNetSession->CommandsApplied()) return;
            m_bAwaiting = 0;
            RefreshAndRender();
        }
    }
    if (Stale()) RefreshAndRender();
    // Stock is watched only where the player may see it. The inner block releases the lock before
    // Render, which takes it itself.
    if (m_V.runByPlayer || m_V.known) {
        int32_t sum;
        {
            host::CriticalSectionLock hold(WorldLock);
            sum = GoodsSum();
        }
        if (sum != m_nGoodsTotal) Render();
    }
    // The signed difference keeps working when the tick counter wraps: from a target of
    // 0xFFFFFFF0, a count of 0x10 is 32 ticks later, not far earlier.
    if (!m_bRepeatReady && static_cast<int32_t>(host::tickCount() - m_dwNextRepeat) >= 0) m_bRepeatReady = 1;
    // Without the mouse over the window, or in help mode, presses and releases are left alone; a
    // control that is down stays down until the mouse comes back.
    if (!m_bHover || GetHelpPointerMode()) return;
    const int32_t hit = HitTest();
    if (!g_LeftButtonState) {
        HandleRelease(hit);
        return;
    }
    HandlePress(hit);
    StepSpinner(hit);
}

// The information text -------------------------------------------------------------------------

std::string CBuildingWindow::Text() const {
    // Joins the recorded pieces, column steps included, so the text can be had even when there is
    // no font or surface to draw it on.
    std::string all;
    for (const Piece& p : m_Pieces) all += p.text;
    return all;
}

// Keeps each piece and draws it if possible. The text flows on from the font's cursor, so the
// order of calls is the order on the page.
void CBuildingWindow::Write(const std::string& text, int32_t colour) {
    m_Pieces.push_back({text, colour});
    if (InterfaceFont && m_pTextSurface) InterfaceFont->WriteWrapped(text.c_str(), 0, colour);
}

void CBuildingWindow::WriteNamedLine(const char* label, const std::string& value, int32_t colour) {
    Write(std::string(label) + kColumns + value + "\n", colour);
}

// Adds the nickname only for a gang member standing on a plot the player's gang knows; the
// person's own position decides, not the tile of this window. The runner must not be null.
std::string CBuildingWindow::RunnerName(CEntity* runner) {
    char name[96];
    auto* m = dynamic_cast<CGangMember*>(runner);
    const bool known = m && g_pCity && [&] {
        auto* plot = PlotOf(g_pCity->GetTile(runner->m_Pos.m_X, runner->m_Pos.m_Y));
        return plot && plot->HasGangFlag(PlayerGangNumber());
    }();
    if (m && known)
        std::snprintf(name, sizeof name, "%s \"%s\" %s", m->GetFirstName(), m->GetNickname(),
                      m->GetSurname());
    else
        std::snprintf(name, sizeof name, "%s %s", runner->GetFirstName(), runner->GetSurname());
    return name;
}

// Writes the top of the page and swaps the portrait. The old one goes back first, so composing the
// text repeatedly holds no more than one.
void CBuildingWindow::WriteRunnerHeader(CEntity* runner) {
    if (m_pPortrait && g_pFaceSet) g_pFaceSet->ReleasePortrait(m_pPortrait);
    m_pPortrait = nullptr;
    if (InterfaceFont) {
        // A left margin of 72 keeps the name clear of the portrait drawn in the corner.
        InterfaceFont->SetLeftMargin(72);
        InterfaceFont->SetCursor(0, 4);
    }
    if (m_V.runnerShown && runner) {
        if (g_pFaceSet) m_pPortrait = g_pFaceSet->AcquirePortrait(runner);
        auto* m = dynamic_cast<CGangMember*>(runner);
        Write(RunnerName(runner), m && WantsRaise(m) ? kWarning : kNameColour);
    } else {
        Write(m_V.runByPlayer ? "You don't have anyone running this business."
                              : "Don't know who's running this place, boss.",
              0);
    }
    if (InterfaceFont) {
        // The body starts at row 75 with the normal margin, below the portrait and buttons,
        // however short the header was.
        InterfaceFont->SetLeftMargin(4);
        InterfaceFont->SetCursor(0, 75);
    }
}

// Only gangs 0 to 3 have a name and colour to show, so a runner of another number gets no line.
void CBuildingWindow::WriteControlLine(CEntity* runner) {
    if (!IsGangMember(runner)) return;
    const int gang = GangOf(runner);
    if (gang == PlayerGangNumber()) {
        Write("You are in control of this place.\n\n", 0);
    } else if (gang >= 0 && gang <= 3) {
        char line[96];
        std::snprintf(line, sizeof line, "%s is in control of this place.\n\n", GangName(gang));
        Write(line, GangColour(gang));
    }
}

// Says who collects protection from a legal business. It needs a runner as the payer and a gang
// leader as the owner, and mentions arrears only when they are owed to the player.
void CBuildingWindow::WritePaymentLine(CEntity* runner, CGangLeader* owner) {
    auto* b = BuildingOf(m_pTile);
    if (!b || !(m_V.kind == kTileBusiness || m_V.kind == kTileGarage || m_V.kind == kTileCivilian)) return;
    if (!runner || !IsGangMember(owner)) return;
    const int ownerGang = owner->m_GangNumber;
    char line[160];
    if (ownerGang == PlayerGangNumber()) {
        const int32_t owed = b->GetArrears();
        if (owed != 0) {
            std::snprintf(line, sizeof line, "\n%s is paying you $%i a week and owes you $%i.\n",
                          runner->GetSurname(), static_cast<int>(b->GetProtection()), static_cast<int>(owed));
            Write(line, kWarning);
        } else {
            std::snprintf(line, sizeof line, "\n%s is paying you $%i a week.\n", runner->GetSurname(),
                          static_cast<int>(b->GetProtection()));
            Write(line, 0);
        }
    } else if (!(IsGangMember(runner) && GangOf(runner) == ownerGang) && ownerGang >= 0 && ownerGang <= 3) {
        // Reached only if the runner does not belong to the owner's gang, as otherwise the gang
        // would be paying itself.
        std::snprintf(line, sizeof line, "\n%s is paying %s $%i a week.\n", runner->GetSurname(),
                      GangName(ownerGang), static_cast<int>(b->GetProtection()));
        Write(line, GangColour(ownerGang));
    }
}

void CBuildingWindow::WriteGoods() {
    const int kind = m_V.kind;
    if (!(kind == kTileBusiness || kind == kTileGarage || kind == kTileCivilian || kind == kTilePremises ||
          kind == kTileWarehouse))
        return;
    struct Column {
        int crates, space, value;
        bool shown;
    } columns[3]{};
    // Collects the three goods before writing, because the layout depends on which are shown. A
    // warehouse shows all three even when empty; elsewhere a column needs crates or space.
    ForGoods(m_pTile, [&](int crates, int space, int value, int i) {
        columns[i] = {crates, space, value, kind == kTileWarehouse || crates != 0 || space != 0};
    });
    if (!columns[0].shown && !columns[1].shown && !columns[2].shown) return;
    m_nGoodsTotal = columns[0].crates + columns[1].crates + columns[2].crates;
    int32_t cx = 0, cy = 0;
    if (InterfaceFont) InterfaceFont->GetCursor(&cx, &cy);
    // Finishes an open line first, so that the icon positions are measured from the start of a
    // line.
    if (cx != 0) {
        Write("\n", kLineEnd);
        if (InterfaceFont) InterfaceFont->GetCursor(&cx, &cy);
    }
    // The icons of goods 1, 2, 3 (frames 12, 14, 13).
    static const int32_t kIconFrame[3] = {12, 14, 13}, kIconX[3] = {40, 90, 140}, kIconY[3] = {5, 10, 10};
    for (int i = 0; i < 3; ++i) {
        if (!columns[i].shown) continue;
        m_Icons.push_back({kIconFrame[i], cx + kIconX[i], cy + kIconY[i]});
        if (SharedSheet && m_pTextSurface)
            SharedSheet->DrawTo(m_pTextSurface.get(), cx + kIconX[i], cy + kIconY[i], kIconFrame[i],
                                host::Rect{0, 0, m_nWidth, m_nSurfaceHeight});
    }
    // Three empty lines make room for the icons just placed, which the font knows nothing about.
    Write("\n\n\n", 0);
    std::string crates = "\nCrates:", space = "\nSpace: ", value = "\nValue: ";
    for (const Column& c : columns) {
        // The column steps are added for a hidden good too, so the next numbers stay under their
        // icons. If only good 2 is shown, its count follows six steps after "Crates:".
        crates += "\x01\x01\x01";
        space += "\x01\x01\x01";
        value += "\x01\x01\x01";
        if (!c.shown) continue;
        crates += std::to_string(c.crates);
        space += std::to_string(c.space);
        value += Money(c.value);
    }
    Write(crates, 0);
    Write(space, 0);
    Write(value, 0);
}

// Ends the text and trims window and surface to it. The cursor's row after the last newline is the
// height needed, so this has to come after the last Write.
void CBuildingWindow::FitToText() {
    int32_t cx = 0, cy = 0;
    if (InterfaceFont) InterfaceFont->GetCursor(&cx, &cy);
    if (cx != 0) {
        Write("\n", kLineEnd);
        if (InterfaceFont) InterfaceFont->GetCursor(&cx, &cy);
    }
    m_bFitted = 1;
    InvalidateAll(1);
    // A text ending at row 130 gives a client height of 130, while the surface keeps 204 rows for
    // the wage page.
    SetClientSize(m_rcClient.width(), std::max<int32_t>(cy, 1));
    // Keep a surface of at least 204 rows: the wage page shows that much of it.
    const int32_t rows = std::max(cy, kMinSurfaceRows);
    if (!g_pDisplayDevice || !m_pTextSurface) {
        m_nSurfaceHeight = rows;
        return;
    }
    SurfacePtr fitted;
    // A surface can't be shortened in place, so the rows are copied to a new one, and the old is
    // released only after that copy.
    if (g_pDisplayDevice->CreateSurface(m_nWidth, rows, fitted) && fitted) {
        FillSurfaceColour(fitted.get(), m_nWidth, rows, kTransparent);
        g_pDisplayDevice->BltFastClipped(fitted.get(), m_pTextSurface.get(), 0, 0, 0, 0, m_nWidth,
                                         std::min(rows, m_nSurfaceHeight), host::Rect{0, 0, m_nWidth, rows});
        g_pDisplayDevice->ReleaseSurface(m_pTextSurface);
        m_pTextSurface = fitted;
    }
    m_nSurfaceHeight = rows;
}

void CBuildingWindow::WriteProfitBlock() {
    if (m_V.profit > 0)
        WriteNamedLine("Profit:", Money(m_V.profit), 0);
    else if (m_V.profit == 0)
        WriteNamedLine("Profit:", "Broke even", 0);
    else
        WriteNamedLine("Loss:", Money(-m_V.profit), kWarning);
}

void CBuildingWindow::WriteValueLine() {
    WriteNamedLine("Value:", Money(m_V.value), 0);
}

void CBuildingWindow::WriteSecurityLine() {
    WriteNamedLine("Security:", SecurityWord(m_V.security), 0);
    Write("\n", 0);
}

void CBuildingWindow::WriteMarketLines() {
    WriteNamedLine("Status:", m_bSettingUp ? "Setting up" : m_V.trading ? "Trading" : "Closed", 0);
    WriteNamedLine("Market:", MarketWord(m_V.marketPercent), 0);
}

// Writes cost and time only while the level is nonzero; at level 0 there is no work to pay for.
void CBuildingWindow::WriteWorkBlock() {
    auto* plot = PlotOf(m_pTile);
    if (!plot || plot->GetLevel() == 0) return;
    WriteNamedLine("Cost:", Money(WorkCost(m_pTile)), 0);
    char weeks[32];
    std::snprintf(weeks, sizeof weeks, "%i weeks", static_cast<int>(plot->GetRepairTime()));
    WriteNamedLine("Time:", weeks, 0);
}

void CBuildingWindow::WriteWageLine() {
    auto* m = dynamic_cast<CGangMember*>(m_V.runner);
    if (!m_V.runnerShown || !m) return;
    Write(std::string("You're paying ") + m->GetSurname() + " ", 0);
    // Written as a piece of its own so that only the sum changes colour when the member wants a
    // raise. It shows the wage in force, not the spinner's value.
    Write("$" + std::to_string(m->m_nWage), WantsRaise(m) ? kWarning : kNameColour);
    Write(" a week.", 0);
}

// Returns 1 if it wrote the reason why there are no figures, and callers then skip them. An empty
// place is reported as empty even if it is also bankrupt.
int CBuildingWindow::WriteEmptyOrBankrupt(const char* empty, const char* bankrupt) {
    if (m_V.empty) {
        Write(empty, 0);
        return 1;
    }
    if (m_V.bankrupt) {
        Write(bankrupt, 0);
        return 1;
    }
    return 0;
}

// Rebuilds text and surface from m_V and m_nPage, choosing the wording by page, tile kind, who
// runs the place and whether the player's gang knows it. It reads further details from the live
// plot, so the world lock is held while writing.
void CBuildingWindow::ComposeText() {
    m_Pieces.clear();
    m_Icons.clear();
    m_bFitted = 0;
    if (g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pTextSurface);
    m_pTextSurface.reset();
    m_nSurfaceHeight = kSurfaceRows;
    // Without a display or surface the pieces are still gathered and measured, so Text and the
    // window height keep working as far as there is a font.
    if (g_pDisplayDevice && g_pDisplayDevice->CreateSurface(m_nWidth, kSurfaceRows, m_pTextSurface) &&
        m_pTextSurface)
        FillSurfaceColour(m_pTextSurface.get(), m_nWidth, kSurfaceRows, kTransparent);
    else
        m_pTextSurface.reset();
    CText* font = InterfaceFont;
    if (font) {
        font->SetSurface(m_pTextSurface.get());
        font->SetMargins(4, 216);
        font->SetCursor(0, 0);
    }
    host::CriticalSectionLock hold(WorldLock);
    // A text without a goods block still takes the stock it was composed with: the staleness
    // check would otherwise compose it again every frame.
    m_nGoodsTotal = GoodsSum();
    const Values& v = m_V;
    const int k = v.kind;
    CEntity* runner = v.runner;
    const bool business = k == kTilePlot || k == kTileBusiness || k == kTileGarage || k == kTileCivilian;
    const bool premises = k == kTilePremises || k == kTilePremises4;
    const bool R = v.runByPlayer, N = v.known;
    auto fit = [this] { FitToText(); };
    // A question keeps the full surface and sets a fixed height instead of calling fit, which
    // would shrink the window to the text and cut off the Yes and No buttons.
    auto question = [&](const std::string& text) {
        WriteRunnerHeader(runner);
        SetClientHeight(kQuestionHeight);
        Write(text, 0);
    };
    if (k == kTileCityLimit || k == kTileMunicipal || k == kTileAlley) {
        Write(k == kTileCityLimit   ? "This is outside the city limit!"
              : k == kTileMunicipal ? "Municipal building - You cannot make money here."
                                    : "It's just an alley boss.",
              0);
        fit();
    } else if (m_nPage == kPageSack) {
        // Written out by hand because the name in the middle needs a runner, who may be missing;
        // the sentence then simply closes with the question mark.
        WriteRunnerHeader(runner);
        SetClientHeight(kQuestionHeight);
        Write("Do you really want to sack ", 0);
        if (runner) Write(RunnerName(runner), 0);
        Write("?", 0);
    } else if (m_nPage == kPageShutDown) {
        question("Do you really want to shut down this business?");
    } else if (m_nPage == kPageSell) {
        WriteRunnerHeader(runner);
        SetClientHeight(kQuestionHeight);
        Write("Do you really want to sell for ", 0);
        Write(Money(v.value) + " ", 0);
        Write("?", 0);
    } else if (business && !R && !N) {
        // A stranger's view: no figures, just a verdict from the building's prosperity. A rating
        // of 7 still reads "reasonable." and 8 is already "good.".
        WriteRunnerHeader(runner);
        if (!WriteEmptyOrBankrupt("This business is empty.", "This business is bankrupt.") && v.market) {
            Write("Business appears to be ", 0);
            const int r = v.rating;
            Write(r <= 3 ? "poor." : r <= 7 ? "reasonable." : r <= 11 ? "good." : "excellent.", 0);
        }
        fit();
    } else if ((premises || v.emptyUnknown) && !R && !N) {
        // Clears the snapshot's flag before the header is written, so neither text nor Draw shows
        // a runner the player can't know about.
        m_V.runnerShown = 0;
        WriteRunnerHeader(runner);
        Write("This business is empty.", 0);
        fit();
    } else if (k == kTileWarehouse && !R && !N) {
        Write("Just looks like a warehouse boss.", 0);
        fit();
    } else if (k == kTileCharity && !R && !N) {
        WriteRunnerHeader(runner);
        if (!WriteEmptyOrBankrupt("Business appears to be empty.", "Business appears to be bankrupt.")) {
            const auto* c = dynamic_cast<CCharityBuilding*>(m_pTile);
            // A tile that is not a charity building gives -1, which matches none of the sentences
            // below.
            const int sub = c ? c->GetSubType() : -1;
            if (sub == 0)
                Write("It's just a soup kitchen boss.", 0);
            else if (sub == 1)
                Write("It's just a church boss.", 0);
            else if (sub == 2)
                Write("It's the orphanage boss.", 0);
        }
        fit();
    } else if (N && !R) {
        // The player's gang knows the place but does not run it: the figures appear, but no wage
        // and no work in progress.
        WriteRunnerHeader(runner);
        if (!WriteEmptyOrBankrupt("Business appears to be empty.", "Business appears to be bankrupt.")) {
            if (business) {
                WriteControlLine(runner);
                WriteProfitBlock();
                WriteValueLine();
                WriteSecurityLine();
                if (v.market) WriteMarketLines();
                WritePaymentLine(runner, v.owner);
                WriteGoods();
            } else if (premises) {
                WriteControlLine(runner);
                WriteProfitBlock();
                WriteValueLine();
                WriteSecurityLine();
                if (v.market) WriteMarketLines();
                WriteGoods();
            } else if (k == kTileWarehouse) {
                WriteControlLine(runner);
                WriteProfitBlock();
                Write("Just another warehouse boss.\n", 0);
                WriteGoods();
            } else if (k == kTileCharity) {
                const auto* c = dynamic_cast<CCharityBuilding*>(m_pTile);
                const int sub = c ? c->GetSubType() : -1;
                if (sub == 0) {
                    WriteControlLine(runner);
                    WriteProfitBlock();
                } else if (sub == 1) {
                    Write("It's just a church boss.", 0);
                } else if (sub == 2) {
                    Write("It's the orphanage boss.", 0);
                }
            }
        }
        fit();
    } else if (R && N) {
        // The player's own place adds the wage and the work in progress to the figures.
        WriteRunnerHeader(runner);
        auto* p = dynamic_cast<CBusinessPremises*>(m_pTile);
        const int type = p ? p->m_BusinessType : -1;
        if (business) {
            WriteWageLine();
            WriteControlLine(runner);
            if (!WriteEmptyOrBankrupt("Business appears to be empty.", "Business appears to be bankrupt.")) {
                WriteProfitBlock();
                WriteValueLine();
                if (k != kTileCivilian) WriteSecurityLine();
                if (v.market) WriteMarketLines();
                WriteWorkBlock();
                WriteGoods();
            }
        } else if (premises) {
            // Type 10 pays its runner no wage here and shows the gang's cash as "Float" in place
            // of a profit.
            if (type != 10) WriteWageLine();
            WriteControlLine(runner);
            if (!WriteEmptyOrBankrupt("Business appears to be empty.", "Business appears to be bankrupt.")) {
                if (type == 10) {
                    CGangLeader* gang = PlayerLeader();
                    WriteNamedLine("Float:", Money(gang ? gang->m_Cash : 0), 0);
                } else {
                    WriteProfitBlock();
                }
                WriteValueLine();
                WriteSecurityLine();
                if (v.market) {
                    WriteMarketLines();
                    if (p && (type == 8 || type == 2)) {
                        // Production is counted in hundredths of a crate and rounded up: 250 shows
                        // as 3.
                        WriteNamedLine("Produced:", std::to_string((p->m_ProducedWeek + 99) / 100), 0);
                        // Type 8 rounds dispatched goods up like production, so 250 gives 3; type
                        // 2 takes its whole crates only and shows 2.
                        const int dispatched =
                            type == 8 ? (p->m_Dispatched + 99) / 100 : p->m_Dispatched / 100;
                        WriteNamedLine("Dispatched:", std::to_string(dispatched), 0);
                    }
                }
                WriteWorkBlock();
                WriteGoods();
            }
        } else if (k == kTileWarehouse) {
            WriteWageLine();
            if (!WriteEmptyOrBankrupt("Business appears to be empty.", "Business appears to be bankrupt.")) {
                WriteControlLine(runner);
                WriteProfitBlock();
                WriteWorkBlock();
                WriteGoods();
            }
        } else if (k == kTileCharity) {
            WriteWageLine();
            if (!WriteEmptyOrBankrupt("Business appears to be empty.", "Business appears to be bankrupt.")) {
                const auto* c = dynamic_cast<CCharityBuilding*>(m_pTile);
                const int sub = c ? c->GetSubType() : -1;
                if (sub == 0) {
                    WriteControlLine(runner);
                    WriteProfitBlock();
                } else if (sub == 1) {
                    Write("It's just a church boss.", 0);
                } else if (sub == 2) {
                    Write("It's the orphanage boss.", 0);
                }
                WriteWorkBlock();
            }
        }
        if (!m_Pieces.empty()) fit();
    }
    // The font is shared by other screens, so it must let go of this surface, which the window
    // releases on its next compose or when it closes.
    if (font) font->SetSurface(nullptr);
}
