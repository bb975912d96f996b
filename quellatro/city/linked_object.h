// Links read from a file, looked up by id in the running city.
#pragma once

#include <cstdint>

#include "city/city.h"

template <class T>
T* DynamicAs(CMapObject* o) {
    return dynamic_cast<T*>(o);
}

/// The object a link read from a file found, as the kind the link takes (`as` tells it): 1 with
/// null when it found nothing, 0 when it found an object of another kind, which the game would
/// take for what it expects.
template <class T>
int AsLinked(CMapObject* found, T*& out, T* (*as)(CMapObject*) = &DynamicAs<T>) {
    out = as(found);
    return !found || out ? 1 : 0;
}

/// As AsLinked, for the object of the id.
template <class T>
int FindLinked(int32_t id, T*& out, T* (*as)(CMapObject*) = &DynamicAs<T>) {
    return AsLinked(g_pCity ? g_pCity->FindObjectById(id) : nullptr, out, as);
}
