// Location descriptions for the map views, on the city's phrase engine.
#include "mapview/location_description.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "city/city.h"
#include "city/location_phrase.h"

char* DescribeLocation(int x, int y, char* buffer, size_t size) {
    if (!buffer || size < 200) return nullptr;
    const city* c = g_pCity;
    if (!c || c->m_BlocksWide <= 0 || c->m_BlocksHigh <= 0) return nullptr;
    x = std::clamp(x, 0, c->m_BlocksWide * 5 - 1);
    y = std::clamp(y, 0, c->m_BlocksHigh * 5 - 1);
    std::string phrase;
    if (!StreetLocationPhrase(*c, x, y, ParkTypes::WithEdges, phrase)) return nullptr;
    // Street names come from data files: the phrase is cut rather than written past the end.
    const size_t n = std::min(phrase.size(), size - 1);
    std::memcpy(buffer, phrase.data(), n);
    buffer[n] = '\0';
    return buffer;
}

std::string GoToPlace(int x, int y) {
    char place[256] = "";
    DescribeLocation(x, y, place, sizeof place);
    std::string name = place;
    if (name.size() >= 3 && (name[0] == 'o' || name[0] == 'O') && name[1] == 'n' && name[2] == ' ')
        name.erase(0, 3);
    return "Go to " + name;
}
