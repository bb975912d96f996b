// Reference lists and the counted tables of the sprite-set definitions.
#include <gtest/gtest.h>

#include "known_objects.h"
#include "map/ref_list.h"
#include "map/stream_io.h"
#include "map_fixture.h"

namespace {

// Builds reference lists by hand from entities and codes and checks their order, copying and
// clean-up, then feeds hand-written bytes to the counted-table loaders. Cells are made on the heap
// and handed to a list; a cell popped off again is the caller's to delete. The table checks write
// a buffer, rewind it and compare both the values and the read position.
class RefListTest : public MapTest {};

CRefCell* Cell(CEntity* e, uint8_t code) { return new CRefCell{e, code}; }

TEST_F(RefListTest, LastInFirstOut) {
    CRefList l;
    EXPECT_EQ(l.PopFront(), nullptr);
    EXPECT_EQ(l.GetCount(), 0);
    CEntity a, b, c;
    l.PushFront(Cell(&a, 1));
    l.PushFront(Cell(&b, 2));
    l.PushFront(Cell(&c, 3));
    for (CEntity* want : {&c, &b, &a}) {
        CRefCell* got = l.PopFront();
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->m_pObject, want);
        delete got;
    }
    EXPECT_EQ(l.GetCount(), 0);
}

TEST_F(RefListTest, AssignDeepCopies) {
    CEntity a, b;
    CRefList copy;
    copy.PushFront(Cell(&a, 9));
    {
        // The source list dies at the end of this block, so the checks after it only hold if the
        // copy owns its cells.
        CRefList src;
        src.PushFront(Cell(&b, 2));
        src.PushFront(Cell(&a, 1));
        copy = src;
        EXPECT_NE(copy.m_pHead->cell, src.m_pHead->cell);
    }
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.m_pHead->cell->m_pObject, &a);
    EXPECT_EQ(copy.m_pHead->next->cell->m_Code, 2);
    CRefList empty;
    copy.Assign(empty);
    EXPECT_EQ(copy.GetCount(), 0);
}

TEST_F(RefListTest, RevalidateKeepsTheLivingAndRefindsTheReplaced) {
    CEntity* alive = Make<CEntity>();
    CEntity* dead = Make<CEntity>();
    dead->SetStatus(kDead);
    CEntity* replaced = Make<CEntity>();
    replaced->m_Id = 42;
    replaced->SetStatus(kDeleted);
    CEntity* successor = Make<CEntity>();
    successor->m_Id = 42;
    RegisterObject(*m_City, successor);
    CEntity* gone = Make<CEntity>();
    gone->m_Id = 77;
    gone->SetStatus(kDeleted);

    CRefList l;
    // Pushed in reverse, so the list runs alive, dead, replaced, null, gone. Only alive and
    // replaced survive: id 42 leads to the registered successor, while nothing is registered under
    // 77.
    l.PushFront(Cell(gone, 5));
    l.PushFront(Cell(nullptr, 4));
    l.PushFront(Cell(replaced, 3));
    l.PushFront(Cell(dead, 2));
    l.PushFront(Cell(alive, 1));
    l.Revalidate();
    ASSERT_EQ(l.GetCount(), 2);
    EXPECT_EQ(l.m_pHead->cell->m_pObject, alive);
    EXPECT_EQ(l.m_pHead->next->cell->m_pObject, successor);
    EXPECT_EQ(l.m_pHead->next->cell->m_Code, 3);
    l.Revalidate();
    EXPECT_EQ(l.GetCount(), 2);
    CBuffer s;
    // Saving reports success yet writes no bytes.
    EXPECT_EQ(l.Save(s), 1);
    EXPECT_EQ(s.GetSize(), 0u);
}

TEST(CountedTables, ReadTheInterleavedLayout) {
    CBuffer s;
    // A table of two entries holding 1 and 3 values: 13 bytes.
    for (uint8_t b : {uint8_t(2), uint8_t(1), uint8_t(0x34), uint8_t(0x12), uint8_t(7), uint8_t(3), uint8_t(1),
                      uint8_t(0), uint8_t(0xFF), uint8_t(0xFF), uint8_t(3), uint8_t(0), uint8_t(8)})
        mapio::PutU8(s, b);
    s.Seek(0);
    // Byte by byte: 2 entries; count 1, 0x1234 low byte first, extra 7; count 3, values 1, -1, 3,
    // extra 8. That is 1 + 4 + 8 = 13.
    CCountedTable t;
    ASSERT_EQ(t.Load(s), 1);
    EXPECT_EQ(s.GetPosition(), 13u);
    ASSERT_EQ(t.m_Count, 2);
    EXPECT_EQ(t.m_pEntries[0].m_pValues[0], 0x1234);
    EXPECT_EQ(t.m_pExtras[0], 7);
    EXPECT_EQ(t.m_pEntries[1].m_Count, 3);
    EXPECT_EQ(t.m_pEntries[1].m_pValues[1], -1);
    EXPECT_EQ(t.m_pExtras[1], 8);

    CBuffer one;
    mapio::PutU8(one, 0);
    // With a count of zero this byte must stay unread, so the position stops at 1.
    mapio::PutU8(one, 99);
    one.Seek(0);
    CCountedShorts empty;
    EXPECT_EQ(empty.Load(one), 1);
    EXPECT_EQ(one.GetPosition(), 1u);

    CBuffer list;
    mapio::PutU8(list, 1);
    mapio::PutU8(list, 1);
    mapio::PutU8(list, 2);  // says two values, holds none
    list.Seek(0);
    CCountedTableList l;
    EXPECT_EQ(l.Load(list), 0);
    l.Free();
    EXPECT_EQ(l.m_Count, 0);
}

}  // namespace
