// CList: the program's one container, a doubly linked list of pointers that holds each
// pointer at most once, carries a cursor that survives removals, keeps a few spare nodes for
// reuse and sorts with pivots drawn from GameRandom (so every machine of a network game sorts
// alike). The list never owns its elements; only DeleteAll destroys them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <type_traits>

#include "foundation/random.h"

/// One node of a CList: the element and the links either way.
template <class T>
struct CListNode {
    T* m_Element = nullptr;
    CListNode* m_Next = nullptr;
    CListNode* m_Prev = nullptr;

    CListNode() = default;
    ~CListNode() { m_Element = nullptr, m_Next = nullptr, m_Prev = nullptr; }
    CListNode(const CListNode&) = delete;
    CListNode& operator=(const CListNode&) = delete;
};

/// A list of T*. Lists of plain memory blocks are CList<void>; DeleteAll frees those blocks
/// with std::free, and destroys the elements of any other list with delete.
template <class T>
class CList {
public:
    using Node = CListNode<T>;
    /// Sort comparison: positive puts *other before *pivot, negative after, 0 equal.
    using Compare = int32_t (*)(T* const* pivot, T* const* other, void* context);

    CList() {
        // The first AddUnique takes this node; allocation failure leaves the pool empty.
        Node* spare = new (std::nothrow) Node;
        if (spare) {
            m_SpareHead = m_SpareTail = spare;
            m_SpareCount = 1;
        }
    }
    ~CList() { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    /// Appends p unless it is already present; 1 when appended, 0 otherwise.
    int AddUnique(T* const& p);
    /// Unlinks p; the cursor steps back so that a First/Next loop visits every other element.
    int Remove(T* const& p);
    /// Frees every node and every spare node; elements untouched.
    void RemoveAll();
    /// Frees every node, keeps the spare pool; elements untouched.
    void Clear();
    /// Destroys every element and frees every node; the spare pool stays.
    void DeleteAll();

    /// Cursor to the head; 1 when the list is not empty.
    int First() {
        m_Cursor = m_Head;
        m_Advance = 1;
        return m_Head != nullptr;
    }
    /// Steps the cursor (or stays once after the head was removed); 1 while on a node.
    int Next() {
        if (m_Advance) {
            if (m_Cursor) m_Cursor = m_Cursor->m_Next;
            return m_Cursor != nullptr;
        }
        m_Advance = 1;
        return m_Cursor != nullptr && m_Count != 0;
    }
    /// The element under the cursor, null when there is none.
    T* GetCurrent() const { return m_Cursor ? m_Cursor->m_Element : nullptr; }

    /// Caller-held iteration that touches no list field.
    int FirstPos(Node** pos) const {
        *pos = m_Head;
        return m_Head != nullptr;
    }
    int NextPos(Node** pos) const {
        if (*pos) *pos = (*pos)->m_Next;
        return *pos != nullptr;
    }

    /// The node at index (0 = head); the shared empty node when index is not below count.
    Node* GetAt(uint32_t index);

    /// Randomised three-way quicksort on the nodes (draws from GameRandom).
    void Sort(Compare compare, void* context);

    /// Order of AddSorted: below 0 when a goes before b, above 0 after, 0 equal.
    using Order = int32_t (*)(T* a, T* b, void* context);
    /// Inserts p in front of the first element that compares greater, at the tail when none
    /// does, so that equal elements keep their arrival order; 0 (nothing added) when p is
    /// already listed.
    int AddSorted(T* p, Order compare, void* context);

    /// The node that GetAt returns for an index outside the list; its element is null.
    static Node* EmptyNode() { return &s_EmptyNode; }

    // Users read the count and walk from the head directly.
    Node* m_Head = nullptr;
    Node* m_Tail = nullptr;
    Node* m_Cursor = nullptr;
    int32_t m_Count = 0;
    Node* m_SpareHead = nullptr;
    Node* m_SpareTail = nullptr;
    int32_t m_SpareCount = 0;
    int32_t m_Advance = 1;
    /// Counts every change of membership or order, where a table built from the list
    /// (the city's id-to-object table) watches it; null for every other list.
    uint32_t* m_pEdits = nullptr;

private:
    void Edited() {
        if (m_pEdits) ++*m_pEdits;
    }
    static void DestroyElement(T* element) {
        if constexpr (std::is_void_v<T>) {
            std::free(element);
        } else {
            delete element;
        }
    }
    static void FreeChain(Node* node) {
        while (node) {
            Node* next = node->m_Next;
            delete node;
            node = next;
        }
    }
    // Splits a chain by comparison with the pivot, inserting at the front of each part.
    static void Partition(Node* chain, T* const* pivot, Compare compare, void* context,
                          Node*& before, int32_t& nBefore, Node*& equal, Node*& after,
                          int32_t& nAfter);
    static Node* SortChain(Node* chain, int32_t n, Compare compare, void* context);
    // Joins three singly linked chains and returns the head (prev links are fixed later).
    static Node* Join(Node* before, Node* equal, Node* after);

    inline static Node s_EmptyNode;
};

template <class T>
int CList<T>::AddUnique(T* const& p) {
    int result = 0;
    Node* node = m_Head;
    while (node && node->m_Element != p) node = node->m_Next;
    if (!node) {
        Node* fresh = nullptr;
        if (m_SpareHead) {
            fresh = m_SpareHead;
            m_SpareHead = fresh->m_Next;
            if (m_SpareHead) {
                m_SpareHead->m_Prev = nullptr;
            } else {
                m_SpareTail = nullptr;
            }
            --m_SpareCount;
            fresh->m_Next = nullptr;
            fresh->m_Prev = nullptr;
        } else {
            fresh = new (std::nothrow) Node;
            Node* spare = fresh ? new (std::nothrow) Node : nullptr;
            if (spare) {
                m_SpareHead = m_SpareTail = spare;
                m_SpareCount = 1;
            }
        }
        if (fresh) {
            fresh->m_Element = p;
            fresh->m_Prev = m_Tail;
            if (m_Tail) {
                m_Tail->m_Next = fresh;
            } else {
                m_Head = fresh;
            }
            m_Tail = fresh;
            ++m_Count;
            result = 1;
            Edited();
        }
    }
    if (!m_Cursor) {
        m_Cursor = m_Head;
        m_Advance = 1;
    }
    return result;
}

template <class T>
int CList<T>::Remove(T* const& p) {
    Node* node = m_Head;
    while (node && node->m_Element != p) node = node->m_Next;
    if (!node) return 0;
    Edited();

    node->m_Element = nullptr;
    if (node->m_Prev) {
        node->m_Prev->m_Next = node->m_Next;
    } else {
        m_Head = node->m_Next;
    }
    if (node->m_Next) {
        node->m_Next->m_Prev = node->m_Prev;
    } else {
        m_Tail = node->m_Prev;
    }
    --m_Count;

    if (m_Cursor == node) {
        if (node->m_Prev) {
            m_Cursor = node->m_Prev;
        } else {
            m_Cursor = m_Head;
            m_Advance = 0;
        }
    }

    if (m_SpareCount > 5) {
        while (m_SpareCount > 2) {
            Node* last = m_SpareTail;
            m_SpareTail = last->m_Prev;
            if (m_SpareTail) m_SpareTail->m_Next = nullptr;
            delete last;
            --m_SpareCount;
        }
        if (!m_SpareTail) m_SpareHead = nullptr;
    }

    node->m_Next = nullptr;
    node->m_Prev = m_SpareTail;
    if (m_SpareTail) {
        m_SpareTail->m_Next = node;
    } else {
        m_SpareHead = node;
    }
    m_SpareTail = node;
    ++m_SpareCount;
    return 1;
}

template <class T>
void CList<T>::RemoveAll() {
    Clear();
    FreeChain(m_SpareHead);
    m_SpareHead = m_SpareTail = nullptr;
    m_SpareCount = 0;
}

template <class T>
void CList<T>::Clear() {
    if (m_Head) Edited();
    FreeChain(m_Head);
    m_Head = m_Tail = m_Cursor = nullptr;
    m_Count = 0;
}

template <class T>
void CList<T>::DeleteAll() {
    const bool had = m_Head != nullptr;
    if (had) Edited();
    Node* node = m_Head;
    while (node) {
        Node* next = node->m_Next;
        if (node->m_Element) {
            DestroyElement(node->m_Element);
            node->m_Element = nullptr;
        }
        delete node;
        node = next;
    }
    m_Head = m_Tail = m_Cursor = nullptr;
    m_Count = 0;
    // Once more: a destructor may have read the half-emptied list through a table.
    if (had) Edited();
}

template <class T>
CListNode<T>* CList<T>::GetAt(uint32_t index) {
    const uint32_t count = static_cast<uint32_t>(m_Count);
    if (index >= count) return &s_EmptyNode;
    Node* node;
    if (count - index < index) {
        node = m_Tail;
        for (uint32_t at = count - 1; at != index; --at) {
            if (!node) return &s_EmptyNode;
            node = node->m_Prev;
        }
    } else {
        node = m_Head;
        for (uint32_t at = 0; at != index; ++at) {
            if (!node) return &s_EmptyNode;
            node = node->m_Next;
        }
    }
    return node ? node : &s_EmptyNode;
}

template <class T>
void CList<T>::Partition(Node* chain, T* const* pivot, Compare compare, void* context,
                         Node*& before, int32_t& nBefore, Node*& equal, Node*& after,
                         int32_t& nAfter) {
    while (chain) {
        Node* node = chain;
        chain = chain->m_Next;
        const int32_t r = compare(pivot, &node->m_Element, context);
        if (r > 0) {
            node->m_Next = before;
            before = node;
            ++nBefore;
        } else if (r < 0) {
            node->m_Next = after;
            after = node;
            ++nAfter;
        } else {
            node->m_Next = equal;
            equal = node;
        }
    }
}

template <class T>
CListNode<T>* CList<T>::Join(Node* before, Node* equal, Node* after) {
    Node* head = nullptr;
    Node** link = &head;
    for (Node* part : {before, equal, after}) {
        *link = part;
        while (*link) link = &(*link)->m_Next;
    }
    return head;
}

template <class T>
CListNode<T>* CList<T>::SortChain(Node* chain, int32_t n, Compare compare, void* context) {
    const int32_t k = GameRandom() % n;
    Node** link = &chain;
    for (int32_t i = 0; i < k && (*link)->m_Next; ++i) link = &(*link)->m_Next;
    Node* pivot = *link;
    *link = pivot->m_Next;
    pivot->m_Next = nullptr;

    Node *before = nullptr, *equal = nullptr, *after = nullptr;
    int32_t nBefore = 0, nAfter = 0;
    Partition(chain, &pivot->m_Element, compare, context, before, nBefore, equal, after, nAfter);
    if (nBefore < nAfter) {
        pivot->m_Next = before;
        before = pivot;
        ++nBefore;
    } else {
        pivot->m_Next = after;
        after = pivot;
        ++nAfter;
    }
    if (nBefore > 1) before = SortChain(before, nBefore, compare, context);
    if (nAfter > 1) after = SortChain(after, nAfter, compare, context);
    return Join(before, equal, after);
}

template <class T>
int CList<T>::AddSorted(T* p, Order compare, void* context) {
    Node* before = nullptr;
    for (Node* n = m_Head; n; n = n->m_Next) {
        if (n->m_Element == p) return 0;
        if (!before && compare(n->m_Element, p, context) > 0) before = n;
    }
    if (!AddUnique(p)) return 0;
    if (!before) return 1;
    Node* fresh = m_Tail;
    m_Tail = fresh->m_Prev;
    m_Tail->m_Next = nullptr;
    fresh->m_Prev = before->m_Prev;
    fresh->m_Next = before;
    if (before->m_Prev) before->m_Prev->m_Next = fresh;
    else m_Head = fresh;
    before->m_Prev = fresh;
    return 1;
}

template <class T>
void CList<T>::Sort(Compare compare, void* context) {
    if (m_Count < 2) return;
    Edited();
    const int32_t k = GameRandom() % m_Count;
    Node* pivot = m_Head;
    for (int32_t i = 0; i < k; ++i) pivot = pivot->m_Next;
    Node* chain = m_Head;
    m_Head = m_Tail = nullptr;

    Node *before = nullptr, *equal = nullptr, *after = nullptr;
    int32_t nBefore = 0, nAfter = 0;
    Partition(chain, &pivot->m_Element, compare, context, before, nBefore, equal, after, nAfter);
    if (nBefore > 1) before = SortChain(before, nBefore, compare, context);
    if (nAfter > 1) after = SortChain(after, nAfter, compare, context);

    m_Head = Join(before, equal, after);
    Node* prev = nullptr;
    for (Node* node = m_Head; node; node = node->m_Next) {
        node->m_Prev = prev;
        prev = node;
    }
    m_Tail = prev;
}
