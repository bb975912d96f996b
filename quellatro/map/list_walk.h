// Read-only walks over the foundation's CList for the map and city code: range-for in list
// order, a membership test and the element at an index. None of them touches the list's
// cursor, so a walk may run inside a First/Next loop over the same list.
#pragma once

#include "foundation/list.h"

template <class T>
struct CListWalk {
    CListNode<T>* m_Node;
    T* operator*() const { return m_Node->m_Element; }
    CListWalk& operator++() {
        m_Node = m_Node->m_Next;
        return *this;
    }
    bool operator!=(const CListWalk& other) const { return m_Node != other.m_Node; }
};

template <class T>
CListWalk<T> begin(const CList<T>& list) {
    return {list.m_Head};
}
template <class T>
CListWalk<T> end(const CList<T>&) {
    return {nullptr};
}

/// 1 when p is an element of the list.
template <class T, class U>
int ListContains(const CList<T>& list, const U* p) {
    for (CListNode<T>* n = list.m_Head; n; n = n->m_Next)
        if (n->m_Element == p) return 1;
    return 0;
}

/// The element at index (0 = head); null past the tail.
template <class T>
T* ListAt(const CList<T>& list, int index) {
    CListNode<T>* n = list.m_Head;
    for (; n && index > 0; --index) n = n->m_Next;
    return (n && index == 0) ? n->m_Element : nullptr;
}
