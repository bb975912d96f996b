// Which screen or routine owns a run of the text table: one wording a number, so a run is read
// only by its owner's files, and the default data set words every number of the table. Checked
// against the program's sources (every Text(n) and Text_Tabelle[n] they read) and datakit's texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datakit/qv57/texts.h"
#include "text_nummern_tabelle.h"
#include "test_paths.h"

namespace {

using textnummern::Besitz;
using textnummern::kBesitz;

const Besitz* besitzer(int n) {
    for (const auto& b : kBesitz)
        if (n >= b.erste && n <= b.letzte) return &b;
    return nullptr;
}

std::string lesen(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text numbers a source file reads: literal numbers, and named first numbers of a run with
// the offsets added to them.
std::set<int> gelesene_texte(const std::string& quelle) {
    std::set<int> n;
    static const std::regex literal(R"((?:\bText\(|Text_Tabelle\[)\s*(\d+)\s*[)\]])");
    for (std::sregex_iterator i(quelle.begin(), quelle.end(), literal), e; i != e; ++i)
        n.insert(std::stoi((*i)[1]));
    std::map<std::string, int> namen;
    static const std::regex name(R"(constexpr int(?:32_t)? (T_\w+) = (\d+);)");
    for (std::sregex_iterator i(quelle.begin(), quelle.end(), name), e; i != e; ++i)
        namen[(*i)[1]] = std::stoi((*i)[2]);
    static const std::regex benannt(R"(\bText\(\s*(T_\w+)\s*(?:\+\s*(\d+))?\s*\))");
    for (std::sregex_iterator i(quelle.begin(), quelle.end(), benannt), e; i != e; ++i) {
        const auto it = namen.find((*i)[1]);
        if (it != namen.end()) n.insert(it->second + ((*i)[2].matched ? std::stoi((*i)[2]) : 0));
    }
    return n;
}

TEST(TextNummern, NoRunBelongsToTwoOwners) {
    for (size_t i = 0; i < kBesitz.size(); ++i) {
        EXPECT_LE(kBesitz[i].erste, kBesitz[i].letzte);
        for (size_t j = i + 1; j < kBesitz.size(); ++j)
            EXPECT_TRUE(kBesitz[j].erste > kBesitz[i].letzte || kBesitz[j].letzte < kBesitz[i].erste)
                << kBesitz[i].erste << " and " << kBesitz[j].erste;
    }
}

TEST(TextNummern, EveryOwnedRunIsWordedInTheDefaultTexts) {
    const auto texts = datakit::qv57::defaultTexts();
    for (const auto& b : kBesitz)
        for (int n = b.erste; n <= b.letzte; ++n) {
            ASSERT_LT(size_t(n), texts.size());
            EXPECT_NE(texts[size_t(n)], "T" + std::to_string(n)) << "text " << n << " has no wording";
        }
}

// Every number a source reads has its run in the table: a new text is given its owner there.
TEST(TextNummern, AnOwnedNumberIsReadOnlyByItsOwner) {
    const std::filesystem::path root = std::filesystem::path(PROJECT_SOURCE_PATH) / "qv57";
    int dateien = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
        const std::string rel = std::filesystem::relative(e.path(), root).generic_string();
        if (rel.find("/tests/") != std::string::npos || rel.find("/bench/") != std::string::npos) continue;
        ++dateien;
        for (int n : gelesene_texte(lesen(e.path()))) {
            const Besitz* b = besitzer(n);
            EXPECT_NE(b, nullptr) << rel << " reads text " << n << ", which has no owner";
            if (!b) continue;
            EXPECT_TRUE(b->leser.count(rel))
                << rel << " reads text " << n << ", which belongs to " << *b->leser.begin();
        }
    }
    EXPECT_GT(dateien, 100);
}

TEST(TextNummern, TheScanFindsLiteralAndNamedNumbers) {
    const std::set<int> n = gelesene_texte(
        "constexpr int T_Angebot = 1020;\n x = Text(12); y = Text_Tabelle[894]; z = Text(T_Angebot + 3); w = "
        "Text(T_Angebot);");
    EXPECT_EQ(n, (std::set<int>{12, 894, 1020, 1023}));
}

}  // namespace
