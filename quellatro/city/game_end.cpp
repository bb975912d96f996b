// The game's end for the local player, judged at every week's end, and the hall of fame: the
// eleven best gang leaders of all games, scored weekly and kept in "Data\Hall Of Fame.dat".
#include <algorithm>
#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/buffer.h"
#include "frontend/front_end.h"
#include "frontend/hall_of_fame.h"

namespace {

// UpdateHallOfFame takes any m_GameOver above 1 as a finished game, so a new outcome needs a code
// of 2 or more.
enum Outcome {
    kEliminateCompetition = 2, kBecomeMayor = 3, kGoStraight = 4, kWinMoney = 5, kWinTerritory = 6, kWinPower = 7,
    kKilled = 8, kBankrupt = 9, kPrison = 10, kChair = 11, kLoseElection = 12, kLoseMoney = 13, kLoseTerritory = 14,
    kLosePower = 15
};
enum GoalType { kGoalNormal = 0, kGoalTerritory = 1, kGoalMoney = 2, kGoalWeeks = 3 };

// The count of leading thresholds not above the value, at most 20 (a table holds 21).
int CountThresholds(int64_t value, int64_t (*threshold)(int n)) {
    // The steps must rise, as counting stops at the first one above the value. A territory value
    // of 60 passes 10, 17, 30 and 50 but not 76, which gives 4.
    int t = 0;
    while (t < 20 && threshold(t) <= value) ++t;
    return t;
}

constexpr int64_t kTerritorySteps[21] = {10,  17,  30,  50,  76,  109, 148, 194,  246,  305, 370,
                                         442, 520, 605, 696, 794, 898, 1009, 1126, 1250, 1380};

int64_t TerritoryStep(int n) { return kTerritorySteps[n]; }
// The gaps grow by one each time: 10, 11, 13, 16, 20. The assets steps follow the same pattern in
// units of 10000: 10000, 20000, 40000, 70000.
int64_t ManpowerStep(int n) { return 10 + n * (n + 1) / 2; }
int64_t AssetsStep(int n) { return 10000 * (1 + n * (n + 1) / 2); }
int64_t ActivityStep(int n) { return 2000 + 100 * n * (n + 1); }

// Stores the lowest byte first whatever the machine's byte order, so the file's layout is fixed;
// GetI32 reverses it.
void PutI32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetI32(const uint8_t* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
// The width includes the terminator, so a field of 14 keeps 13 characters. Clearing the field
// first supplies that zero and leaves no remains of an older name; a null name gives an empty
// field.
void PutName(uint8_t* at, size_t width, const char* name) {
    std::memset(at, 0, width);
    if (!name) return;
    size_t n = 0;
    while (n + 1 < width && name[n]) ++n;
    std::memcpy(at, name, n);
}

}  // namespace

// The first test that holds ends the check, so the order decides between outcomes that fall in the
// same week. The wins come before the losses: a player who reaches the money goal while jailed
// still wins.
void city::CheckGameEnd() {
    const int P = m_PlayerSlot & 3;
    CGangLeader* L = m_pPlayerGang;
    const CLastWeekReport::Column none{};
    // Without a report every gang reads as a column of zeros.
    const auto row = [&](int g) -> const CLastWeekReport::Column& {
        return g_pLastWeekReport ? g_pLastWeekReport->Latest(g) : none;
    };
    // Only wins set the bonus. The losing branches assign m_GameOver alone, and UpdateHallOfFame
    // tells them apart by a bonus still at 0.
    const auto win = [&](int outcome, int bonus) {
        m_GameOver = static_cast<uint8_t>(outcome);
        if (L) L->m_nEndBonus = bonus;
    };
    const auto anyRival = [&](auto test) {
        for (int g = 0; g < 4; ++g)
            if (g != P && m_Gangs[g] && test(g)) return true;
        return false;
    };
    const bool weeksDue = m_GoalType == kGoalWeeks && m_WeekNumber == m_GoalWeeks;
    // The weeks goal ranks the gangs by their assets in the newest row, compared at full width.
    const auto power = [&](int g) { return static_cast<int64_t>(row(g).assets); };

    // 1. Every rival out of play or allied both ways.
    int rivals = 0;
    for (int g = 0; g < 4; ++g) {
        if (g == P || !m_GangActive[g]) continue;
        // Both stances must be alliance. If the player's gang or the rival's object is null, an
        // active rival still counts as standing.
        const bool allied = L && m_Gangs[g] && L->m_abStance[g] == kAlliance && m_Gangs[g]->m_abStance[P] == kAlliance;
        if (!allied) ++rivals;
    }
    if (rivals == 0) return win(kEliminateCompetition, 20);
    // 2.
    if (m_GoalType == kGoalNormal && L) {
        if (L->m_bMayor) return win(kBecomeMayor, 10);
        if (L->m_nStraightWeeks > 2) return win(kGoStraight, 1);
    }
    // 3.
    if (m_GoalType == kGoalTerritory && row(P).territory >= m_GoalBlocks) return win(kWinTerritory, 20);
    // 4. A tie for the highest value ends nothing.
    if (weeksDue && !anyRival([&](int g) { return power(g) >= power(P); })) return win(kWinPower, 20);
    // 5.
    if (m_GoalType == kGoalMoney && row(P).assets >= m_GoalAssets) return win(kWinMoney, 20);
    // 6. Dead before bankrupt, bankrupt before jailed.
    if (L) {
        if (L->GetStatus() != 0) return void(m_GameOver = kKilled);
        if (L->m_Cash < 1) return void(m_GameOver = kBankrupt);
        // 7. Not the game's generator: the choice need not agree between machines.
        if (L->IsJailed()) return void(m_GameOver = (SystemRandom() & 1) ? kPrison : kChair);
    }
    // 8.
    if (m_GoalType == kGoalNormal && anyRival([&](int g) { return m_Gangs[g]->m_bMayor != 0; }))
        return void(m_GameOver = kLoseElection);
    // 9.
    if (m_GoalType == kGoalTerritory && anyRival([&](int g) { return row(g).territory >= m_GoalBlocks; }))
        return void(m_GameOver = kLoseTerritory);
    // 10.
    if (weeksDue && anyRival([&](int g) { return power(g) > power(P); })) return void(m_GameOver = kLosePower);
    // 11.
    if (m_GoalType == kGoalMoney && anyRival([&](int g) { return row(g).assets >= m_GoalAssets; }))
        m_GameOver = kLoseMoney;
}

void city::UpdateHallOfFameAll() {
    for (int g = 0; g < 4; ++g)
        if (m_Gangs[g] && !IsComputerSlot(g)) UpdateHallOfFame(m_Gangs[g]);
}

void city::UpdateHallOfFame(CGangLeader* gang) {
    if (!gang) return;
    // 1.
    const int32_t* carry = gang->m_anScoreCarry;
    // Four ratings of 0..20 add up to at most 80, so the largest bonus of 20 just reaches 100. The
    // sums are widened before adding so that a large carry cannot overflow.
    int score = CountThresholds(int64_t{gang->GetTerritoryBlocks()} + carry[0], TerritoryStep) +
                CountThresholds(int64_t{gang->GetManpower()} + carry[1], ManpowerStep) +
                CountThresholds(int64_t{gang->GetAssets()} + carry[2], AssetsStep) +
                CountThresholds(int64_t{carry[3]} + carry[4] + carry[5], ActivityStep);
    // 2. - 3.
    if (m_GameOver > 1) {
        // A bonus of exactly 1, set for going straight, falls between the branches: it adds
        // nothing but also avoids the 5 points lost by a normal game that ended without a win.
        if (gang->m_nEndBonus > 1)
            score += gang->m_nEndBonus;
        else if (gang->m_nEndBonus == 0 && m_GoalType == kGoalNormal)
            score -= 5;
    }
    score = std::clamp(score, 0, 100);
    // 4.
    CBuffer file;
    if (!LoadFileNamed(file, kHallOfFameFile)) {
        ResetHallOfFame();
        if (!LoadFileNamed(file, kHallOfFameFile)) return;
    }
    // All records are read before anything changes, so a short file ends the update and stays as
    // it is.
    uint8_t records[kHallOfFameEntries][kHallOfFameRecordSize];
    for (auto& r : records)
        if (!file.Read(r, kHallOfFameRecordSize)) return;
    const auto scoreOf = [&](int i) { return static_cast<int32_t>(GetI32(records[i])); };
    const uint32_t key = static_cast<uint32_t>(gang->m_GangKey);
    const auto keyOf = [&](int i) { return GetI32(records[i] + 96); };
    // 5. Only a score that beats or equals another gang's record earns a place.
    bool places = false;
    for (int i = 0; i < kHallOfFameEntries && !places; ++i) places = scoreOf(i) <= score && keyOf(i) != key;
    if (!places) return;
    // 6. The gang's earlier record goes; the last record stays as it was.
    uint8_t kept[kHallOfFameRecordSize];
    for (int i = 0; i < kHallOfFameEntries; ++i) {
        if (keyOf(i) != key) continue;
        // Moving the later records up leaves the last one doubled. The insertion below then pushes
        // out that extra copy: A B C D with B removed is A C D D, and a new N after A gives A N C
        // D. The earlier record goes even if its score was higher.
        for (int j = i; j + 1 < kHallOfFameEntries; ++j) std::memcpy(records[j], records[j + 1], sizeof kept);
        break;
    }
    // 7. Above the records of equal score.
    int w = 0;
    while (w < kHallOfFameEntries && scoreOf(w) > score) ++w;
    // The placing test found another gang's record at or below this score, and the removal keeps
    // that record, so the search normally ends inside the table.
    if (w == kHallOfFameEntries) return;
    std::memcpy(kept, records[w], sizeof kept);
    // Runs from the bottom up, so each record is copied before its own place is overwritten.
    for (int j = kHallOfFameEntries - 1; j > w; --j) std::memcpy(records[j], records[j - 1], sizeof kept);
    uint8_t* r = records[w];
    PutI32(r + 0, static_cast<uint32_t>(score));
    PutI32(r + 4, static_cast<uint32_t>(gang->GetTerritoryBlocks()));
    PutI32(r + 8, static_cast<uint32_t>(gang->GetManpower()));
    PutI32(r + 12, static_cast<uint32_t>(gang->GetAssets()));
    PutI32(r + 16, static_cast<uint32_t>(carry[0]));
    PutName(r + 20, 14, gang->GetFirstName());
    PutName(r + 34, 14, gang->GetSurname());
    PutName(r + 48, 16, gang->GetNickname());
    r[64] = static_cast<uint8_t>(0x80 | gang->GetSex());
    r[65] = static_cast<uint8_t>(gang->GetEthnicGroup());
    r[66] = gang->m_FirstName;
    r[67] = gang->m_Surname;
    r[68] = 0;
    r[69] = gang->m_bNickname;
    // Bytes 70..71 and 84..95 and the face word's high half stay from the record that was here.
    std::memcpy(r + 70, kept + 70, 2);
    PutI32(r + 72, 30);
    // The low half takes the lower 15 status bits with bit 15 set, so a status of 3 is stored as
    // 0x8003.
    PutI32(r + 76, (GetI32(kept + 76) & 0xFFFF0000u) | (gang->m_Status & 0x7FFFu) | 0x8000u);
    PutI32(r + 80, static_cast<uint32_t>(gang->m_Id));
    std::memcpy(r + 84, kept + 84, 12);
    PutI32(r + 96, key);
    PutI32(r + 100, 0);
    // 8.
    if (gang == m_pPlayerGang) {
        // The rank counts from zero and is set only for the local player's gang, although
        // UpdateHallOfFameAll also enters other gangs not run by the computer.
        m_HallOfFameRank = w;
        HallOfFameHighlight = w;
    }
    // 9.
    CBuffer out;
    // The whole table is written back each time, so in UpdateHallOfFameAll a later gang is ranked
    // against the records just entered for earlier ones.
    for (auto& rec : records) out.Write(rec, kHallOfFameRecordSize);
    out.SaveFile(kHallOfFameFile);
}
