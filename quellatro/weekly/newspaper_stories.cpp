// The newspaper's section stories and the headlines that come with some of them. Every
// headline goes through SetNewsFrontPage, which takes only the first one of an issue.
#include <algorithm>
#include <cstring>
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "law/crime_event.h"
#include "law/lawyer.h"
#include "map/entity.h"
#include "map/map_tile.h"
#include "people/city_officials.h"
#include "people/gang_member.h"
#include "screens/face_set.h"
#include "screens/game_screen.h"
#include "weekly/election.h"
#include "weekly/newspaper.h"

namespace {

using N = CNewspaper;

// The copy includes the terminating zero and belongs to the caller, who must release it with
// delete[], as SetNewsFrontPage does with an old sub-headline.
char* HeapCopy(const std::string& s) {
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

std::string Upper(std::string s) {
    N::UpperCaseText(s);
    return s;
}

std::string UpperName(CEntity* person) { return Upper(N::FormatPersonName(person)); }

// Kinds 1 to 10 count as buildings. Without a city or a tile the answer is 0, so such a death is
// told as one in the open.
int IsBuildingTile(int x, int y) {
    CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    return t && t->GetKind() >= 1 && t->GetKind() <= 10;
}

CMapPos TilePos(int x, int y) { return CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48); }

// Dead: the target exists and is no longer alive.
bool Dead(CEntity* e) { return e && e->GetStatus() != 0; }
// Stricter than Dead, which takes any status but 0: this one accepts kDead alone. It also reads
// the entity without a null test, so callers check the pointer first.
bool OutOfGame(CEntity* e) { return e->GetStatus() == kDead; }

}  // namespace

// Section is a code from 1 to kSections; other codes are dropped without a story. By their use
// below, 1 takes crimes, 2 police and court news, 3 politics, 4 civic appeals and gifts, 5
// property and 6 deaths.
void CGameScreen::AddNewsStory(int32_t section, const std::string& text) {
    if (section < 1 || section > CNewspaper::kSections) return;
    auto* node = new CNewspaperStory;
    node->m_Text = text;
    CNewspaperStory*& head = m_Newspaper.m_apStories[section - 1];
    // Stories are appended at the tail, so a section reads in the order of the calls.
    // AddDeathsHeader therefore has to run before the first AddDeathStory if its line is to stand
    // on top.
    if (!head) {
        head = node;
    } else {
        CNewspaperStory* tail = head;
        while (tail->m_pNext) tail = tail->m_pNext;
        tail->m_pNext = node;
        node->m_pPrev = tail;
    }
    // The list is filed by section code but the count by display index, the numbering that
    // OpenNewspaper uses for its buttons. The header line of the deaths counts as a story too.
    const int i = CNewspaper::DisplayIndex(section);
    ++m_Newspaper.m_anStoryCounts[i];
}

int CGameScreen::SetNewsFrontPage(const std::string& headline, const std::string& subHeadline, CEntity* pictured) {
    CNewspaper& n = m_Newspaper;
    // The first headline of an issue wins, so the order in which the stories are added sets their
    // priority. The result tells callers such as AddVictimsHeadline whether theirs was taken.
    if (n.m_pszHeadline) return 0;
    n.m_pszHeadline = HeapCopy(headline);
    delete[] n.m_pszSubHeadline;
    n.m_pszSubHeadline = HeapCopy(subHeadline);
    // The portrait is acquired only after the headline is accepted, so refused stories take none.
    // A null person leaves m_pPicture as it was.
    if (pictured && s_pHatlessHeads) n.m_pPicture = s_pHatlessHeads->AcquirePortraitAlt(pictured);
    return 1;
}

// Crimes -----------------------------------------------------------------------------------------

void CGameScreen::AddCrimeEventStory(CCrimeEvent* event) {
    // An event whose news age is 0 gives no story.
    if (!event || event->GetNewsAge() == 0) return;
    CEntity* target = event->GetTarget();
    const bool dead = Dead(target);
    const std::string place = N::GetLocationPhrase(event->m_Pos);
    const std::string building = N::GetBuildingName(event->m_Pos, 2);
    const std::string role = target ? N::GetRoleName(target) : "";
    // Kind 25 is told as an explosion, 26 as a killing and 28 as a fire. Explosions and fires are
    // news even without a victim, while a killing needs a dead target.
    switch (event->m_Kind) {
        case 25:
            if (dead) AddNewsStory(1, role + " dies in explosion " + building + ", " + place);
            else AddNewsStory(1, "Bomb explodes " + building + " " + place);
            break;
        case 26:
            if (!dead) break;
            // The building is named only when the event lies on a building tile; otherwise the
            // location phrase has to do.
            if (event->m_Pos.IsOnBuildingTile()) AddNewsStory(1, role + " killed " + building + " " + place);
            else AddNewsStory(1, role + " killed " + place);
            break;
        case 28:
            if (dead) AddNewsStory(1, role + " dies in fire " + building + ", " + place);
            else AddNewsStory(1, "Fire blazes " + building + " " + place);
            break;
        default:
            break;
    }
}

// Deaths -----------------------------------------------------------------------------------------

void CGameScreen::AddDeathsHeader() { AddNewsStory(6, "The following people lost their lives in the previous week"); }

void CGameScreen::AddDeathStory(const CPersonDetails& r, int32_t x, int32_t y) {
    // Flag 0x80 marks a leader, whose name comes as three strings. Other people carry name numbers
    // in m_Spare, and the one in m_Spare[3] is used only if the top bit of m_Face is set;
    // otherwise -1 is passed in its place.
    const bool leader = (r.m_Flags & 0x80) != 0;
    std::string name;
    if (leader) name = N::ThreePartName(r.m_pNames[0], r.m_pNames[1], r.m_pNames[2]);
    else if (r.m_Face & 0x8000u)
        name = N::FormatNameTableName(r.m_Spare[0], r.m_Spare[1], r.m_Spare[3], r.m_EthnicGroup, r.m_Flags & 1);
    else name = N::FormatNameTableName(r.m_Spare[0], r.m_Spare[1], -1, r.m_EthnicGroup, r.m_Flags & 1);
    // The same spare field holds the manner of death: 0 for an explosion, 1 for a fire and 2 for a
    // gunfight. Other values fall back to neutral words below.
    const int outcome = r.m_Spare[2];
    const bool building = IsBuildingTile(x, y) != 0;
    const CMapPos pos = TilePos(x, y);
    // Testing the headline first means the entity is built only when it will be pictured. Since
    // the call at the end sets the headline, this block runs at most once in an issue, and
    // m_pDeadLeader is set once.
    if (leader && !m_Newspaper.m_pszHeadline) {
        auto* dead = new CEntity;
        dead->ApplyDetails(r, static_cast<uint8_t>(x), static_cast<uint8_t>(y));
        m_Newspaper.m_pDeadLeader = dead;
        // The street is found by block row, five tiles to a block, so tile row 37 gives street 7.
        const std::string street = Upper(N::GetStreetPhrase(y / 5));
        static const char* const kHow[3] = {" DIES IN EXPLOSION ON ", " DIES IN FIRE ON ", " DIES IN GUNFIGHT ON "};
        // The manner of death is named only inside a building. A leader who dies on open ground is
        // simply KILLED ON the street, whatever the outcome says.
        const std::string sub = Upper(name) + (building && outcome >= 0 && outcome <= 2 ? kHow[outcome] : " KILLED ON ") + street;
        SetNewsFrontPage("LOCAL WARLORD DEAD!", sub, dead);
    }
    const std::string place = N::GetLocationPhrase(pos);
    if (building) {
        static const char* const kIn[3] = {", killed in the explosion ", ", killed in the fire ", ", killed in the incident "};
        const char* in = outcome >= 0 && outcome <= 2 ? kIn[outcome] : kIn[2];
        AddNewsStory(6, name + in + N::GetBuildingName(pos, 2) + " " + place);
    } else {
        AddNewsStory(6, name + ", killed in the incident " + place);
    }
}

// Political News and Law Enforcement -------------------------------------------------------------

void CGameScreen::AddNewOfficialStory(int fbi, CEntity* person) {
    // The name is taken straight from the given person, so the new official must exist before the
    // story is written.
    const std::string name = N::FormatPersonName(person);
    AddNewsStory(3, std::string(fbi ? "The new F.B.I. head, " : "The new police chief, ") + name +
                        ", was sworn in to office this week, in a ceremony held at the City Hall");
}

void CGameScreen::AddRaidStory(int32_t x, int32_t y, int32_t value) {
    const std::string place = N::GetLocationPhrase(TilePos(x, y));
    // A value other than 0 means that somebody was taken away in the raid as well.
    if (value == 0) AddNewsStory(2, "F.B.I. raid closes down illegal operation " + place);
    else AddNewsStory(2, "F.B.I. raid closes down illegal operation  " + place + ". A person was led away for questioning");
}

void CGameScreen::AddAppealStory(CEntity* leader) {
    // m_HomeY is in tiles, and the division turns it into the block row that GetStreetPhrase
    // takes.
    AddNewsStory(4, N::FormatPersonName(leader) + " appeals for funds to raise the quality of life around the district of " +
                        N::GetStreetPhrase(leader->m_HomeY / 5));
}

void CGameScreen::AddDonationStory(CGangLeader* leader, int32_t amount) {
    AddNewsStory(4, "Civic Leaders rejoice as " + N::FormatPersonName(leader) + " donates $" + std::to_string(amount) +
                        " to worthy causes");
}

void CGameScreen::AddTakeOverStory(int32_t x, int32_t y, int gang) {
    // A gang number outside 0 to 3 leaves no leader, and the take-over then gets no story.
    CGangLeader* leader = g_pCity && gang >= 0 && gang <= 3 ? g_pCity->GetGangLeader(gang) : nullptr;
    if (!leader) return;
    const CMapPos pos = TilePos(x, y);
    std::string story = N::GetBuildingName(pos, 1) + ", situated " + N::GetLocationPhrase(pos) +
                        ", was taken over following a successful bid by " + N::FormatPersonName(leader);
    // The building name opens the sentence, so its first letter is raised. The fixed words
    // guarantee that the string has a first character, even if the name is empty.
    story[0] = static_cast<char>(N::ToUpperLatin1(static_cast<uint8_t>(story[0])));
    AddNewsStory(5, story);
}

void CGameScreen::AddConstructionStory(int32_t x, int32_t y) {
    auto* plot = g_pCity ? PlotOf(g_pCity->GetTile(x, y)) : nullptr;
    // The story needs someone to credit, so a plot without a runner is passed over.
    if (!plot || !plot->GetRunner()) return;
    const char* own = plot->GetName(1);
    AddNewsStory(5, N::FormatPersonName(plot->GetRunner()) + " completed construction this week " + (own ? own : "") + " " +
                        N::GetLocationPhrase(TilePos(x, y)));
}

void CGameScreen::AddArrestStory(int32_t personId, CCrimeEvent* event, int tipOff) {
    // The lookup can return another sort of object; the cast turns that into null, just as for an
    // unknown id, and no arrest is reported.
    CEntity* person = g_pCity ? dynamic_cast<CEntity*>(g_pCity->FindObjectById(personId)) : nullptr;
    if (!person) return;
    const std::string name = N::FormatPersonName(person);
    const std::string charge = N::GetChargePhrase(event);
    if (tipOff) AddNewsStory(2, "Following a tip off concerning " + charge + ", " + name + " was arrested");
    else AddNewsStory(2, name + " was arrested in connection with " + charge);
    // Kind 30 is a gang leader, the only arrest that reaches the front page.
    if (person->m_Kind == 30)
        SetNewsFrontPage("GANGLAND BOSS ARRESTED!", Upper(name) + " TAKEN INTO CUSTODY ON \"TRUMPED UP\" CHARGES!", person);
}

void CGameScreen::AddTrialStory(CCrimeEvent* event, int outcome) {
    if (!event) return;
    // The number is capped at kMaxPerps and is 0 when there is no list, which keeps the loops
    // below within it.
    const int n = event->m_pPerps ? std::min<int>(event->m_PerpCount, CCrimeEvent::kMaxPerps) : 0;
    // Without defendants only outcome 3, a dropped case, can be worded, since the other two
    // sentences begin with names.
    if (n == 0 && outcome != 3) return;
    std::string names;
    // At most ten names are printed, but the search for a boss further down covers all n. With
    // twelve defendants, a leader in place 11 is missing from the story yet still makes the
    // headline.
    for (int i = 0; i < n && i < 10; ++i) names += (i ? ", " : "") + N::FormatPersonName(event->GetPerp(i));
    const std::string charge = N::GetChargePhrase(event);
    switch (outcome) {
        case 1:
            if (n == 1) AddNewsStory(2, names + " innocent! Jury declares not guilty of " + charge);
            else AddNewsStory(2, names + " innocent! Jury declares not guilty of " + charge + ".");
            break;
        case 2:
            if (n == 1) AddNewsStory(2, names + " found guilty of " + charge);
            else AddNewsStory(2, names + " found guilty of " + charge + ".");
            break;
        case 3:
            if (n == 0) AddNewsStory(2, "Case dropped regarding " + charge);
            else if (n == 1) AddNewsStory(2, names + " case dropped regarding " + charge);
            else AddNewsStory(2, names + " case dropped regarding " + charge + ".");
            break;
        default:
            // Leaving here keeps an unknown outcome away from the last branch below, which would
            // otherwise announce a collapsed case.
            return;
    }
    for (int i = 0; i < n; ++i) {
        CPerson* p = event->GetPerp(i);
        if (!p || p->m_Kind != 30) continue;
        const std::string who = UpperName(p);
        if (outcome == 1) SetNewsFrontPage("CITY BENEFACTOR RELEASED!", who + " RELEASED AMID CLAIMS OF FALSE PROSECUTION!", nullptr);
        else if (outcome == 2) SetNewsFrontPage("MOBSTER CONVICTED!", who + " SENT DOWN!", nullptr);
        else SetNewsFrontPage("MOBSTER CASE COLLAPSES!", who + " FREED!", nullptr);
        // One leader is enough, because a second headline would be refused.
        break;
    }
}

void CGameScreen::AddMayorWarningStory() {
    CMayor* mayor = g_pCity ? g_pCity->m_pMayor : nullptr;
    if (!mayor) return;
    int target = -1;
    for (int g = 0; g < 4; ++g) {
        bool above = true;
        // A target must stand strictly above each of the others, so a shared top names nobody: 40,
        // 70, 70 and 10 leave target at -1, while 40, 70, 60 and 10 give gang 1.
        for (int o = 0; o < 4; ++o)
            if (o != g && mayor->GetHostility(g) <= mayor->GetHostility(o)) above = false;
        if (above) target = g;
    }
    if (target >= 0)
        if (CGangLeader* leader = g_pCity->GetGangLeader(target); leader && !OutOfGame(leader))
            AddNewsStory(3, "Mayor declares '" + N::FormatPersonName(leader) + " highlighted as prime target for immediate action'");
    // The headline does not depend on a target; it is offered even when the mayor names no one.
    SetNewsFrontPage("MAYOR SLAMS THE MOB", "CITY HALL VOWS TO REMOVE \"CERTAIN UNDESIRABLES\"", nullptr);
}

void CGameScreen::AddElectionStory() {
    if (!g_pCity) return;
    CElection& e = g_pCity->m_Election;
    // Weeks 1 to 5 of the election bring a poll story and week 6 the result; other weeks bring
    // nothing.
    if (e.m_Week >= 1 && e.m_Week <= 5) {
        const int count = e.GetCandidateCount();
        if (count < 2) return;
        CPerson* who[6] = {};
        int32_t points[6] = {};
        // The arrays hold six, so further candidates are left out. Candidates are numbered from 1,
        // hence the i + 1 in the calls.
        const int n = count > 6 ? 6 : count;
        for (int i = 0; i < n; ++i) who[i] = e.GetCandidate(i + 1), points[i] = e.GetPollPoints(i + 1);
        // Points and people are swapped together, highest first, so that place 0 leads and place 1
        // follows. Polls of 30, 45 and 38 become 45, 38 and 30, and the story says 7 points ahead.
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (points[j] > points[i]) std::swap(points[i], points[j]), std::swap(who[i], who[j]);
        if (points[0] == points[1])
            AddNewsStory(3, N::FormatPersonName(who[0]) + " level with " + N::FormatPersonName(who[1]));
        else
            AddNewsStory(3, N::FormatPersonName(who[0]) + " " + std::to_string(points[0] - points[1]) + " points ahead of " +
                                N::FormatPersonName(who[1]) + " in recent poll");
        return;
    }
    if (e.m_Week != 6) return;
    int slot = 0;
    int32_t figure = 0;
    e.GetLeader(&slot, &figure);
    CMayor* mayor = g_pCity->m_pMayor;
    if (!mayor) return;
    // The name comes from m_pMayor for both results, so the winner must already hold the office
    // when this is called.
    const std::string name = N::FormatPersonName(mayor);
    // Slot 1 is read as the sitting mayor; any other leading slot means a new one.
    if (slot == 1) {
        AddNewsStory(3, "The mayor " + name + " has been re-elected!");
        SetNewsFrontPage("MAYOR RE-ELECTED!", Upper(name) + " ENTERS OFFICE FOR FURTHER TERM!", mayor);
    } else {
        AddNewsStory(3, "The new mayor, " + name + ", was sworn in to office this week, in a ceremony held at the City Hall");
        SetNewsFrontPage("NEW MAYOR IN OFFICE!", Upper(name) + " ELECTED IN SENSATIONAL VICTORY!", mayor);
    }
}

void CGameScreen::AddGangElectionStory(int type, int gang) {
    CGangLeader* leader = g_pCity && gang >= 0 && gang <= 3 ? g_pCity->GetGangLeader(gang) : nullptr;
    // Types 15 to 18 are the rows of kRows in order: entering the race, going straight, bowing out
    // and returning to the war. A new type needs its row at the matching place and a wider test
    // here.
    if (!leader || type < 15 || type > 18) return;
    struct Row {
        const char *story, *headline, *sub;
    };
    static const Row kRows[4] = {
        {" enters election race, declaring that the \"Time for change is now\"", "MOB BOSS RUNS FOR OFFICE",
         " EXPRESSES WISH \"TO SERVE THE NATION\""},
        {" declares \"I've had enough of crime!\"", "\"I'M GOING STRAIGHT!\"", " DECALRES INTENT AT PRESS CONFERENCE"},
        {" bows out of election campaign", "ONE LESS IN THE RACE!", " STATES THAT \"NOW IS NOT THE TIME\""},
        {" returns: \"I am back!\"", "BLUFF!", " RETURNS TO THE WAR"},
    };
    const Row& r = kRows[type - 15];
    const std::string name = N::FormatPersonName(leader);
    AddNewsStory(3, name + r.story);
    SetNewsFrontPage(r.headline, Upper(name) + r.sub, leader);
}

void CGameScreen::AddElectionCalledStory() {
    // m_bHold gates the announcement: without it neither the story nor a headline is made.
    if (!g_pCity || !g_pCity->m_Election.m_bHold) return;
    CMayor* mayor = g_pCity->m_pMayor;
    // A missing mayor is treated like a dead one, so both lead to the story of an election called
    // early.
    if (mayor && !OutOfGame(mayor)) {
        AddNewsStory(3, "End of term signals the run for office!");
        SetNewsFrontPage("IT'S ELECTION TIME!", "THE RACE FOR OFFICE BEGINS!", nullptr);
    } else {
        AddNewsStory(3, "Election called following the death of the mayor");
        SetNewsFrontPage("ELECTION CALLED AS MAYOR DIES!", "TURMOIL FOLLOWS THE DEATH OF MAYOR!", nullptr);
    }
}

void CGameScreen::AddCrackdownStory() {
    if (!g_pCity) return;
    int32_t sum = 0;
    // The lawyer's cases are the officers on his payroll.
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* leader = g_pCity->GetGangLeader(g))
            if (CLawyer* lawyer = AsLawyer(leader->m_pLawyer)) sum += lawyer->m_Payroll.m_Count;
    // The payrolls of the four gangs are added up, and the sum must exceed 100: 40, 35 and 25 make
    // exactly 100 and bring no crackdown, one officer more does. Gangs without a lawyer add
    // nothing.
    if (sum <= 100) return;
    AddNewsStory(2, "FBI crackdown: officers dismissed");
    SetNewsFrontPage("ROTTEN TO THE CORE!", "FBI FIND \"CORRUPTION THROUGHOUT THE POLICE FORCE\"!", nullptr);
}
