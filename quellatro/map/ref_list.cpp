// Reference lists and counted tables.
#include "map/ref_list.h"

#include "city/city.h"
#include "map/entity.h"
#include "map/stream_io.h"

// Keeps linked lists of reference cells and loads nested tables whose sizes come from the stream.
// A list owns its nodes and cells but not the objects the cells point at; PushFront takes a cell
// over and PopFront hands it back to the caller. Each table Load reads a count byte and allocates
// for it, so an object already loaded needs Free before it is loaded again.
void CRefList::RemoveAll() {
    while (Node* n = m_pHead) {
        m_pHead = n->next;
        delete n->cell;
        delete n;
        --m_Count;
    }
    m_pHead = nullptr;
    m_Count = 0;
}

void CRefList::PushFront(CRefCell* cell) {
    m_pHead = new Node{cell, m_pHead};
    ++m_Count;
}

CRefCell* CRefList::PopFront() {
    Node* n = m_pHead;
    if (!n) return nullptr;
    m_pHead = n->next;
    --m_Count;
    CRefCell* c = n->cell;
    delete n;
    return c;
}

void CRefList::Assign(const CRefList& other) {
    // RemoveAll would otherwise destroy the very cells about to be copied.
    if (this == &other) return;
    RemoveAll();
    Node** tail = &m_pHead;
    for (Node* n = other.m_pHead; n; n = n->next) {
        CRefCell* c = new CRefCell;
        if (n->cell) *c = *n->cell;
        *tail = new Node{c, nullptr};
        // Appending through the tail pointer keeps the source's order, which PushFront would
        // reverse.
        tail = &(*tail)->next;
        ++m_Count;
    }
}

void CRefList::Revalidate() {
    Node* prev = nullptr;
    Node* n = m_pHead;
    while (n) {
        CRefCell* c = n->cell;
        if (c && c->m_pObject) {
            uint32_t st = c->m_pObject->GetStatus();
            if (st == kDeleted) {
                // A deleted object may have a successor under the same id, which the cell then
                // follows. Finding nothing, or the same object again, empties the cell.
                CEntity* r = g_pCity ? dynamic_cast<CEntity*>(g_pCity->FindObjectById(c->m_pObject->m_Id)) : nullptr;
                c->m_pObject = (r && r != c->m_pObject) ? r : nullptr;
            } else if (st != kAlive) {
                c->m_pObject = nullptr;
            }
        }
        if (!c || !c->m_pObject) {
            Node* next = n->next;
            // prev stays where it is after a removal, so several dead cells in a row unlink
            // correctly.
            if (prev) prev->next = next;
            else m_pHead = next;
            delete c;
            delete n;
            --m_Count;
            n = next;
        } else {
            prev = n;
            n = n->next;
        }
    }
}

int CCountedShorts::Load(CBuffer& s) {
    int ok = mapio::GetU8(s, m_Count);
    if (!ok) m_Count = 0;
    // A count of 0 still allocates one zeroed element, so the pointer is never null after a load.
    m_pValues = new int16_t[m_Count ? m_Count : 1]();
    for (int i = 0; i < m_Count; ++i) ok &= mapio::GetI16(s, m_pValues[i]);
    return ok;
}

void CCountedShorts::Free() {
    delete[] m_pValues;
    m_pValues = nullptr;
    m_Count = 0;
}

int CCountedTable::Load(CBuffer& s) {
    int ok = mapio::GetU8(s, m_Count);
    if (!ok) m_Count = 0;
    m_pExtras = new uint8_t[m_Count ? m_Count : 1]();
    m_pEntries = new CCountedShorts[m_Count ? m_Count : 1];
    for (int i = 0; i < m_Count; ++i) {
        // In the stream each entry's values come before its extra byte, so these two reads can't
        // change places.
        ok &= m_pEntries[i].Load(s);
        ok &= mapio::GetU8(s, m_pExtras[i]);
    }
    return ok;
}

void CCountedTable::Free() {
    delete[] m_pEntries;
    delete[] m_pExtras;
    m_pEntries = nullptr;
    m_pExtras = nullptr;
    m_Count = 0;
}

int CCountedTableList::Load(CBuffer& s) {
    int ok = mapio::GetU8(s, m_Count);
    if (!ok) m_Count = 0;
    m_pTables = new CCountedTable[m_Count ? m_Count : 1];
    for (int i = 0; i < m_Count; ++i) ok &= m_pTables[i].Load(s);
    return ok;
}

void CCountedTableList::Free() {
    delete[] m_pTables;
    m_pTables = nullptr;
    m_Count = 0;
}
