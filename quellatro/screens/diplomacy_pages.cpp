// The diplomacy screen's pages: stances, the weekly news box, the gang and informant rows, the
// intelligence lists and rows, the purchase text and the purchase itself.
#include "screens/diplomacy_pages.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "city/city.h"
#include "host/log.h"
#include "map/people.h"
#include "net/net_session.h"
#include "orders/order_target_overlay.h"
#include "orders/staff_actions.h"
#include "orders/target_picker.h"
#include "people/informant.h"
#include "screens/face_set.h"
#include "screens/game_screen.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "ui/message_box.h"
#include "ui/text_field.h"
#include "ui/window_manager.h"

// Indexed by stance value 0..4, from friendliest to most hostile. StanceChangeText compares these
// numbers as degrees of hostility, so the order must stay.
const char* const kStanceNames[5] = {"Alliance", "Peace", "Cease fire", "Aggression", "War"};

namespace {

// The palette colour of each gang code.
const uint8_t kCodeColours[4] = {188, 8, 227, 209};

// Taking the pointer by reference lets it be nulled here, so freeing the same label twice is
// harmless: deleting null does nothing.
void Free(CTextLabel*& l) {
    delete l;
    l = nullptr;
}

// Portraits come from the shared head set through Acquire, so they are handed back to it here and
// not deleted.
void Release(CPortrait*& p) {
    if (p && CGameScreen::s_pHeads) CGameScreen::s_pHeads->ReleasePortrait(p);
    p = nullptr;
}

CPortrait* Acquire(CEntity* person) {
    return person && CGameScreen::s_pHeads ? CGameScreen::s_pHeads->AcquirePortrait(person) : nullptr;
}

CGangLeader* LocalGang() { return g_pCity ? g_pCity->m_pPlayerGang : nullptr; }
// The gang number, masked to 0..3, indexes the city's gang slots and the stance arrays. It is a
// different numbering from the gang code or colour that indexes m_apByCode, m_abGone and the
// toggles; mixing the two would address the wrong gang. Without a player gang the result is 0.
int LocalIndex() {
    const CGangLeader* g = LocalGang();
    return g ? g->m_GangNumber & 3 : 0;
}
bool NetworkGame() { return g_pNetSession && g_pNetSession->IsNetworkGame(); }
bool Dead(const CEntity* e) { return e && e->GetStatus() == 2; }

// A null name becomes an empty string, because building a std::string from null is undefined. The
// cut counts bytes.
std::string Limit(const char* s, int n = 15) { return std::string(s ? s : "").substr(0, n); }

// The sort keys' skill values: Intelligence, then the ten skills in the pages' order.
int32_t SortValue(const CGangMember* m, int key) { return SkillValueOf(m, key); }

// Every entry gives way to every later one whose skill is strictly greater; equals stay.
void ExchangeSort(CGangMember** a, int n, int key) {
    // The result runs from the highest skill to the lowest. Equal entries are not swapped with
    // each other, yet their order can still change: skills A 3, B 3, C 5 first exchange A with C
    // and end as C, B, A.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (SortValue(a[j], key) > SortValue(a[i], key)) std::swap(a[i], a[j]);
}

// The shift binds tighter than the &, so this tests bit number gang of the mask. With gang 2 a
// mask of 4 gives known, a mask of 3 does not. The gang is a gang number, not a code.
bool Known(const CGangMember* m, int gang) { return m && (m->m_dwMemberFlags.m_nKnownTo >> gang & 1u) != 0; }

// The people of a group in the order they are counted: a gang's member lists, each
// lieutenant's team and crew; the city's two free lists' hoods for hire.
template <typename F>
void ForEachInGroup(CDiplomacyPages& p, int group, F&& f) {
    // Groups 0..3 are gang codes looked up in m_apByCode, so RefreshStances must have filled that
    // array first; group 4 is the hoods for hire. The gang leader himself is not passed to f.
    // CountKnown and CollectKnown both walk through here, which keeps the count and the collected
    // people in step.
    if (group == 4) {
        if (!g_pCity) return;
        for (CGangMember* m : g_pCity->m_HirePool)
            if (m->m_Kind == 29) f(m);
        for (CGangMember* m : g_pCity->m_HirePool2)
            if (m->m_Kind == 29) f(m);
        return;
    }
    CGangLeader* g = p.m_apByCode[group];
    if (!g) return;
    for (CGangMember* m : g->m_Members) f(m);
    for (CGangMember* m : g->m_Members2) f(m);
    for (CLieutenant* l : g->m_Lieutenants) {
        f(l);
        for (CGangMember* m : l->m_Hoods) f(m);
        for (CGangster* m : l->m_SubLeaders) f(m);
    }
}

}  // namespace

const char* StanceChangeText(int last, int now) {
    // Returns a format with one %s for the rival's name, or an empty string when nothing changed.
    // The order of the tests decides the mixed cases: from 0 to 4 reads as war, not as a cancelled
    // alliance, and from 0 to 1 as a cancelled alliance, not as peace. After all tests the last
    // line is left with one case, from 4 to 3.
    if (last == now) return "";
    if (now == 4) return "%s is after our blood! ";
    if (now == 0) return "%s has offered an alliance! ";
    if (last == 0) return "%s has canceled the alliance! ";
    if (now > last) return "%s has told us to stay away! ";
    if (now == 1) return "%s wants to make peace! ";
    if (now == 2) return "%s has called a Cease-Fire! ";
    return "%s has called off the war!";
}

// The record ------------------------------------------------------------------------------------

void CDiplomacyPages::Reset() {
    // Pointers are overwritten here without being freed, so labels, portraits, lists or a news box
    // still held must go through FreeAll first.
    for (int i = 0; i < 3; ++i) {
        m_apRivals[i] = nullptr;
        m_abRivalLastStance[i] = m_abRivalStance[i] = 0;
        m_Informants[i] = InformantRow{};
    }
    for (int i = 0; i < 4; ++i) {
        m_apByCode[i] = nullptr;
        m_abColourSlot[i] = m_abGone[i] = 0;
        m_GangRows[i] = GangRow{};
        m_IntelRows[i] = IntelRow{};
    }
    m_nMessageBox = -1;
    const CGangLeader* g = LocalGang();
    m_nLocalColour = g ? g->GetColour() : 0;
    m_nGroup = m_nFirstRow = m_nSortKey = 0;
    for (auto& group : m_apIntel)
        for (CGangMember**& a : group) a = nullptr;
    for (int32_t& n : m_anIntelCount) n = 0;
    // Makes the next BuildIntelLists do its work; with the flag at 0 it returns at once.
    m_bRebuild = 1;
    m_abScroll[0] = m_abScroll[1] = 0;
    m_nInformant = -1;
    for (uint8_t& t : m_abToggles) t = 0;
    for (CTextLabel*& l : m_apPurchase) l = nullptr;
    m_nPrice = 0;
    m_bPriceShown = 0;
    // State 2 is what ShowPurchaseText also gives the buy button when the player's cash is below
    // the price; 0 is the state for an affordable purchase.
    m_bBuy = m_bSecondButton = 2;
    m_bIntelDisabled = NetworkGame() ? 1 : 0;
}

void CDiplomacyPages::FreeGangRow(GangRow& r) {
    Free(r.firstName);
    Free(r.nickname);
    Free(r.surname);
    Free(r.gangName);
    Release(r.portrait);
}

void CDiplomacyPages::FreeIntelRow(IntelRow& r) {
    Free(r.firstName);
    Free(r.surname);
    Free(r.nickname);
    Release(r.portrait);
    r.person = nullptr;
}

void CDiplomacyPages::FreeInformantRow(InformantRow& r) {
    Free(r.firstName);
    Free(r.surname);
    Release(r.portrait);
}

// The arrays belong to this object, the people they point to do not. Nulling each pointer lets
// BuildIntelLists call this before the first build as well as before a later one.
void CDiplomacyPages::FreeIntelLists() {
    for (auto& group : m_apIntel)
        for (CGangMember**& a : group) delete[] a, a = nullptr;
    for (int32_t& n : m_anIntelCount) n = 0;
}

// Each pointer freed is also nulled and the box index returns to -1, so a second call finds
// nothing left to free.
void CDiplomacyPages::FreeAll() {
    if (m_nMessageBox >= 0) {
        DestroyWindowAt(m_nMessageBox);
        m_nMessageBox = -1;
    }
    for (GangRow& r : m_GangRows) FreeGangRow(r);
    for (IntelRow& r : m_IntelRows) FreeIntelRow(r);
    for (InformantRow& r : m_Informants) FreeInformantRow(r);
    for (CTextLabel*& l : m_apPurchase) Free(l);
    FreeIntelLists();
}

void CDiplomacyPages::RedrawAll() {
    for (GangRow& r : m_GangRows)
        for (CTextLabel* l : {r.firstName, r.nickname, r.surname, r.gangName})
            if (l) l->Redraw();
    for (IntelRow& r : m_IntelRows)
        for (CTextLabel* l : {r.firstName, r.surname, r.nickname})
            if (l) l->Redraw();
    for (InformantRow& r : m_Informants)
        for (CTextLabel* l : {r.firstName, r.surname})
            if (l) l->Redraw();
    for (CTextLabel* l : m_apPurchase)
        if (l) l->Redraw();
}

// Must run before anything that looks up a gang by code or a rival by row, since it fills both
// tables. The stances read are the rivals' stances towards the player, not the player's towards
// them.
void CDiplomacyPages::RefreshStances() {
    if (!g_pCity) return;
    const int local = LocalIndex();
    int n = 0;
    for (int slot = 0; slot < 4; ++slot) {
        // Skipping the player's slot packs the other three into rows 0..2: with local slot 1,
        // slots 0, 2 and 3 become rows 0, 1 and 2. A slot without a leader still takes up its row,
        // with a null pointer and stances of 0.
        if (slot == local) continue;
        CGangLeader* g = g_pCity->m_Gangs[slot];
        m_apRivals[n] = g;
        m_abRivalLastStance[n] = g ? g->m_abLastStance[local] : 0;
        m_abRivalStance[n] = g ? g->m_abStance[local] : 0;
        if (g) m_abColourSlot[g->GetColour()] = static_cast<uint8_t>(n);
        ++n;
    }
    m_nLocalColour = LocalGang() ? LocalGang()->GetColour() : 0;
    // 255 marks the player's own colour as having no rival row.
    m_abColourSlot[m_nLocalColour] = 255;
    for (int code = 0; code < 4; ++code) {
        CGangLeader* g = g_pCity->FindGangLeaderByCode(static_cast<uint8_t>(code));
        m_apByCode[code] = g;
        m_abGone[code] = !g || Dead(g) ? 1 : 0;
    }
    // The player's own gang gets the same mark as a missing or dead one. This has to follow the
    // loop, which would otherwise set the entry back to 0 for a living leader.
    m_abGone[m_nLocalColour] = 1;
}

// Takes a gang code and translates it to the gang number that indexes the stance array. The
// fallback 0 is also the value for an alliance, so a caller cannot tell a missing gang from a
// requested alliance.
int32_t CDiplomacyPages::GetRequestedStance(int code) const {
    const CGangLeader* local = LocalGang();
    const CGangLeader* g = code >= 0 && code < 4 ? m_apByCode[code] : nullptr;
    return local && g ? local->m_abRequestedStance[g->m_GangNumber & 3] : 0;
}

void CDiplomacyPages::SetRequestedStance(int code, int stance) {
    CGangLeader* local = LocalGang();
    const CGangLeader* g = code >= 0 && code < 4 ? m_apByCode[code] : nullptr;
    if (local && g && stance >= 0 && stance <= 4) local->m_abRequestedStance[g->m_GangNumber & 3] = static_cast<uint8_t>(stance);
}

int32_t CDiplomacyPages::GetRivalStance(int code) const {
    const CGangLeader* g = code >= 0 && code < 4 ? m_apByCode[code] : nullptr;
    return g ? g->m_abStance[LocalIndex()] : 0;
}

int32_t CDiplomacyPages::CountKnown(int group) {
    const int local = LocalIndex();
    int32_t n = 0;
    ForEachInGroup(*this, group, [&](CGangMember* m) { n += Known(m, local) ? 1 : 0; });
    return n;
}

// The n passed in is the capacity of out; people beyond it are dropped and the return value is the
// number written.
int32_t CDiplomacyPages::CollectKnown(int group, CGangMember** out, int32_t n) {
    const int local = LocalIndex();
    int32_t k = 0;
    ForEachInGroup(*this, group, [&](CGangMember* m) {
        if (k < n && Known(m, local)) out[k++] = m;
    });
    return k;
}

// Builds eleven lists for each of the five groups, one per sort key. The lists of a group hold the
// same people in different orders, so one count per group serves them all.
void CDiplomacyPages::BuildIntelLists() {
    if (!m_bRebuild) return;
    m_bRebuild = 0;
    FreeIntelLists();
    for (int group = 0; group < 5; ++group) {
        const int32_t n = CountKnown(group);
        std::vector<CGangMember*> people(static_cast<size_t>(n));
        const int32_t got = n > 0 ? CollectKnown(group, people.data(), n) : 0;
        // An empty group still gets an array of one slot, and the trailing () sets the slots to
        // null. ShowIntelRows relies on the count, not on a null entry, to find the end.
        for (int key = 0; key < 11; ++key) m_apIntel[group][key] = new CGangMember*[n > 0 ? n : 1]();
        // One by one, each list sorted again after each insertion.
        for (int32_t i = 0; i < got; ++i)
            for (int key = 0; key < 11; ++key) {
                m_apIntel[group][key][i] = people[static_cast<size_t>(i)];
                ExchangeSort(m_apIntel[group][key], i + 1, key);
            }
        m_anIntelCount[group] = got;
    }
}

// The screen set's diplomacy operations -----------------------------------------------------------

void CGameScreen::ShowDiplomacyNews() {
    CDiplomacyPages& p = m_DiplomacyPages;
    std::string text;
    char line[160];
    // In week 0 there is no earlier stance to compare with, so every rival present is listed with
    // his current one. Later weeks report changes alone.
    if (g_pCity && g_pCity->m_WeekNumber == 0) {
        for (int i = 0; i < 3; ++i) {
            CGangLeader* g = p.m_apRivals[i];
            if (!g) continue;
            const int code = g_pCity->GetGangCode(g->m_GangNumber & 3) & 3;
            // The %c writes the gang's palette colour as a raw byte into the text. None of the
            // four colours is 0, which would end the string at that point.
            std::snprintf(line, sizeof line, "\x02%c\x22%s\x22 %s:\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01%s\n",
                          kCodeColours[code], g->GetNickname(), g->GetSurname(), kStanceNames[p.m_abRivalStance[i] % 5]);
            text += line;
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            const CGangLeader* g = p.m_apRivals[i];
            if (!g || Dead(g) || p.m_abRivalStance[i] == p.m_abRivalLastStance[i]) continue;
            char name[64];
            std::snprintf(name, sizeof name, "%s %s", const_cast<CGangLeader*>(g)->GetFirstName(),
                          const_cast<CGangLeader*>(g)->GetSurname());
            // The text from StanceChangeText is itself the format, so any wording added there must
            // keep exactly one %s. Equal stances were skipped above, so the text is not empty
            // here.
            std::snprintf(line, sizeof line, StanceChangeText(p.m_abRivalLastStance[i] % 5, p.m_abRivalStance[i] % 5), name);
            if (!text.empty()) text += "\n";
            text += line;
        }
    }
    // Nothing to report, or no rival to report on: no box.
    if (text.empty()) return;
    if (p.m_nMessageBox >= 0) DestroyWindowAt(p.m_nMessageBox);
    const ScreenTextElement& e = Layout(kLayoutDiplomacy).Text("Diplomacy news");
    // Window type 14 is what makes the cast to CMessageBox below valid; the two must be changed
    // together.
    const int index = CreateGameWindow(GetMainWindowHandle(), 14, e.x + m_nOriginX, e.y + m_nOriginY, e.width, e.height, -1);
    if (index < 0) return;
    auto* box = static_cast<CMessageBox*>(GetWindowAt(index));
    box->SetModalMessage(text.c_str(), "DIPLOMACY", 0, this);
    box->CentreOnScreen();
    p.m_nMessageBox = index;
    p.m_News = text;
}

void CGameScreen::ChooseStance(int32_t value) {
    CDiplomacyPages& p = m_DiplomacyPages;
    if (value < 0 || value > 4) return;
    // A selected informant switches the five buttons to a second meaning: value is then a group to
    // buy, 0..3 for gang codes and 4 for the hoods for hire.
    if (p.m_nInformant >= 0) {
        // The intelligence side: the same buttons choose what to buy; the local gang is not for sale.
        if (value == p.m_nLocalColour) return;
        // A second press takes the group out of the purchase again. The text must be rebuilt after
        // each change because ShowPurchaseText also computes the price that BuyInformation
        // charges.
        p.m_abToggles[value] ^= 1;
        ShowPurchaseText();
        return;
    }
    const int code = p.m_nGroup;
    // Group 4 has no leader to negotiate with, and choosing the stance already requested posts
    // nothing.
    if (code < 0 || code > 3 || value == p.GetRequestedStance(code)) return;
    const CGangLeader* g = p.m_apByCode[code];
    if (!g) return;
    PostStanceAction(this, LocalGang(), g->m_GangNumber & 3, value);
}

void CGameScreen::ShowGangRows() {
    CDiplomacyPages& p = m_DiplomacyPages;
    const ScreenLayout& t = Layout(kLayoutDiplomacy);
    char name[48];
    for (int i = 0; i < 4; ++i) {
        CDiplomacyPages::GangRow& r = p.m_GangRows[i];
        // The old labels and portrait go before the leader is checked, so a code without a gang
        // leaves an empty row rather than the previous contents.
        Free(r.firstName);
        Free(r.nickname);
        Free(r.surname);
        Free(r.gangName);
        Release(r.portrait);
        CGangLeader* g = p.m_apByCode[i];
        if (!g) continue;
        // The layout finds its elements by these names, counted from 1: row 0 asks for "Gang 1
        // first name". The names here and in the layout have to match.
        auto item = [&](const char* field, const std::string& text) {
            std::snprintf(name, sizeof name, "Gang %d %s", i + 1, field);
            return CreateTextItem(t.Text(name), text.c_str(), 0);
        };
        r.firstName = item("first name", Limit(g->GetFirstName()));
        r.nickname = item("nickname", std::string("\"") + g->GetNickname() + "\"");
        r.surname = item("surname", Limit(g->GetSurname()));
        r.gangName = item("name", g->m_szGangName);
        r.portrait = Acquire(g);
    }
}

void CGameScreen::ShowInformants() {
    CDiplomacyPages& p = m_DiplomacyPages;
    if (!g_pCity) return;
    const ScreenLayout& t = Layout(kLayoutDiplomacy);
    char name[48];
    int n = 0;
    for (CInformant* inf : g_pCity->m_Informants) {
        if (n >= 3) break;
        // One who sold to the player this week is offered again after the week's end.
        if (!inf || inf->m_bConsulted) continue;
        CDiplomacyPages::InformantRow& r = p.m_Informants[n];
        Free(r.firstName);
        Free(r.surname);
        Release(r.portrait);
        r.state = 0;
        r.informant = inf;
        std::snprintf(name, sizeof name, "Informant %d first name", n + 1);
        r.firstName = CreateTextItem(t.Text(name), Limit(inf->GetFirstName()).c_str(), 0);
        std::snprintf(name, sizeof name, "Informant %d surname", n + 1);
        r.surname = CreateTextItem(t.Text(name), Limit(inf->GetSurname()).c_str(), 0);
        r.portrait = Acquire(inf);
        inf->UpdateKnownCounts(LocalIndex());
        ++n;
    }
    // Rows left over from an informant who is busy or gone this week offer nobody: a gone
    // informant's object no longer exists.
    for (; n < 3; ++n) {
        CDiplomacyPages::InformantRow& r = p.m_Informants[n];
        Free(r.firstName);
        Free(r.surname);
        Release(r.portrait);
        r.informant = nullptr;
        r.state = 2;
    }
    // Drops the selection when its row now offers nobody, which makes ShowPurchaseText and
    // BuyInformation return early.
    if (p.m_nInformant >= 0 && p.m_nInformant < 3 && !p.m_Informants[p.m_nInformant].informant) p.m_nInformant = -1;
}

void CGameScreen::ShowIntelRows() {
    CDiplomacyPages& p = m_DiplomacyPages;
    const ScreenLayout& t = Layout(kLayoutDiplomacy);
    const int group = p.m_nGroup >= 0 && p.m_nGroup < 5 ? p.m_nGroup : 0;
    const int count = p.m_anIntelCount[group];
    CGangMember** list = p.m_apIntel[group][p.m_nSortKey % 11];
    char name[48];
    for (int i = 0; i < 4; ++i) {
        CDiplomacyPages::IntelRow& r = p.m_IntelRows[i];
        Free(r.firstName);
        Free(r.surname);
        Free(r.nickname);
        Release(r.portrait);
        r.person = nullptr;
        r.raise = r.custody = r.dead = 0;
        // The four rows are a window onto the sorted list starting at m_nFirstRow; positions at or
        // past the count leave their rows empty.
        const int at = p.m_nFirstRow + i;
        CGangMember* m = list && at < count ? list[at] : nullptr;
        if (!m) continue;
        r.person = m;
        auto item = [&](const char* field, const std::string& text) {
            std::snprintf(name, sizeof name, "Intel %d %s", i + 1, field);
            return CreateTextItem(t.Text(name), text.c_str(), 0);
        };
        r.firstName = item("first name", Limit(m->GetFirstName()));
        r.surname = item("surname", Limit(m->GetSurname()));
        r.nickname = item("nickname", std::string("\"") + m->GetNickname() + "\"");
        r.portrait = Acquire(m);
        // Raise, custody and death are shown for the player's own gang alone. Group 4 is mapped to
        // 0 for the lookup because m_apByCode has four entries, and the second test then rules it
        // out. A dead member is not also marked as in custody.
        if (p.m_apByCode[group < 4 ? group : 0] == LocalGang() && group < 4) {
            r.raise = static_cast<uint8_t>(WantsRaise(m));
            if (Dead(m)) r.dead = 1;
            else if (m->m_dwMemberFlags.m_bHeld) r.custody = 1;
        }
        GetSkillLevels(r.skills, m);
    }
    // A scroll state is 0 while there is more in that direction and 2 at the end. With six people,
    // first row 0 gives 2 and 0; first row 2 gives 0 and 2, as 6 - 2 is not more than 4.
    p.m_abScroll[0] = p.m_nFirstRow > 0 ? 0 : 2;
    p.m_abScroll[1] = count - p.m_nFirstRow > 4 ? 0 : 2;
}

void CGameScreen::ShowPurchaseText() {
    CDiplomacyPages& p = m_DiplomacyPages;
    if (p.m_nInformant < 0 || p.m_nInformant > 2) return;
    CInformant* inf = p.m_Informants[p.m_nInformant].informant;
    const int local = LocalIndex();
    std::string text;
    char part[128];
    int set = 0;
    for (uint8_t t : p.m_abToggles) set += t ? 1 : 0;
    // The price is summed afresh on each call, so groups switched off since the last one drop out
    // of it.
    p.m_nPrice = 0;
    if (set == 0) {
        std::snprintf(part, sizeof part, "%s asks which gangs you want information on.",
                      (std::string(inf ? inf->GetFirstName() : "") + " " + (inf ? inf->GetSurname() : "")).c_str());
        text = part;
    } else {
        text = "I know ";
        int left = set;
        for (int code = 0; code < 4; ++code) {
            if (!p.m_abToggles[code]) continue;
            CGangLeader* g = p.m_apByCode[code];
            // Informants are asked by gang number while the toggles go by code, hence the
            // translation.
            const int index = g ? g->m_GangNumber & 3 : code;
            const int k = inf ? inf->GetKnownCount(index) : 0;
            p.m_nPrice += inf ? inf->GetSalePrice(index, local) : 0;
            const char* surname = g ? g->GetSurname() : "";
            if (k == 1) std::snprintf(part, sizeof part, "1 of %s's hoods", surname);
            else if (k > 1) std::snprintf(part, sizeof part, "%i of %s's hoods", k, surname);
            else std::snprintf(part, sizeof part, "nothing of %s's hoods", surname);
            text += part;
            --left;
            // The separator depends on how many chosen groups are still to come, the hoods for
            // hire included. With two gangs and the hoods for hire, left is 2 after the first
            // gang, giving a comma, and 1 after the second, giving "and"; the hire text then
            // brings its own full stop.
            text += left == 0 ? "." : left == 1 ? " and " : ", ";
        }
        if (p.m_abToggles[4]) {
            const int k = inf ? inf->GetKnownCount(CInformant::kHoodsForHire) : 0;
            p.m_nPrice += inf ? inf->GetSalePrice(CInformant::kHoodsForHire, local) : 0;
            // The comma operator keeps both the formatting and the append under this one
            // condition.
            if (k == 1) text += "1 available hood.";
            else if (k > 1) std::snprintf(part, sizeof part, "%i available hoods.", k), text += part;
            else text += "no available hoods.";
        }
    }
    p.m_PurchaseText = text;
    // Wrapped into the box's seven lines at the width of its first line; the rest is dropped.
    const ScreenLayout& t = Layout(kLayoutDiplomacy);
    const std::vector<std::string> lines = BreakLines(m_pSmallFont, text, t.Text("Purchase line 1").width, 7, 0);
    char name[32];
    for (int line = 0; line < 7; ++line) {
        std::snprintf(name, sizeof name, "Purchase line %d", line + 1);
        const ScreenTextElement& e = t.Text(name);
        const char* piece = line < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(line)].c_str() : "";
        // A label is created once and afterwards given new text; lines past the end of the wrapped
        // text receive an empty string, which clears words left from a longer one.
        if (!p.m_apPurchase[line]) p.m_apPurchase[line] = CreateTextItem(e, piece, 0);
        else p.m_apPurchase[line]->SetText(piece, e.colour2, e.colour, host::Rect{0, 0, e.width, e.height});
    }
    const CGangLeader* g = LocalGang();
    if (p.m_nPrice > 0) {
        p.m_bPriceShown = 1;
        // Cash equal to the price is enough: 500 against 500 gives 0, 499 gives 2.
        p.m_bBuy = g && g->m_Cash < p.m_nPrice ? 2 : 0;
    } else {
        // The tag's area is invalidated only if a price was showing, so that the old tag is
        // painted over.
        if (p.m_bPriceShown) InvalidateTextElement(t.Text("Price tag"));
        p.m_bPriceShown = 0;
    }
}

// Charges the price left by the last ShowPurchaseText, so the toggles must not have changed since
// that call.
void CGameScreen::BuyInformation() {
    CDiplomacyPages& p = m_DiplomacyPages;
    if (p.m_nInformant < 0 || p.m_nInformant > 2) return;
    CInformant* inf = p.m_Informants[p.m_nInformant].informant;
    const int local = LocalIndex();
    for (int group = 0; inf && group < 5; ++group) {
        if (!p.m_abToggles[group]) continue;
        const CGangLeader* g = group < 4 ? p.m_apByCode[group] : nullptr;
        inf->SellInformation(group < 4 ? (g ? g->m_GangNumber & 3 : group) : CInformant::kHoodsForHire, local);
    }
    p.m_nInformant = -1;
    p.m_bPriceShown = 0;
    if (CGangLeader* g = LocalGang()) {
        g->m_Cash -= p.m_nPrice;
        HOST_LOG("screens", Debug, "bought from an informant for %d, cash %d", p.m_nPrice, g->m_Cash);
    }
    // All listed informants are marked as consulted, not just the seller, so ShowInformants passes
    // over them while the flag stays set.
    for (CDiplomacyPages::InformantRow& r : p.m_Informants) {
        r.state = 2;
        if (r.informant) r.informant->m_bConsulted = 1;
    }
    // What the gang now knows reaches the picker's gang lists, the rows and the order dialogs:
    // the hoods it may recruit are those of the four gangs' homes and the known hoods for hire.
    m_TargetPicker.RebuildGangLists();
    // The flag has to be set before the call, or BuildIntelLists would keep the lists from before
    // the purchase. The rows are redrawn afterwards, from the new lists.
    p.m_bRebuild = 1;
    p.BuildIntelLists();
    ShowIntelRows();
    ApplyIntelPicker();
    ReleasePickerFocus();
    ShowTargetPicker(1);
    m_OrderOverlay.RescanSet(kTargetsRecruitHoods);
    DefaultCandidateFilter(kTargetsRecruitHoods);
    NarrowCandidateFilter(kTargetsRecruitHoods);
}

void CGameScreen::ReleasePickerFocus() {
    if (CTextField* field = m_TargetPicker.m_pNameField) field->ReleaseFocus();
}

void CGameScreen::ApplyIntelPicker() {
    const CDiplomacyPages& p = m_DiplomacyPages;
    CTargetPicker& t = m_TargetPicker;
    // People: the known hoods of the selected group; places: the group's premises.
    const bool people = p.m_abChoiceStates[1] != 1;
    if (people) {
        t.EnterPersonMode();
        t.m_nCategory = 3;
        // For people the picker's sub-choice lies two above the group, so group 0 is 2 and group 4
        // is 6; for premises it is the group number itself.
        t.m_nSubChoice = p.m_nGroup + 2;
    } else {
        t.EnterPremisesMode();
        t.m_nCategory = 7;
        t.m_nSubChoice = p.m_nGroup;
    }
    OpenPickerList();
    ReleasePickerFocus();
}

// Searches the current group's list in the current sort order and makes the person the top row,
// even near the end: position 5 of 6 leaves the three rows below empty. If the person is not in
// the list, nothing changes.
void CGameScreen::ScrollIntelToPerson(CGangMember* person) {
    CDiplomacyPages& p = m_DiplomacyPages;
    const int group = p.m_nGroup >= 0 && p.m_nGroup < 5 ? p.m_nGroup : 0;
    CGangMember** list = p.m_apIntel[group][p.m_nSortKey % 11];
    for (int i = 0; list && i < p.m_anIntelCount[group]; ++i)
        if (list[i] == person) {
            p.m_nFirstRow = i;
            ClearRivalRowSelect();
            ShowIntelRows();
            SetHoverText();
            HOST_LOG("screens", Debug, "intel rows from row %d of group %d: %s, %s", i, group, person->GetSurname(),
                     person->GetFirstName());
            return;
        }
}
