// What the lawyer's pages read that the law, the city and the weekly cycle keep no field or
// operation for yet: the victim of a crime event, the names and descriptions the week report
// writes, the city's most wanted, and the blocks' values and the gangs' presence in them. The
// screens hold them in this table until their owners take them over.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "city/city.h"
#include "law/crime_event.h"
#include "map/people.h"

struct CLawLinks {
    std::map<const CCrimeEvent*, CPerson*> targets;
    CPerson* mostWanted[6] = {};
    std::map<std::pair<int, int>, uint8_t> blockValues;
    /// (block, gang index) where the gang is present.
    std::map<std::pair<std::pair<int, int>, int>, uint8_t> presence;
};
inline CLawLinks& LawLinks() {
    static CLawLinks links;
    return links;
}
/// The crime's target person; null when none.
inline CPerson* CrimeTarget(const CCrimeEvent* crime) {
    auto it = LawLinks().targets.find(crime);
    return it == LawLinks().targets.end() ? nullptr : it->second;
}
/// "First Surname"; "" for nobody.
inline std::string FormatFullName(CPerson* person) {
    return person ? std::string(person->GetFirstName()) + " " + person->GetSurname() : std::string();
}
/// The crime kind's description as the city's crime table gives it.
inline std::string DescribeCrime(const CCrimeEvent* crime) {
    if (!crime || !g_pCity || crime->m_Kind >= kCrimeKindCount) return std::string();
    const CCrimeKind& k = g_pCity->m_CrimeKinds[crime->m_Kind];
    return k.m_szDescription.empty() ? k.m_szName : k.m_szDescription;
}
inline CPerson* MostWantedSlot(int i) { return i >= 0 && i < 6 ? LawLinks().mostWanted[i] : nullptr; }
inline uint8_t BlockValue(int x, int y) {
    auto it = LawLinks().blockValues.find({x, y});
    return it == LawLinks().blockValues.end() ? 0 : it->second;
}
inline uint8_t BlockPresence(int x, int y, int gang) {
    auto it = LawLinks().presence.find({{x, y}, gang});
    return it == LawLinks().presence.end() ? 0 : it->second;
}
