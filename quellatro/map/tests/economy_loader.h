// Fills the world's economics tables from the generated description through the tables' own
// loaders: the writer's eight files go to a scratch folder reached as drive T:, and the crime
// kinds are read from the crime writer's text. Free of the test framework, so that the
// benchmarks build the same world.
#pragma once

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "city/city.h"
#include "datakit/quellatro/economy.h"
#include "datakit/quellatro/world_tables.h"
#include "foundation/buffer.h"
#include "host/files.h"

/// 1 when the files were written and every table loaded.
inline int LoadEconomy(city& c, const datakit::quellatro::EconomyData& d) {
    namespace fs = std::filesystem;
    static std::atomic<int> serial{0};
    const fs::path dir = fs::temp_directory_path() /
                         ("q-economy-" + std::to_string(std::random_device{}()) + "-" + std::to_string(serial++));
    if (!datakit::quellatro::writeEconomy(dir, d)) return 0;
    host::mapDrive('T', dir.string(), host::DriveType::Fixed);
    CEconomyTables& e = c.m_Economy;
    CIllegalEconomy& il = c.m_IllegalEconomy;
    e.Clear();
    il.Clear();
    int ok = e.LoadEconomics("T:\\Data\\economics.txt");
    ok &= e.LoadRunningCosts("T:\\Data\\RunningCosts.txt");
    ok &= e.LoadIncomeGroups("T:\\Data\\Income Groups.txt");
    ok &= e.LoadEmptyLandCost("T:\\Data\\Empty Land Cost.txt");
    ok &= e.LoadMarketShare("T:\\Data\\Market Share.txt");
    ok &= e.LoadLandValueReductions("T:\\Data\\Land Value Reductions.txt");
    ok &= il.LoadTable("T:\\Data\\illegal economics.txt");
    ok &= il.LoadProfit("T:\\Data\\illegal profit.txt");
    std::error_code ec;
    fs::remove_all(dir, ec);

    const std::string crime = datakit::quellatro::crimeText(datakit::quellatro::defaultCrimeKinds());
    CBuffer b;
    b.SetData(crime.data(), static_cast<uint32_t>(crime.size()));
    for (CCrimeKind& k : c.m_CrimeKinds) k.Read(b);
    for (int t = 0; t < 150; ++t)
        for (int k = 0; k < 15; ++k) c.m_BusinessSuspicion[t][k] = d.frontSuitability[t][k];
    return ok == 1 ? 1 : 0;
}
