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
#include "test_paths.h"
#include "text_nummern_tabelle.h"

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

// The integer constants a source defines (`constexpr int32_t kA = 766, kB = 1273;`).
void konstanten(const std::string& quelle, std::map<std::string, int>& namen) {
    static const std::regex deklaration(R"(constexpr\s+int(?:32_t)?\s+([^;{]*);)");
    static const std::regex paar(R"(^\s*(\w+)\s*=\s*(\d+)\s*$)");
    for (std::sregex_iterator i(quelle.begin(), quelle.end(), deklaration), e; i != e; ++i) {
        std::stringstream teile((*i)[1].str());
        for (std::string teil; std::getline(teile, teil, ',');) {
            std::smatch m;
            if (std::regex_match(teil, m, paar)) namen[m[1]] = std::stoi(m[2]);
        }
    }
}

std::string getrimmt(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// `s` without the parentheses that enclose all of it.
std::string ohne_klammern(std::string s) {
    for (s = getrimmt(s); s.size() > 1 && s.front() == '(';) {
        int tiefe = 0;
        size_t i = 0;
        for (; i < s.size(); ++i) {
            if (s[i] == '(') ++tiefe;
            if (s[i] == ')' && --tiefe == 0) break;
        }
        if (i != s.size() - 1) break;
        s = getrimmt(s.substr(1, s.size() - 2));
    }
    return s;
}

// What a text argument can give: per alternative (the branches of a ?:) the sum of its constant
// terms and whether a term that is not constant (an index) is added.
struct Wert {
    int summe = 0;
    bool index = false;
};

std::vector<Wert> werte(const std::string& ausdruck, const std::map<std::string, int>& namen) {
    const std::string e = ohne_klammern(ausdruck);
    int tiefe = 0;
    for (size_t i = 0; i < e.size(); ++i) {
        if (e[i] == '(' || e[i] == '[') ++tiefe;
        if (e[i] == ')' || e[i] == ']') --tiefe;
        if (tiefe || e[i] != '?') continue;
        // The condition gives no number; the two branches do.
        int offen = 0;
        for (size_t j = i + 1; j < e.size(); ++j) {
            if (e[j] == '(' || e[j] == '[') ++tiefe;
            if (e[j] == ')' || e[j] == ']') --tiefe;
            if (tiefe) continue;
            if (e[j] == '?') ++offen;
            if (e[j] == ':' && e[j + 1] != ':' && e[j - 1] != ':' && offen-- == 0) {
                std::vector<Wert> w = werte(e.substr(i + 1, j - i - 1), namen);
                for (const Wert& b : werte(e.substr(j + 1), namen)) w.push_back(b);
                return w;
            }
        }
    }
    static const std::regex umwandlung(R"(^(?:u?int(?:8|16|32)?(?:_t)?|static_cast<\w+>)\s*(\(.*\))$)");
    std::smatch m;
    if (std::regex_match(e, m, umwandlung) && ohne_klammern(m[1]) != m[1].str()) return werte(m[1], namen);
    // The terms of the sum at the top level.
    std::vector<std::pair<int, std::string>> terme;
    std::string term;
    int vorzeichen = 1;
    tiefe = 0;
    for (size_t i = 0; i < e.size(); ++i) {
        const char c = e[i];
        if (c == '(' || c == '[') ++tiefe;
        if (c == ')' || c == ']') --tiefe;
        const std::string davor = getrimmt(term);
        if (!tiefe && (c == '+' || c == '-') && !davor.empty() &&
            std::string("<>=&|*/").find(davor.back()) == std::string::npos) {
            terme.emplace_back(vorzeichen, davor);
            term.clear();
            vorzeichen = c == '+' ? 1 : -1;
        } else {
            term += c;
        }
    }
    terme.emplace_back(vorzeichen, getrimmt(term));
    std::vector<Wert> w{Wert{}};
    static const std::regex zahl(R"(^\d+$)"), name(R"(^\w+$)");
    for (const auto& [v, t] : terme) {
        const auto it = namen.find(t);
        if (std::regex_match(t, zahl) || (std::regex_match(t, name) && it != namen.end())) {
            const int n = std::regex_match(t, zahl) ? std::stoi(t) : it->second;
            for (Wert& a : w) a.summe += v * n;
        } else if (!t.empty() && t.front() == '(' && ohne_klammern(t) != t) {
            std::vector<Wert> neu;
            for (const Wert& a : w)
                for (const Wert& b : werte(t, namen))
                    neu.push_back({a.summe + v * b.summe, a.index || b.index});
            w = std::move(neu);
        } else {
            for (Wert& a : w) a.index = true;
        }
    }
    return w;
}

// What a source file reads of the text table.
struct Gelesen {
    std::set<int> nummern;            ///< the numbers it reads as they stand
    std::set<std::string> indexiert;  ///< the arguments that add an index, spaces folded
};

// Every Text(...) and Text_Tabelle[...] of a source: literal numbers, named constants (the
// file's own and `allgemein`, those of the headers) with the offsets added to them, both
// branches of a ?:, and the reads that add an index.
Gelesen gelesene_texte(const std::string& quelle, const std::map<std::string, int>& allgemein = {}) {
    std::map<std::string, int> namen = allgemein;
    konstanten(quelle, namen);
    Gelesen g;
    static const std::regex aufruf(R"(\b(?:Text\(|Text_Tabelle\[))"),
        parameter(R"(^\s*int(?:32_t)?\s+\w+\s*$)");
    for (std::sregex_iterator i(quelle.begin(), quelle.end(), aufruf), e; i != e; ++i) {
        const size_t a = size_t(i->position() + i->length());
        size_t b = a;
        for (int tiefe = 1; b < quelle.size(); ++b) {
            if (quelle[b] == '(' || quelle[b] == '[') ++tiefe;
            if ((quelle[b] == ')' || quelle[b] == ']') && --tiefe == 0) break;
        }
        const std::string argument = quelle.substr(a, b - a);
        if (std::regex_match(argument, parameter)) continue;  // the accessor's own definition
        for (const Wert& w : werte(argument, namen)) {
            if (!w.index) {
                g.nummern.insert(w.summe);
                continue;
            }
            std::stringstream woerter(argument);
            std::string gefaltet, wort;
            while (woerter >> wort) gefaltet += (gefaltet.empty() ? "" : " ") + wort;
            g.indexiert.insert(gefaltet);
        }
    }
    return g;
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

// The program's sources below qv57/ (tests and benchmarks left out) by their relative path.
std::map<std::string, std::string> quellen(const char* endung) {
    const std::filesystem::path root = std::filesystem::path(PROJECT_SOURCE_PATH) / "qv57";
    std::map<std::string, std::string> q;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != endung) continue;
        const std::string rel = std::filesystem::relative(e.path(), root).generic_string();
        if (rel.find("/tests/") != std::string::npos || rel.find("/bench/") != std::string::npos) continue;
        q[rel] = lesen(e.path());
    }
    return q;
}

// What every source file reads, with the headers' constants known to all of them.
const std::map<std::string, Gelesen>& alle_lesungen() {
    static const std::map<std::string, Gelesen> alle = [] {
        std::map<std::string, int> allgemein;
        for (const auto& [rel, text] : quellen(".h")) konstanten(text, allgemein);
        std::map<std::string, Gelesen> g;
        for (const auto& [rel, text] : quellen(".cpp")) g[rel] = gelesene_texte(text, allgemein);
        return g;
    }();
    return alle;
}

// Every number a source reads has its run in the table: a new text is given its owner there.
TEST(TextNummern, AnOwnedNumberIsReadOnlyByItsOwner) {
    EXPECT_GT(alle_lesungen().size(), 100u);
    for (const auto& [rel, g] : alle_lesungen())
        for (int n : g.nummern) {
            const Besitz* b = besitzer(n);
            EXPECT_NE(b, nullptr) << rel << " reads text " << n << ", which has no owner";
            if (!b) continue;
            EXPECT_TRUE(b->leser.count(rel))
                << rel << " reads text " << n << ", which belongs to " << *b->leser.begin();
        }
}

// A read through an index is listed with the numbers it can take, and each of them belongs to
// its file's runs: a range that runs into another screen's texts fails here.
TEST(TextNummern, AnIndexedReadTakesOnlyItsFilesNumbers) {
    std::set<std::pair<std::string, std::string>> gelistet;
    for (const auto& i : textnummern::kIndexiert) {
        gelistet.emplace(i.datei, i.argument);
        const auto g = alle_lesungen().find(i.datei);
        EXPECT_TRUE(g != alle_lesungen().end() && g->second.indexiert.count(i.argument))
            << i.datei << " no longer reads Text(" << i.argument << ")";
        for (int n = i.erste; n <= i.letzte; ++n) {
            const Besitz* b = besitzer(n);
            EXPECT_TRUE(b && b->leser.count(i.datei))
                << i.datei << " reads text " << n << " through Text(" << i.argument << "), which belongs to "
                << (b ? *b->leser.begin() : std::string("nobody"));
        }
    }
    for (const auto& [rel, g] : alle_lesungen())
        for (const std::string& a : g.indexiert)
            EXPECT_TRUE(gelistet.count({rel, a})) << rel << " reads Text(" << a << "), which is not listed";
}

// Each file a run names reads a number of it: a reader that went is taken off its runs.
TEST(TextNummern, EveryListedReaderReadsItsRun) {
    std::map<std::string, std::set<int>> liest;
    for (const auto& [rel, g] : alle_lesungen()) liest[rel] = g.nummern;
    for (const auto& i : textnummern::kIndexiert)
        for (int n = i.erste; n <= i.letzte; ++n) liest[i.datei].insert(n);
    for (const auto& b : kBesitz)
        for (const std::string& datei : b.leser) {
            const std::set<int>& n = liest[datei];
            EXPECT_NE(n.lower_bound(b.erste), n.upper_bound(b.letzte))
                << datei << " reads nothing of " << b.erste << "-" << b.letzte;
        }
}

TEST(TextNummern, TheScanFindsLiteralAndNamedNumbers) {
    const Gelesen g = gelesene_texte(
        "constexpr int T_Angebot = 1020;\n constexpr int32_t kA = 766, kB = 1273;\n x = Text(12); y = "
        "Text_Tabelle[894]; z = Text(T_Angebot + 3); w = Text(T_Angebot);\n"
        "a = Text(k == 1 ? 1262 : 800); b = Text(l == 18 ? kB : kA + l); c = Text(int32_t(688 + injury));\n"
        "d = Text((n < 2 ? 756 : 750) + 2); e = Text(sponsor_text(e[7])); f = Text(579 + kind - 5);");
    EXPECT_EQ(g.nummern, (std::set<int>{12, 752, 758, 800, 894, 1020, 1023, 1262, 1273}));
    EXPECT_EQ(g.indexiert, (std::set<std::string>{"l == 18 ? kB : kA + l", "int32_t(688 + injury)",
                                                  "sponsor_text(e[7])", "579 + kind - 5"}));
}

}  // namespace
