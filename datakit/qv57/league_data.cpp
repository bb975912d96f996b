// K7.MEN, K7.DAT and K7D.MAN of the default installation (see league_data.h).
#include "datakit/qv57/league_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "league/editor_daten.h"

namespace datakit::qv57 {

namespace {

// Builds a complete league world and writes it with the two smaller files K7.MEN and K7.DAT.
// fillWorld fills an editor block from the name tables and one random generator with a fixed seed;
// writeWorld applies an optional change, lends the block to the game's packer through the global
// Editor_Daten and saves the image. Team numbers set the structure: 0-89 and 138-167 are home
// clubs, 90-137 the four foreign leagues, 168-356 other foreign clubs and 357-418 national teams.
// All later choices draw from the same generator, so an added or moved draw changes everything
// after it.
constexpr int kTeams = 419, kClubs = 168, kPlayers = 2574;

// The index is the nation number used for players and teams. 0 is home, and 1 to 4 must stay in
// step with kForeign. Octal escapes are needed where a hex digit follows: in "S\201dkorea" a hex
// escape would swallow the d.
const char* const kNations[62] = {
    "Deutschland", "England",     "Italien",    "Frankreich", "Spanien",    "Niederlande", "Belgien",
    "Portugal",    "Schweiz",     "\x99sterreich", "D\x84nemark", "Schweden",  "Norwegen",    "Finnland",
    "Polen",       "Tschechien",  "Ungarn",     "Rum\x84nien", "Bulgarien", "Kroatien",    "Serbien",
    "Griechenland", "T\x81rkei",  "Schottland", "Wales",      "Irland",     "Russland",    "Ukraine",
    "Slowakei",    "Slowenien",   "Brasilien",  "Argentinien", "Uruguay",   "Chile",       "Kolumbien",
    "Mexiko",      "USA",         "Kanada",     "Japan",      "S\201dkorea", "China",  "Australien",
    "Nigeria",     "Kamerun",     "Ghana",      "Marokko",    "Tunesien",   "\216gypten",  "Senegal",
    "Algerien",    "Island",      "Estland",    "Lettland",   "Litauen",    "Albanien",    "Zypern",
    "Israel",      "Peru",        "Paraguay",   "Ecuador",    "Bolivien",   "Venezuela"};

// The table lengths are written out as moduli and random bounds where the tables are used (30 and
// 15 for the towns), so a longer or shorter table needs those numbers changed too.
const char* const kTownA[] = {"Ahl",  "Bern", "Dorn", "Eich", "Falk", "Grun", "Hain",  "Kirch", "Lind", "Mohr",
                              "Neu",  "Ober", "Ried", "Stein", "Tann", "Wald", "Zell", "Birk",  "Hol",  "Rosen",
                              "Elm",  "Fich", "Gern", "Horn", "Ilm",  "Kalt", "Lau",  "Marl",  "Nord", "Ost"};
const char* const kTownB[] = {"burg", "dorf", "hausen", "heim", "feld", "stadt", "bach", "berg", "au", "ingen",
                              "hof",  "tal",  "br\201ck",  "rode", "stett"};
const char* const kHomeClub[] = {"FC", "SV", "TSV", "VfB", "VfL", "SC", "FSV", "SpVgg", "TuS", "1. FC", "SG", "ASV"};

// Name parts of one foreign nation: club words, the two halves of a town, and surname endings that
// player puts behind kSurA.
struct Foreign {
    const char* clubs[4];
    const char* a[10];
    const char* b[10];
    const char* surname_end[6];
};
// Entry i belongs to nation i + 1 and to league i + 5.
const Foreign kForeign[4] = {
    {{"United", "City", "Rovers", "Town"},
     {"Ash", "Brad", "Carl", "Dun", "Elm", "Fen", "Gal", "Hart", "Kings", "Lang"},
     {"ford", "ton", "field", "bury", "wick", "ley", "mouth", "ham", "by", "worth"},
     {"son", "ley", "ton", "ford", "s", "er"}},
    {{"AC", "AS", "US", "SS"},
     {"San", "Monte", "Ponte", "Castel", "Villa", "Porto", "Roc", "Borgo", "Val", "Torre"},
     {"vento", "chiaro", "lago", "rosa", "fiore", "nero", "bello", "verde", "mare", "sole"},
     {"ini", "etti", "oni", "elli", "ano", "ardi"}},
    {{"FC", "AS", "Stade", "RC"},
     {"Mont", "Beau", "Saint", "Ville", "Roche", "Fort", "Val", "Bois", "Clair", "Pont"},
     {"mer", "ville", "lieu", "pierre", "champ", "court", "lac", "fort", "mont", "val"},
     {"ier", "ot", "eau", "in", "and", "et"}},
    {{"Real", "CD", "UD", "CF"},
     {"San", "Villa", "Puerto", "Torre", "Mira", "Val", "Cast", "Sierra", "Rio", "Monte"},
     {"verde", "real", "alta", "blanca", "nueva", "rojo", "sol", "leon", "mar", "oro"},
     {"ez", "ado", "ero", "ino", "al", "ares"}},
};

const char* const kSurA[] = {"Ber", "M\x81l", "Schm", "Hof", "Kra", "Lan", "Wei", "Zim", "Bau", "Fri",
                             "Kel", "Lor", "Sch\x94", "Hau", "Wag", "Bre", "Die", "Gro", "Ham", "Jan"};
const char* const kSurB[] = {"ler", "mann", "er", "ke", "berg", "ner", "bach", "au", "itz", "rich", "dorf", "hof"};
const char* const kGenericA[] = {"Kar", "Vel", "Dro", "Mik", "Sto", "Pav", "Lu", "Ten", "Bra", "Or"};
const char* const kGenericB[] = {"ovic", "sen", "ak", "as", "escu", "inen", "oglu", "ski", "ez", "os"};

std::string cut(std::string s, size_t width) {
    if (s.size() > width) s.resize(width);
    return s;
}

// Clears the whole field and copies at most width - 1 bytes, so the text always ends in a zero and
// no old bytes remain.
void set(char* field, size_t width, const std::string& text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

// Adding i / 30 shifts the ending on each pass through kTownA; without it town 30 would repeat
// town 0. As it is, 0 gives "Ahlburg" and 30 gives "Ahldorf".
std::string home_town(int i) { return std::string(kTownA[i % 30]) + kTownB[(i * 7 + i / 30) % 15]; }

// Repeats every ten numbers, so two towns in each league of twelve come twice. The club word,
// picked by t % 4 in fillWorld, tells them apart: 90 is "Ashton Rovers", 100 is "Ashton United".
std::string foreign_town(const Foreign& f, int i) { return std::string(f.a[i % 10]) + f.b[(i * 3 + 1) % 10]; }

// The squad's positions: two keepers, and a bench of keeper, defender, two midfielders and two
// forwards behind the starting 4-4-2.
const uint8_t kPositions20[20] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 0, 1, 2, 2, 3, 3, 1, 2, 1};
const uint8_t kPositions15[15] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 0, 1, 2, 3};

// League strength ranges, as the game's loader has them, for plausible base skills.
const int kRange[9][2] = {{69, 92}, {46, 69}, {23, 46}, {23, 46}, {5, 23}, {80, 90}, {90, 95}, {75, 85}, {75, 90}};

// Finds the first league whose successor starts above the club: 95 is not below 90 but is below
// 102, so it is in league 5. Anything from 138 up gives 9.
int league_of(int club) {
    static const int first[10] = {0, 18, 36, 54, 72, 90, 102, 114, 126, 138};
    for (int l = 0; l < 9; ++l)
        if (club < first[l + 1]) return l;
    return 9;
}

// Packs one player into the parallel arrays at index p. A keeper takes a constant for the top
// skill bits and so uses two random draws fewer than the others.
void player(Editor_Daten_Block& d, DetRandom& r, int p, int position, int nation, int strength) {
    uint32_t skills = position == 0 ? 0x3000000u : uint32_t(r.range(0, 7)) << 24 | uint32_t(r.range(0, 7)) << 21;
    const int a = std::clamp(r.range(strength - 8, strength + 8), 10, 99);
    const int b = std::clamp(r.range(strength - 8, strength + 8), 10, 99);
    // Three values of seven bits each, at bits 14, 7 and 0. The clamp to 10-99 keeps them from
    // spilling into their neighbours.
    d.Skills[p] = skills | uint32_t(a) << 14 | uint32_t(b) << 7 | uint32_t(r.range(35, 65));
    d.Status[p] = uint32_t(position) | uint32_t(r.range(2, 5)) << 21;
    d.Spielerdaten[p] = uint32_t(r.range(0, 16383)) | uint32_t(nation & 31) << 27;
    // The nation is split: its low five bits went into Spielerdaten, the sixth becomes bit 7 here.
    // Nation 40 is stored as 8 there and 0x80 here. Numbers of 64 and more would not fit.
    d.Spieler_Flags[p] = uint8_t((nation >> 5) << 7 | r.range(0, 20));
    d.Spieler_Basisbyte[p] = uint8_t(r.range(0, 9) < 7 ? 1 : r.range(0, 1) * 2);
    std::string name;
    if (nation == 0) name = std::string(kSurA[r.range(0, 19)]) + kSurB[r.range(0, 11)];
    else if (nation <= 4) {
        const Foreign& f = kForeign[nation - 1];
        name = std::string(kSurA[r.range(0, 19)]) + f.surname_end[r.range(0, 5)];
    } else {
        name = std::string(kGenericA[r.range(0, 9)]) + kGenericB[r.range(0, 9)];
    }
    set(d.Spielernamen[p], 20, name);
}

}  // namespace

std::vector<uint8_t> k7Men() {
    // The menus' settings block: every switch at its first state.
    return std::vector<uint8_t>(864, 0);
}

// Writes 16 formations, the eight of kLines in two modes, each as eleven x values and then eleven
// y values. The role bytes are collected on the side because they follow after all the
// coordinates.
std::vector<uint8_t> k7Dat() {
    // Formations as lines from the own goal (x 0-350) across the pitch (y 0-177); the keeper
    // stands in the goal area.
    static const int kLines[8][3] = {{4, 4, 2}, {4, 3, 3}, {3, 5, 2}, {5, 3, 2},
                                     {4, 5, 1}, {3, 4, 3}, {5, 4, 1}, {4, 2, 4}};
    static const int kDepth[3] = {90, 190, 290};
    ByteWriter out;
    std::vector<uint8_t> roles;
    for (int mode = 0; mode < 2; ++mode)
        for (const auto& f : kLines) {
            int xs[11], ys[11];
            uint8_t line[11];
            xs[0] = 8;
            ys[0] = 84;
            line[0] = 0;
            // Runs on across the three lines. Each row of kLines must add up to 10, so that
            // exactly the slots 1 to 10 are filled.
            int k = 1;
            for (int l = 0; l < 3; ++l)
                for (int i = 0; i < f[l]; ++i, ++k) {
                    xs[k] = kDepth[l] - (mode ? 20 : 0);
                    // Spreads the line evenly with a gap at both sides: four men stand at 35, 70,
                    // 106 and 141.
                    ys[k] = 177 * (i + 1) / (f[l] + 1);
                    line[k] = uint8_t(l + 1);
                }
            for (int x : xs) out.i32(x);
            for (int y : ys) out.i32(y);
            for (int kind = 0; kind < 4; ++kind)
                for (int i = 0; i < 11; ++i) roles.push_back(uint8_t(kind == 0 ? line[i] : (i + kind) % 4));
        }
    out.bytes(roles);
    return out.data();
}

void fillWorld(Editor_Daten_Block& d) {
    DetRandom r(1998);
    for (int t = 0; t < kTeams; ++t) {
        std::string name;
        if (t < 90 || (t >= 138 && t < 168)) {
            name = std::string(kHomeClub[(t * 5) % 12]) + " " + home_town(t);
        } else if (t < 138) {
            const Foreign& f = kForeign[league_of(t) - 5];
            const std::string town = foreign_town(f, t);
            name = (league_of(t) == 5 ? town + " " + f.clubs[t % 4] : std::string(f.clubs[t % 4]) + " " + town);
        } else if (t < 357) {
            // Seven clubs for each nation from 5 to 31: 27 * 7 = 189 teams, which ends exactly at
            // 356.
            const int nation = 5 + (t - 168) / 7;
            name = std::string(kGenericA[t % 10]) + kGenericB[(t / 3) % 10] + " " + kNations[nation];
        } else {
            name = kNations[t - 357];
        }
        set(d.Teamnamen[t], 20, cut(name, 19));
        d.Wappen[t] = uint16_t(t);
        d.Trikot[t] = uint8_t(r.range(0, 15) << 4 | r.range(0, 15));
        d.Team_Sprachnummer[t] = uint16_t(t + 1);
    }
    for (int t = 168; t < kTeams; ++t) {
        const int cls = t >= 357 ? r.range(2, 7) : r.range(0, 5);
        // The class takes the top three bits and a second value bits 1 to 3. National teams start
        // at class 2, foreign clubs at 0.
        d.Fremdteam_Staerke[t - 168] = uint8_t(cls << 5 | r.range(0, 7) << 1);
    }
    for (int t = 168; t < 357; ++t) d.Fremdverein_Byte[t - 168] = uint8_t(r.range(0, 3));
    for (int c = 0; c < kClubs; ++c) {
        const int league = league_of(c);
        std::string town;
        // Uses the same index as the team name above, so a club's short name and stadium carry the
        // town of its full name.
        if (league >= 5 && league <= 8) town = foreign_town(kForeign[league - 5], c);
        else town = home_town(c);
        set(d.Kurznamen[c], 20, cut(town, 19));
        const int style = c % 3;
        const std::string stadium = style == 0 ? town + " :" : style == 1 ? "Sportpark " + town : town + "-Arena";
        set(d.Stadionnamen[c], 30, cut(stadium, 29));
        static const int kCapacity[10][2] = {{30000, 76000}, {15000, 45000}, {5000, 20000}, {5000, 20000},
                                             {1000, 8000},   {20000, 76000}, {20000, 76000}, {20000, 76000},
                                             {20000, 76000}, {1000, 5000}};
        // Dividing and multiplying by 100 rounds the figure down to whole hundreds.
        d.Basiswert[c] = uint32_t(r.range(kCapacity[league][0], kCapacity[league][1]) / 100 * 100);
        static const uint8_t kTemplate[10] = {4, 0, 1, 2, 3, 4, 4, 4, 4, 3};
        d.Basisbyte[c] = kTemplate[league];
        d.Ort_X[c] = uint16_t(r.range(20, 600));
        d.Ort_Y[c] = uint16_t(r.range(20, 780));
    }
    // A few neighbours close enough for local derbies.
    for (int c : {1, 19, 37, 55, 73, 139}) {
        d.Ort_X[c] = uint16_t(d.Ort_X[c - 1] + 6);
        d.Ort_Y[c] = uint16_t(d.Ort_Y[c - 1] + 8);
    }
    for (int i = 0; i < 50; ++i) {
        set(d.Schiedsrichternamen[i], 20, std::string(kSurA[(i * 3) % 20]) + kSurB[(i * 7) % 12]);
        d.Schiedsrichter_Werte[i] = uint8_t(r.range(0, 3) | r.range(0, 3) << 3);
    }
    // Marks every slot as empty first. Player numbers end at 2573, so 4095 cannot be mistaken for
    // one.
    std::fill(std::begin(d.Kader), std::end(d.Kader), uint16_t(4095));
    for (int c = 0; c < 138; ++c) {
        const int league = league_of(c);
        const bool big = c < 90;
        const int count = big ? 20 : 15;
        // Big squads own 24 slots and fill 20, small ones own 16 and fill 15; the rest stay at
        // 4095. Club 95 starts at slot 2160 + 16 * 5 = 2240 with player 1800 + 15 * 5 = 1875.
        const int first_slot = big ? 24 * c : 2160 + 16 * (c - 90);
        const int first_player = big ? 20 * c : 1800 + 15 * (c - 90);
        const int own = league < 5 ? 0 : league - 4;
        const int strength = (kRange[league][0] + kRange[league][1]) / 2;
        for (int j = 0; j < count; ++j) {
            const int p = first_player + j;
            d.Kader[first_slot + j] = uint16_t(p);
            // Home squads hold up to three foreigners; foreign squads mostly their own nation.
            int nation = own;
            // Only j = 7 lies within the first eleven, so a home side starts with one foreigner at
            // most. Club 30 meets all three conditions.
            if (own == 0 && ((j == 7 && c % 2 == 0) || (j == 13 && c % 3 == 0) || (j == 16 && c % 5 == 0)))
                nation = 1 + (c + j) % 40;
            if (own != 0 && (j == 6 || j == 12)) nation = (c + j) % 3 == 0 ? 0 : 5 + (c + j) % 30;
            player(d, r, p, big ? kPositions20[j] : kPositions15[j], nation, strength);
        }
    }
    static const uint8_t kExtraNations[8] = {1, 1, 2, 2, 3, 3, 4, 4};
    // The 54 players left over after the squads (90 * 20 + 48 * 15 = 2520). The first 22 alternate
    // between home and nations 5 to 24, the other 32 give eight to each of nations 1 to 4.
    for (int p = 2520; p < kPlayers; ++p) {
        const int nation = p < 2542 ? (p % 2 ? 0 : 5 + p % 20) : kExtraNations[(p - 2542) % 8];
        player(d, r, p, (p - 2520) % 4, nation, 60);
    }
    // Puts those players into slots of their own: slot 3096 holds player 2520, slot 3149 player
    // 2573.
    for (int s = 3096; s < 3150; ++s) d.Kader[s] = uint16_t(s - 576);
    // Players of one surname share its spoken name, so that the commentary's name samples stay
    // few enough for the CD.
    std::map<std::string, int> spoken;
    for (int p = 0; p < kPlayers; ++p) {
        const std::string name(d.Spielernamen[p], strnlen(d.Spielernamen[p], 20));
        // The map's size is read before the insertion, so new names are numbered without gaps from
        // kSpokenNameFirst, and a known name keeps its first number. All names must be set by now.
        const auto it = spoken.try_emplace(name, kSpokenNameFirst + int(spoken.size())).first;
        d.Spieler_Sprachnummer[p] = uint16_t(it->second);
    }
}

// change may be null. It must be a plain function or a lambda without captures, and it runs after
// the spoken names are numbered, so one that renames players has to renumber them itself.
bool writeWorld(const std::filesystem::path& installDir, void (*change)(Editor_Daten_Block&)) {
    // The game's own writer packs the names and lays the blocks out; the copy it packs is ours.
    auto world = std::make_unique<Editor_Daten_Block>();
    fillWorld(*world);
    if (change) change(*world);
    // The packer takes no block as an argument, so the global is pointed at ours for the call and
    // put back before the block is freed.
    Editor_Daten_Block* const saved = Editor_Daten;
    Editor_Daten = world.get();
    std::vector<uint8_t> image;
    const bool packed = Editor_Daten_Packen(image);
    Editor_Daten = saved;
    return packed && writeFile(installDir / "daten" / "K7D.MAN", image);
}

// Offset just behind the fixed blocks and the five variable pools, whose lengths are 16-bit
// values, low byte first, at bytes 4 to 13. With empty pools the sum is 48845. A file too short to
// hold the lengths gives 0; the result is not compared with the file's size.
size_t k7dOptionalStart(const std::vector<uint8_t>& file) {
    if (file.size() < 14) return 0;
    size_t pools = 0;
    for (int i = 0; i < 5; ++i) pools += size_t(file[size_t(4 + 2 * i)] | file[size_t(5 + 2 * i)] << 8);
    return 14 + 3146 + pools + 838 + 5148 + 100 + 336 + 336 + 838 + 251 + 189 + 50 + 419 + 6292 + 3 * 10296;
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, league_base_data) {
    return datakit::writeFile(dir / "daten" / "K7.MEN", datakit::qv57::k7Men()) &&
           datakit::writeFile(dir / "daten" / "K7.DAT", datakit::qv57::k7Dat()) &&
           datakit::qv57::writeWorld(dir);
}

// Every player of a nation that does not count as equal: any first eleven then holds more than
// three foreigners, which the default world never gives.
DATAKIT_VARIANT(qv57, foreign_squads) {
    return datakit::qv57::writeWorld(dir, [](Editor_Daten_Block& d) {
        // This is the sixth bit of the nation that player splits off, so home players change from
        // nation 0 to 32. Names, skills and squads stay as in the default world.
        for (uint8_t& flags : d.Spieler_Flags) flags |= 0x80;
    });
}

// The save slots' folders, as the installer makes them: the game saves only into folders that
// are there (slot 20 is the one a new game starts in).
DATAKIT_GENERATOR(qv57, save_slots) {
    std::error_code ec;
    // Makes 21 folders, spiel0 to spiel20, along with the save folder itself if needed. Folders
    // that exist already are left as they are.
    for (int n = 0; n <= 20; ++n) std::filesystem::create_directories(dir / "save" / ("spiel" + std::to_string(n)), ec);
    return !ec;
}
