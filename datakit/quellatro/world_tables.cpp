// The default crime, combat, character-generation and close-combat tables and their files.
#include "datakit/quellatro/world_tables.h"

#include <algorithm>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"

namespace datakit::quellatro {

namespace {

std::string N(int v) { return std::to_string(v) + "\t"; }

// Order types 0..43 by the labels of the person status line; the types it never labels get
// names of their own.
const char* const kOrderNames[44] = {
    "NOTHING",          "Guard",          "Run",            "Kill",           "Collect goods",
    "Adjust protection", "Buying",        "Collect protection", "Donate to",  "Set up",
    "Move goods",       "Sell goods",     "Exploring",      "Go to hideout",  "Patrolling",
    "Recruiting",       "Returning to base", "Bribing",     "Extorting",      "Intimidating",
    "Kidnapping",       "Raiding",        "Follow",         "Ambushing",      "Assaulting",
    "Bombing",          "Killing",        "Smashing up",    "Torching",       "Tailing",
    "Waiting",          "Exporting goods", "Wait",          "Rescue",         "Hide",
    "Flee",             "Audit",          "Tax evasion",    "Employ police",  "Go straight",
    "Launch campaign",  "Bribe",          "Resume crime",   "Withdraw from campaign"};

// Crime kinds 44..60: the illegal trades of the premises, then deeds of violence.
const char* const kCrimeNames[17] = {
    "Running a hideout",   "Running a speakeasy",  "Running a gambling den", "Running a brothel",
    "Running a still",     "Bootlegging",          "Running a numbers racket", "Loan sharking",
    "Fencing stolen goods", "Running a drug den",   "Running a protection racket", "Prize fighting",
    "Counterfeiting",      "Bookmaking",           "Murder",                 "Arson",
    "Vandalism"};

}  // namespace

std::vector<CrimeRow> defaultCrimeKinds() {
    std::vector<CrimeRow> rows(61);
    for (int k = 0; k < 61; ++k) {
        CrimeRow& r = rows[size_t(k)];
        r.name = k < 44 ? kOrderNames[k] : kCrimeNames[k - 44];
        r.description = k < 44 ? std::string("Order: ") + r.name : std::string("Crime: ") + r.name;
        r.baseEffort = 400 + (k % 9) * 150;
        r.minTeam = (k >= 17 && k <= 28) ? 2 : 1;
        r.maxTeam = k == 0 ? 1 : 8;
        r.eventWeight = static_cast<uint8_t>(k >= 44 && k <= 57 ? k - 40 : 2 + k % 11);
        r.seriousness = static_cast<uint8_t>(1 + k % 15);
        r.eventStage = static_cast<uint8_t>(k % 4);
        r.reportCode = static_cast<uint8_t>(k % 13);
        r.reportCodeLong = static_cast<uint8_t>((k + 1) % 13);
        r.sortRank = static_cast<uint8_t>(k % 10);
    }
    // A computer gang staffs its groups of orders by these ranks, lowest first: the orders that
    // bring money in come before the attacks, the scouting and, last, guarding and patrolling,
    // so a gang of a few men still earns its wages.
    static const int kRanks[][2] = {{0, 6},  {7, 0},  {18, 1}, {2, 1},  {6, 2},  {9, 2},  {4, 2},  {10, 2},
                                    {11, 2}, {31, 2}, {15, 2}, {17, 2}, {41, 2}, {5, 3},  {8, 3},
                                    {19, 3}, {21, 3}, {3, 4},  {20, 4}, {23, 4}, {24, 4}, {25, 4},
                                    {26, 4}, {27, 4}, {28, 4}, {12, 5}, {22, 5}, {29, 5}, {1, 6},
                                    {14, 7}};
    for (const auto& [k, rank] : kRanks) rows[size_t(k)].sortRank = static_cast<uint8_t>(rank);
    // The audit's base effort is its duration in clock units.
    rows[36].baseEffort = 6000;
    // A prosecution for the gang's money (kind 18) ends in an FBI raid on the gang leader.
    rows[18].seriousness = 4;
    rows[37].eventWeight = 3;
    // The gravest crimes start with evidence enough to make their gang notorious (60 and
    // above); assault and raiding stay just below.
    rows[20].eventWeight = 60;
    rows[21].eventWeight = 59;
    rows[24].eventWeight = 45;
    rows[25].eventWeight = 80;
    rows[26].eventWeight = 100;
    rows[28].eventWeight = 70;
    return rows;
}

std::string crimeText(const std::vector<CrimeRow>& rows) {
    std::string s = "# Crime kinds: effort, team min and max, weight, seriousness, stage, report codes, rank, name, text\n";
    for (const CrimeRow& r : rows) {
        s += N(r.baseEffort) + N(r.minTeam) + N(r.maxTeam) + N(r.eventWeight) + N(r.seriousness) + N(r.eventStage) +
             N(r.reportCode) + N(r.reportCodeLong) + N(r.sortRank);
        s += r.name + "\t" + r.description + "\n";
    }
    return s;
}

CombatRows defaultHitRows() {
    // Rows 0 fists and knives, 1 pistol, 2 revolver, 3 shotgun, 4 close combat, 5 rifle,
    // 6 machine gun: hit values fall with the distance, faster for short weapons.
    static const int kNear[7] = {120, 110, 105, 130, 120, 100, 115};
    static const int kFall[7] = {40, 7, 6, 9, 40, 3, 6};
    CombatRows rows;
    for (int w = 0; w < 7; ++w) {
        std::vector<int32_t> row;
        for (int d = 0; d < 16; ++d) {
            const int v = kNear[w] - kFall[w] * d;
            row.push_back(v > 0 ? v : 0);
        }
        rows.push_back(row);
    }
    return rows;
}

CombatRows defaultDamageRows() {
    CombatRows rows;
    for (int w = 0; w < 7; ++w) {
        std::vector<int32_t> row;
        for (int d = 0; d < 16; ++d)
            for (int e = 0; e < 8; ++e) {
                // Near shots strike more often; codes 0..2 are misses, 3 and 4 strikes.
                const int strike = 8 - d / 2 - (w == 0 || w == 4 ? 2 : 0);
                row.push_back(e < strike ? 3 + (e + w + d) % 2 : (e + d) % 3);
            }
        rows.push_back(row);
    }
    return rows;
}

std::string combatText(const CombatRows& rows) {
    std::string s = std::to_string(rows.size()) + "\n";
    for (const std::vector<int32_t>& row : rows) {
        s += std::to_string(row.size()) + "\n";
        for (size_t i = 0; i < row.size(); ++i) s += N(row[i]) + ((i % 8 == 7) ? "\n" : "");
        s += "\n";
    }
    return s;
}

std::vector<CharGenRow> defaultCharGen() {
    struct Profile {
        int weight, intBase, intRange;
        int base[10], range[10];
    };
    // Skill order: Arson, Fists, Driving, Business, Stealth, Explosives, Intimidation,
    // Firearms, Knives, Organization.
    static const Profile kProfiles[] = {
        {40, 60, 80, {10, 40, 30, 5, 20, 5, 40, 30, 30, 5}, {30, 60, 50, 20, 40, 20, 60, 50, 50, 20}},  // heavy
        {25, 90, 90, {5, 20, 60, 20, 40, 10, 20, 20, 20, 20}, {20, 40, 60, 40, 60, 30, 40, 40, 40, 40}},  // wheelman
        {20, 100, 100, {40, 20, 20, 10, 50, 50, 20, 30, 20, 10}, {60, 40, 40, 30, 60, 70, 40, 50, 40, 30}},  // torch
        {15, 120, 100, {5, 10, 20, 50, 30, 5, 30, 20, 10, 50}, {20, 30, 40, 70, 50, 20, 50, 40, 30, 70}},  // brains
        // Weight 0: never drawn by weight, only named. A new gang's free hoods are set up from
        // templates 5, 6, 7, 9, 10 and 16; the rows between keep those numbers.
        {0, 80, 60, {5, 30, 20, 5, 20, 5, 30, 20, 20, 5}, {20, 30, 30, 20, 30, 20, 30, 30, 30, 20}},   // 4 runner
        {0, 90, 60, {5, 20, 45, 10, 30, 5, 20, 25, 15, 10}, {20, 30, 19, 30, 30, 20, 30, 30, 30, 30}},  // 5 driver
        {0, 70, 60, {10, 45, 15, 5, 15, 5, 45, 25, 30, 5}, {30, 19, 30, 20, 30, 20, 19, 30, 30, 20}},   // 6 bruiser
        {0, 90, 70, {15, 20, 20, 5, 45, 10, 20, 25, 25, 10}, {30, 30, 30, 20, 19, 30, 30, 30, 30, 30}},  // 7 sneak
        {0, 80, 60, {45, 15, 15, 5, 30, 30, 20, 15, 15, 5}, {19, 30, 30, 20, 30, 30, 30, 30, 30, 20}},  // 8 firebug
        {0, 80, 60, {10, 25, 20, 5, 20, 10, 25, 45, 25, 10}, {30, 30, 30, 20, 30, 30, 30, 19, 30, 30}},  // 9 gunman
        {0, 70, 60, {10, 40, 15, 5, 15, 5, 40, 30, 40, 5}, {30, 24, 30, 20, 30, 20, 24, 30, 24, 20}},  // 10 enforcer
        {0, 100, 60, {30, 15, 15, 10, 30, 45, 15, 15, 15, 10}, {30, 30, 30, 30, 30, 19, 30, 30, 30, 30}},  // 11 bomber
        {0, 110, 60, {5, 10, 20, 45, 25, 5, 25, 15, 10, 30}, {20, 30, 30, 19, 30, 20, 30, 30, 30, 30}},  // 12 dealer
        {0, 80, 60, {10, 30, 20, 5, 25, 5, 45, 20, 25, 10}, {30, 30, 30, 20, 30, 20, 19, 30, 30, 30}},  // 13 heavy talker
        {0, 70, 60, {10, 30, 20, 5, 20, 5, 30, 20, 45, 5}, {30, 30, 30, 20, 30, 20, 30, 30, 19, 20}},  // 14 knifeman
        {0, 120, 60, {5, 10, 20, 30, 25, 5, 25, 15, 10, 45}, {20, 30, 30, 30, 30, 20, 30, 30, 30, 19}},  // 15 fixer
        {0, 90, 70, {15, 30, 30, 10, 30, 15, 30, 35, 30, 15}, {30, 30, 30, 30, 30, 30, 30, 29, 30, 30}},  // 16 all-rounder
    };
    std::vector<CharGenRow> rows;
    for (const Profile& p : kProfiles) {
        CharGenRow r;
        r.weight = p.weight;
        r.intelligenceBase = p.intBase;
        r.intelligenceRange = p.intRange;
        for (int i = 0; i < 10; ++i) {
            // A hood's skills run from 0 to 63: base + range - 1 stays within them.
            r.skillBase[i] = p.base[i];
            r.skillRange[i] = std::min(p.range[i], 64 - p.base[i]);
        }
        rows.push_back(r);
    }
    return rows;
}

std::string charGenText(const std::vector<CharGenRow>& rows) {
    std::string s = "# Profiles: weight, Intelligence base and range, then base and range of each skill\n";
    s += std::to_string(rows.size()) + "\n";
    for (const CharGenRow& r : rows) {
        s += N(r.weight) + N(r.intelligenceBase) + N(r.intelligenceRange);
        for (int i = 0; i < 10; ++i) s += N(r.skillBase[i]) + N(r.skillRange[i]);
        s += "\n";
    }
    return s;
}

std::vector<CartMoveRow> defaultCartMoves() {
    // Reactions of the close-combat moves: 0..6 and 8..12.
    static const uint8_t kReactions[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12};
    std::vector<CartMoveRow> moves(16);
    for (int m = 0; m < 16; ++m)
        for (int list = 0; list < 4; ++list) {
            const int count = 1 + (m + list) % 3;
            for (int v = 0; v < count; ++v) {
                CartVariantRow r;
                r.reaction = kReactions[size_t(m * 3 + list * 2 + v) % sizeof kReactions];
                r.length = static_cast<uint8_t>(60 + 20 * ((m + v) % 5));
                r.ignored = static_cast<uint8_t>(m);
                r.pushFlags = static_cast<uint8_t>(list >= 2 && v == 0);
                r.maxLoss = static_cast<uint8_t>(list >= 2 ? 10 + 5 * ((m + v) % 6) : 0);
                moves[size_t(m)].lists[list].push_back(r);
            }
        }
    return moves;
}

std::string cartText(const std::vector<CartMoveRow>& moves) {
    std::string s = "# Close-combat moves: code, then lists 0, 2, 1, 3 (count, then reaction, length, -, push, loss)\n";
    s += std::to_string(moves.size()) + "\n";
    for (size_t m = 0; m < moves.size(); ++m) {
        s += std::to_string(m) + "\n";
        for (int list : {0, 2, 1, 3}) {
            s += N(static_cast<int>(moves[m].lists[list].size())) + "\n";
            for (const CartVariantRow& v : moves[m].lists[list])
                s += N(v.reaction) + N(v.length) + N(v.ignored) + N(v.pushFlags) + N(v.maxLoss) + "\n";
        }
    }
    return s;
}

bool writeWorldTables(const std::filesystem::path& dir) {
    return writeFile(installPath(dir, "Data\\crime.txt"), crimeText(defaultCrimeKinds())) &&
           writeFile(installPath(dir, "Data\\Hit Table.txt"), combatText(defaultHitRows())) &&
           writeFile(installPath(dir, "Data\\Damage Table.txt"), combatText(defaultDamageRows())) &&
           writeFile(installPath(dir, "data\\Character Generation.txt"), charGenText(defaultCharGen())) &&
           writeFile(installPath(dir, "Data\\CART.txt"), cartText(defaultCartMoves()));
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, world_tables) { return datakit::quellatro::writeWorldTables(dir); }
