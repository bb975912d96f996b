// The default economics tables and their text files.
#include "datakit/quellatro/economy.h"

#include "datakit/bytes.h"
#include "datakit/generator.h"

namespace datakit::quellatro {

namespace {

bool IsThreePlace(int r) {
    static const int kRows[] = {4, 5, 15, 19, 26, 48, 71, 73, 79, 95, 96, 102, 103, 110};
    for (int x : kRows)
        if (x == r) return true;
    return false;
}

// The police's strengths at the buildings that draw them by type: guard base and maximum,
// patrol base and maximum (the row's watch bytes) and the men posted at the door.
void Watch(LegalRow& r, uint8_t guard, uint8_t guardMax, uint8_t patrol, uint8_t patrolMax, uint8_t posted) {
    r.watch[0] = guard;
    r.watch[1] = guardMax;
    r.watch[2] = patrol;
    r.watch[3] = patrolMax;
    r.guards = posted;
}

LegalRow Row(const std::string& name, int i) {
    LegalRow r;
    r.name = name;
    r.incomeGroup = static_cast<uint8_t>(i % 8);
    r.runningColumn = static_cast<uint8_t>((i + 3) % 8);
    r.incomeBonus = static_cast<uint8_t>(5 + i % 7);
    r.runningExtra = static_cast<uint8_t>(3 + i % 5);
    // What a protected business pays a week at protection level 1 is half of this.
    r.baseValue = static_cast<int16_t>(60 + (i % 10) * 10);
    r.startCash = 500 + (i % 13) * 100;
    r.landValue = 1000 + (i % 9) * 250;
    r.capacity = static_cast<uint8_t>(2 + i % 5);
    r.portraitGroup = 6;  // plain clothes
    r.goods[0] = static_cast<uint8_t>(i % 2);
    r.goods[1] = static_cast<uint8_t>((i / 2) % 2);
    r.goods[2] = static_cast<uint8_t>((i % 3) == 0);
    for (int t = 0; t < 5; ++t) r.texts[t] = name + " " + std::to_string(t);
    return r;
}

}  // namespace

EconomyData defaultEconomy() {
    EconomyData e;
    LegalGroup commercial{0, {}};
    for (int i = 0; i < 116; ++i) {
        LegalRow r = Row("Shop " + std::to_string(i), i);
        r.sizeClass = (i == 31 || i == 67 || i == 68) ? 8 : (IsThreePlace(i) ? 3 : 1);
        // Their owners' portraits: a businessman's suit for one shop in four, else plain clothes.
        r.portraitGroup = i % 4 == 0 ? 3 : 5;
        r.districtMin = static_cast<uint8_t>((i * 37) % 150);
        r.districtMax = static_cast<uint8_t>(r.districtMin + 100 > 255 ? 255 : r.districtMin + 100);
        r.demand = 64 * (3 + i % 4);
        r.demandMin = r.demand / 2;
        r.demandMax = r.demand * 2;
        // The big store (67) is guarded in times of trouble only; the bank-like 31 is patrolled.
        if (i == 67) Watch(r, 0, 2, 0, 0, 0);
        if (i == 31) Watch(r, 0, 0, 1, 2, 0);
        commercial.rows.push_back(r);
    }
    // Where loose hoods hang about to be hired: a pool hall and a boxing gym.
    commercial.rows[57].name = "Pool hall";
    commercial.rows[91].name = "Boxing gym";
    LegalGroup industrial{1, {}};
    for (int i = 116; i < 150; ++i) {
        LegalRow r = Row("Works " + std::to_string(i), i);
        r.sizeClass = 9;
        r.portraitGroup = 7;  // working clothes
        r.districtMin = static_cast<uint8_t>((i * 53) % 120);
        r.districtMax = static_cast<uint8_t>(r.districtMin + 110);
        r.demand = 64 * (1 + i % 3);
        r.demandMin = r.demand / 2;
        r.demandMax = r.demand * 2;
        industrial.rows.push_back(r);
    }
    // A works whose owner lives on the premises (the buyer takes over a resident's grudge).
    industrial.rows[139 - 116].name = "Family works";
    LegalGroup empty{2, {Row("Empty plot", 150)}};
    LegalGroup warehouse{4, {Row("Warehouse", 151)}};
    warehouse.rows[0].capacity = 4;
    warehouse.rows[0].sizeClass = 9;
    LegalGroup housing{3, {}};
    for (int i = 0; i < 3; ++i) housing.rows.push_back(Row(i ? "Outskirts house" : "Outskirts", 152 + i));
    LegalGroup charity{5, {Row("Church", 155), Row("Orphanage", 156), Row("Soup kitchen", 157)}};
    charity.rows[1].sizeClass = 3;
    charity.rows[2].sizeClass = 9;
    LegalGroup municipal{6, {}};
    for (int t = 0; t < 14; ++t) {
        LegalRow r = Row("City building " + std::to_string(t), 158 + t);
        r.sizeClass = 9;
        r.demand = 64 * (t == 11 ? 4 : 2);  // a new city has four schools (type 11)
        // The city hall (0) is guarded and has a man at the door; the court house (1) is
        // patrolled.
        if (t == 0) Watch(r, 2, 4, 0, 0, 1);
        if (t == 1) Watch(r, 0, 0, 1, 2, 0);
        municipal.rows.push_back(r);
    }
    LegalGroup civilian{7, {}};
    for (int t = 0; t < 4; ++t) {
        LegalRow r = Row("Corner business " + std::to_string(t), 172 + t);
        r.sizeClass = 9;
        // Not the income groups whose low values headquarters look for (below).
        static const uint8_t kGroups[4] = {0, 2, 5, 6};
        r.incomeGroup = kGroups[t];
        // A new city builds about 480 corner businesses of the first kind; the demand moves
        // within its range every week, so the range must hold it.
        r.demand = 64 * 480;
        r.demandMin = r.demand / 2;
        r.demandMax = r.demand * 2;
        civilian.rows.push_back(r);
    }
    e.groups = {commercial, industrial, empty, warehouse, housing, charity, municipal, civilian};

    auto table = [](int columns, int base, int step) {
        DistrictTable t;
        t.columns = columns;
        for (int row = 0; row < 16; ++row)
            for (int c = 0; c < columns; ++c) t.values.push_back(static_cast<int16_t>(base + row * step + c * 3));
        return t;
    };
    e.runningCosts = table(8, 20, 4);
    // A business earns enough over its running costs to pay its protection at the highest
    // level (one and a half times its base value) week after week.
    e.incomeGroups = table(8, 150, 15);
    // Headquarters stand in blocks of districts 49..62 and 81..94 on businesses whose income
    // value there is 15, 16 or 17: the income groups of the pool hall (1), the boxing gym (3)
    // and the works 124 (4), so that the other businesses of those districts, the ones a young
    // gang first takes over, still earn.
    for (int row : {3, 5}) {
        const int columns[3] = {1, 3, 4};
        for (int k = 0; k < 3; ++k) e.incomeGroups.values[size_t(row * 8 + columns[k])] = static_cast<int16_t>(15 + k);
    }
    e.emptyLandCost = table(1, 500, 50);
    e.marketShare = {100, 95, 90, 85, 80, 75, 70, 65};
    const uint8_t lvr[5] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i) e.landValueReductions[i] = lvr[i];
    for (int k = 0; k < 15; ++k) {
        IllegalRow& r = e.illegal[k];
        r.name = "Racket " + std::to_string(k);
        r.incomeGroup = static_cast<uint8_t>(k % 8);
        r.profitRow = static_cast<uint8_t>(k);
        r.runningColumn = static_cast<uint8_t>((k + 1) % 8);
        r.runningBonus = static_cast<uint8_t>(4 + k % 3);
        r.incomeBonus = static_cast<uint8_t>(10 + k);
        r.capacity = 5;
        r.goods[0] = static_cast<uint8_t>(k == 8 || k == 12 || k == 3);
        r.goods[1] = static_cast<uint8_t>(k == 3 || k == 5);
        r.goods[2] = static_cast<uint8_t>(k == 2 || k == 5);
        r.delivery = static_cast<uint8_t>(k % 2);
        for (int t = 0; t < 5; ++t) r.texts[t] = r.name + " " + std::to_string(t);
    }
    e.profitColumns = 4;
    e.profitRows = 15;
    for (int row = 0; row < 15; ++row)
        for (int c = 0; c < 4; ++c) e.profit.push_back(100 + row * 20 + c * 50);
    for (int t = 0; t < 150; ++t)
        for (int k = 0; k < 15; ++k) e.frontSuitability[t][k] = static_cast<uint8_t>((t + k) % 3);
    return e;
}

namespace {
std::string N(int v) { return std::to_string(v) + "\t"; }
}  // namespace

std::string economicsText(const EconomyData& e) {
    size_t total = 0;
    for (const LegalGroup& g : e.groups) total += g.rows.size();
    std::string s = "# Legal economics: record count, group count, then each group\n";
    s += std::to_string(total) + "\n" + std::to_string(e.groups.size()) + "\n";
    for (const LegalGroup& g : e.groups) {
        s += "# group\n" + std::to_string(g.rows.size()) + "\t" + std::to_string(g.category) + "\n";
        for (const LegalRow& r : g.rows) {
            s += r.name + "\t" + N(r.incomeGroup) + N(r.demand) + N(r.demandMin) + N(r.demandMax) + N(r.supply);
            s += N(r.valueA) + N(r.districtMin) + N(r.districtMax) + N(r.valueB) + N(r.startCash) + N(r.baseValue);
            for (uint8_t v : r.c) s += N(v);
            s += N(r.sizeClass) + N(r.portraitGroup) + N(r.runningExtra) + N(r.valueD) + N(r.incomeBonus) +
                 N(r.runningColumn) + N(r.landValue);
            s += N(r.valueE);
            for (uint8_t v : r.watch) s += N(v);
            s += N(r.valueF) + N(r.capacity);
            for (uint8_t v : r.goods) s += N(v);
            s += N(r.g1) + N(r.g2) + N(r.guards) + N(r.valueH);
            for (int t = 0; t < 5; ++t) s += r.texts[t] + (t == 4 ? "\n" : "\t");
        }
    }
    return s;
}

std::string districtTableText(const DistrictTable& t) {
    std::string s = std::to_string(t.columns) + "\n";
    for (int row = 0; row < 16; ++row) {
        for (int c = 0; c < t.columns; ++c) s += N(t.values[static_cast<size_t>(row * t.columns + c)]);
        s += "\n";
    }
    return s;
}

std::string marketShareText(const EconomyData& e) {
    std::string s = std::to_string(e.marketShare.size()) + "\n";
    for (size_t i = 0; i < e.marketShare.size(); ++i) s += N(static_cast<int>(i + 1)) + std::to_string(e.marketShare[i]) + "\n";
    return s;
}

std::string illegalText(const EconomyData& e) {
    std::string s;
    for (const IllegalRow& r : e.illegal) {
        s += r.name + "\t" + N(r.incomeGroup) + N(r.profitRow) + N(r.valueA) + N(r.districtMin) + N(r.districtMax);
        for (uint8_t v : r.b) s += N(v);
        s += N(r.runningBonus) + N(r.c1) + N(r.c2) + N(r.incomeBonus) + N(r.runningColumn) + N(r.startCash);
        s += N(r.valueD) + N(r.capacity);
        for (uint8_t v : r.goods) s += N(v);
        s += N(r.valueE) + N(r.delivery);
        for (int t = 0; t < 5; ++t) s += r.texts[t] + (t == 4 ? "\n" : "\t");
    }
    return s;
}

std::string illegalProfitText(const EconomyData& e) {
    std::string s = std::to_string(e.profitColumns) + "\n" + std::to_string(e.profitRows) + "\n";
    // Column by column: the file holds the transpose of the matrix.
    for (int c = 0; c < e.profitColumns; ++c) {
        for (int r = 0; r < e.profitRows; ++r) s += N(e.profit[static_cast<size_t>(r * e.profitColumns + c)]);
        s += "\n";
    }
    return s;
}

bool writeEconomy(const std::filesystem::path& dir, const EconomyData& e) {
    std::filesystem::path d = dir / "Data";
    std::string lvr;
    for (uint8_t v : e.landValueReductions) lvr += N(v);
    return writeFile(d / "economics.txt", economicsText(e)) && writeFile(d / "RunningCosts.txt", districtTableText(e.runningCosts)) &&
           writeFile(d / "Income Groups.txt", districtTableText(e.incomeGroups)) &&
           writeFile(d / "Empty Land Cost.txt", districtTableText(e.emptyLandCost)) &&
           writeFile(d / "Market Share.txt", marketShareText(e)) && writeFile(d / "Land Value Reductions.txt", lvr + "\n") &&
           writeFile(d / "illegal economics.txt", illegalText(e)) && writeFile(d / "illegal profit.txt", illegalProfitText(e));
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, economy_tables) {
    return datakit::quellatro::writeEconomy(dir, datakit::quellatro::defaultEconomy());
}
