// Front pages that come without a section story: the gangs' milestones, the top hitman, a
// seized empire, a bankruptcy, a week of many deaths and, when nothing happened, a national
// headline.
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/random.h"
#include "map/entity.h"
#include "people/gang_member.h"
#include "screens/face_set.h"
#include "screens/game_screen.h"
#include "shell/text.h"
#include "weekly/last_week_report.h"
#include "weekly/newspaper.h"

namespace {

using N = CNewspaper;

// UpperCaseText works in place, so the name first gets a string of its own.
std::string UpperName(CEntity* person) {
    std::string s = N::FormatPersonName(person);
    N::UpperCaseText(s);
    return s;
}

std::string Money(int32_t amount) {
    // Measured first: in a buffer of exactly its size the right-aligned text fills it.
    int32_t size = 0;
    // The call without a buffer only asks for the size, which counts the terminating zero; the
    // resize below takes that one character off again.
    FormatMoney(nullptr, amount, &size);
    std::string text(static_cast<size_t>(size), '\0');
    // Should formatting fail, the plain digits stand in, so the headline still carries its figure.
    if (!FormatMoney(text.data(), amount, &size)) return std::to_string(amount);
    text.resize(static_cast<size_t>(size) - 1);
    return text;
}

// One kind of milestone: threshold i owns bit firstBit + i of a leader's m_HeadlineMilestones. The
// families share that word, so their bit ranges must not overlap: 0-3, 4-10, 11-17 and 18-20.
// Thresholds must rise, because FindMilestone takes a higher bit for a greater feat. Unused places
// in the array hold zero, which a value of 0 would already reach, so count has to match the
// numbers given.
struct Family {
    int firstBit;
    int count;
    int32_t thresholds[7];
};
const Family kTerritory = {0, 4, {10, 25, 50, 75}};
const Family kAssets = {4, 7, {100000, 250000, 500000, 1000000, 2500000, 5000000, 10000000}};
const Family kIncome = {11, 7, {10000, 25000, 50000, 100000, 250000, 500000, 1000000}};
const Family kManpower = {18, 3, {50, 75, 100}};

// Records the family's reached bits in every live gang's milestones word and returns the gang
// with the greatest new bits (-1 for none) and the highest threshold among them.
template <class Value>
int FindMilestone(const Family& f, Value value, int32_t* amount) {
    int chosen = -1;
    uint32_t best = 0;
    for (int g = 0; g < 4; ++g) {
        // Without a city no leader is found and the result is -1, so callers may use g_pCity
        // unchecked once they hold a gang number.
        CGangLeader* leader = g_pCity ? g_pCity->GetGangLeader(g) : nullptr;
        if (!leader || leader->GetStatus() == kDead) continue;
        const int32_t v = value(leader, g);
        uint32_t bits = 0;
        // A territory of 60 reaches 10, 25 and 50, which sets bits 0 to 2, or 7. If the word
        // already held 1, fresh is 6 and the amount reported is 50, not the 25 passed in the same
        // step.
        for (int i = 0; i < f.count; ++i)
            if (v >= f.thresholds[i]) bits |= 1u << (f.firstBit + i);
        const uint32_t word = static_cast<uint32_t>(leader->m_HeadlineMilestones);
        const uint32_t fresh = bits & ~word;
        // The word is updated for gangs that do not win the headline too, so a milestone outdone
        // by another gang is used up. Bits are only added here, so a gang that falls back and
        // climbs again is not news twice.
        leader->m_HeadlineMilestones = static_cast<int32_t>(word | bits);
        // Comparing the bit patterns as numbers lets the highest new threshold decide, then the
        // lower new bits. On equal patterns the lower gang number stays.
        if (fresh && fresh > best) {
            best = fresh;
            chosen = g;
            for (int i = f.count - 1; i >= 0; --i)
                if (fresh & (1u << (f.firstBit + i))) {
                    *amount = f.thresholds[i];
                    break;
                }
        }
    }
    return chosen;
}

}  // namespace

void CGameScreen::CheckTerritoryHeadline() {
    // Leaving before FindMilestone matters: no bits are recorded while another story holds the
    // front page, so the milestone is still new for a later issue. The assets, income and manpower
    // checks keep the same rule.
    if (m_Newspaper.m_pszHeadline || !g_pLastWeekReport) return;
    // A count of zero becomes 1 to avoid a division by zero. The percentage rounds down: 37 of 150
    // blocks gives 24, short of the 25 threshold.
    const int32_t blocks = g_pLastWeekReport->m_nBlockCount ? g_pLastWeekReport->m_nBlockCount : 1;
    int32_t amount = 0;
    const int g = FindMilestone(
        kTerritory, [&](CGangLeader*, int gang) { return g_pLastWeekReport->Latest(gang).territory * 100 / blocks; },
        &amount);
    if (g < 0) return;
    CGangLeader* leader = g_pCity->GetGangLeader(g);
    SetNewsFrontPage("MOBSTER TAKES CONTROL!",
                     "CITY HALL CLAIMS \"" + UpperName(leader) + " INFLUENCES " + std::to_string(amount) + "% OF CITY\"",
                     leader);
}

void CGameScreen::CheckAssetsHeadline() {
    if (m_Newspaper.m_pszHeadline || !g_pLastWeekReport) return;
    int32_t amount = 0;
    const int g = FindMilestone(
        kAssets, [&](CGangLeader*, int gang) { return g_pLastWeekReport->Latest(gang).assets; }, &amount);
    if (g < 0) return;
    CGangLeader* leader = g_pCity->GetGangLeader(g);
    const std::string name = UpperName(leader), money = Money(amount);
    // The amount is the threshold passed, not the gang's real assets, so these limits split the
    // kAssets table: up to 500000, then 1000000 alone, then 2500000 and above.
    if (amount <= 500000)
        SetNewsFrontPage("THE GOOD LIFE!", "FBI CLAIM THAT \"" + name + " HAS " + money + " STASHED AWAY\"!", leader);
    else if (amount < 2500000)
        SetNewsFrontPage("MAKING A MILLION!", "FBI CERTAIN THAT \"" + name + " HAS MADE " + money + " FROM CRIME\"!", leader);
    else
        SetNewsFrontPage("ANOTHER MILLION!", "FBI BELIEVE THAT \"" + name + " HAS MADE MORE THAN " + money + "\"", leader);
}

void CGameScreen::CheckIncomeHeadline() {
    if (m_Newspaper.m_pszHeadline) return;
    int32_t amount = 0;
    // Income is summed from two figures on the leader himself, so this check works without a
    // weekly report.
    const int g = FindMilestone(
        kIncome, [](CGangLeader* l, int) { return l->m_anIncome[0] + l->m_anIncome[1]; }, &amount);
    if (g < 0) return;
    CGangLeader* leader = g_pCity->GetGangLeader(g);
    SetNewsFrontPage("CRIME DOES NOT PAY?",
                     "FBI CLAIM THAT " + UpperName(leader) + " \"TAKES MORE THAN " + Money(amount) + " EACH WEEK\"", leader);
}

void CGameScreen::CheckManpowerHeadline() {
    if (m_Newspaper.m_pszHeadline || !g_pLastWeekReport) return;
    int32_t amount = 0;
    const int g = FindMilestone(
        kManpower, [&](CGangLeader*, int gang) { return g_pLastWeekReport->Latest(gang).manpower; }, &amount);
    if (g < 0) return;
    CGangLeader* leader = g_pCity->GetGangLeader(g);
    SetNewsFrontPage("MOBSTER'S PRIVATE ARMY!",
                     UpperName(leader) + " EMPLOYS " + std::to_string(amount) + " HOODS TO MAINTAIN CONTROL!", leader);
}

void CGameScreen::CheckTopHitmanHeadline() {
    if (!g_pCity) return;
    CGangMember* hitman = nullptr;
    CGangLeader* boss = nullptr;
    for (int g = 0; g < 4 && !hitman; ++g) {
        CGangLeader* leader = g_pCity->GetGangLeader(g);
        if (!leader) continue;
        // The hitman is recognised by both name numbers being 0 together with ethnic group 14. The
        // first match in gang order ends both loops.
        for (CGangMember* m : leader->m_Members)
            if (m && m->m_FirstName == 0 && m->m_Surname == 0 && m->GetEthnicGroup() == 14) {
                hitman = m;
                boss = leader;
                break;
            }
    }
    if (!hitman) return;
    // The text names the leader, but the portrait is the hitman's.
    SetNewsFrontPage("LUCKY'S IN TOWN!", UpperName(boss) + " ENTICES TOP HITMAN TO JOIN GANG", hitman);
}

void CGameScreen::AddSeizureHeadline(CEntity* oldBoss, CEntity* newBoss) {
    if (!newBoss) return;
    // oldBoss may be null; the story then runs without a new portrait.
    SetNewsFrontPage("LOCAL WARLORD DEAD!", UpperName(newBoss) + " SEIZES CONTROL OF EX-MOBSTERS EMPIRE!", oldBoss);
}

void CGameScreen::AddBankruptcyHeadline(CEntity* leader) {
    if (!leader) return;
    SetNewsFrontPage("BROKE!", UpperName(leader) + " DECLARED BANKRUPT!", leader);
}

void CGameScreen::AddVictimsHeadline() {
    CNewspaper& n = m_Newspaper;
    // The gallery is filled only when this headline was accepted, so it never accompanies another
    // story.
    if (!SetNewsFrontPage("VICTIMS OF HATE!", "THE LATEST DEATH TOLL IN THE GANG WARS", nullptr)) return;
    if (!g_pLastWeekReport) return;
    // Reading starts wherever the report's cursor stands, without rewinding it, and stops at eight
    // people or at the first entry without details.
    for (int i = 0; i < 8; ++i) {
        CReportEntry* e = g_pLastWeekReport->GetCursor();
        if (!e || !e->m_pDetails) break;
        // The report gives details rather than a person, so an entity is built from them for the
        // portrait call. It takes its slot number as id and is kept in m_apGallery.
        auto* person = new CEntity;
        person->ApplyDetails(*e->m_pDetails, e->m_X, e->m_Y);
        person->m_Id = i;
        n.m_apGallery[i] = person;
        n.m_apGalleryPortraits[i] = s_pHatlessHeads ? s_pHatlessHeads->AcquirePortraitAlt(person) : nullptr;
        g_pLastWeekReport->Next();
    }
}

void CGameScreen::ChooseDefaultHeadline() {
    // This has to run after the other headline checks, since the first headline accepted shuts out
    // the rest.
    if (m_Newspaper.m_pszHeadline) return;
    if (g_pCity && g_pCity->m_WeekNumber == 0) {
        SetNewsFrontPage("GANG WARFARE COMES TO TOWN!", "CITY IN CORRUPTION SCANDAL AS PROHIBITION TAKES HOLD", nullptr);
        return;
    }
    static const char* const kPairs[8][2] = {
        {"GANG WARFARE \"SET TO RISE\"!", "WARNING OF FUTURE CONFLICTS FROM OFFICIALS"},
        {"THE WAVE ACROSS AMERICA!", "ORGANIZED CRIME SWEEPS FROM COAST TO COAST!"},
        {"THE WOMEN OF AMERICA MARCH!", "THE WOMEN OF THE NATION ENFORCE DRY LEGISLATION!"},
        {"DRY STATES \"MOST AT RISK\"!", "WASHINGTON WARNS OF THE TIDE OF CRIME"},
        {"VIOLENCE ACROSS THE NATION!", "NO CITY IS LEFT UNSCATHED FROM THE EFFECTS OF THE BOOTLEGGERS"},
        {"DRY WORKERS WORK BETTER", "INDUSTRIALISTS URGE FOR FURTHER CRACKDOWNS"},
        {"DEATH FOR SALE!", "EXCISE OFFICERS WARN OF PERILS OF BUYING ILLEGAL ALCOHOL"},
        {"CRIME IN AMERICA \"HAS DOUBLED\"!", "ILLEGAL LIQUOR HAS \"DOUBLED THE MOBSTERS IN EVERY CITY\"!"},
    };
    // The mask yields 0 to 7, one value for each row of kPairs; a table of another length needs
    // another draw.
    const int v = SystemRandom() & 7;
    SetNewsFrontPage(kPairs[v][0], kPairs[v][1], nullptr);
}
