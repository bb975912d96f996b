// Records of the streams are read and written field by field, each field attempted even
// after one fails, with one result for the record. The operands of `&` run in no fixed
// order; the elements of a braced list run left to right, so the fields go in their order.
#pragma once

#include <initializer_list>

/// The AND of results computed in the order listed: AllInOrder({Put(a), Put(b), Put(c)}).
inline int AllInOrder(std::initializer_list<int> results) {
    int ok = 1;
    for (int r : results) ok &= r;
    return ok;
}
