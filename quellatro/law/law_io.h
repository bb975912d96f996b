// The saved references of the law's records: a 4-byte presence flag and, when 1, the 4-byte
// id of the object, resolved through the city once the whole world is loaded.
#pragma once

#include <cstdint>

#include "map/entity.h"
#include "map/stream_io.h"

namespace lawio {

inline int PutRef(CBuffer& s, const CEntity* o) {
    if (!o) return mapio::PutI32(s, 0);
    const int ok = mapio::PutI32(s, 1);
    return mapio::PutI32(s, o->m_Id) & ok;
}

/// The object with the id through the city; null when absent or none.
CMapObject* FindObject(int32_t id);

/// Reads a reference; an object of another class than T counts as not found.
template <class T>
int GetRef(CBuffer& s, T*& out) {
    int32_t present = 0, id = 0;
    out = nullptr;
    if (!mapio::GetI32(s, present)) return 0;
    if (!present) return 1;
    if (!mapio::GetI32(s, id)) return 0;
    out = dynamic_cast<T*>(FindObject(id));
    return 1;
}

}  // namespace lawio
