// The kind codes by which network commands name map objects.
#include "map/people.h"
#include "net/net_session.h"

int GetNetObjectKind(const CMapObject* object) {
    if (!object) return 0;
    const int kind = object->m_Kind;
    const auto gangKind = [](int gang) { return gang >= 0 && gang <= 3 ? 2 + gang : 13; };
    switch (kind) {
        case 16: case 24: return 1;
        case 26: case 27: case 28: case 29: case 31:
            if (const auto* m = dynamic_cast<const CGangMember*>(object)) return gangKind(m->GetGang());
            return 13;
        case 30:
            // A leader outside the four gangs is named as the police are: nothing finds him.
            if (const auto* l = dynamic_cast<const CGangLeader*>(object); l && l->m_GangNumber <= 3)
                return 2 + l->m_GangNumber;
            return 6;
        case 17: case 18: case 33: return 6;
        case 19: case 20: return 7;
        case 8: return 8;
        case 12: return 9;
        case 13: return 10;
        case 9: return 11;
        case 35: return 12;
        case 32: return 14;
        case 23: return 15;
        case 25: return 16;
        case 21: return 17;
        case 22: return 18;
        case 36: return 19;
        default: return 0;
    }
}
