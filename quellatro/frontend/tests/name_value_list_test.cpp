// Name/value lists and the combo and list boxes they fill.
#include "frontend/name_value_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "menu_fixture.h"

namespace {

// The tests put entries with heap blocks or null as values into a list, pour the list into a combo
// or list box with a static fill function, and read the control back with window messages to
// compare it with what the list itself reports. Block makes a value with malloc, so GetValue can
// be checked by pointer. Each test builds its own list and controls; the last one needs no front
// end and works on the list alone.
void* Block(int64_t value) {
    auto* p = static_cast<int64_t*>(std::malloc(sizeof value));
    *p = value;
    return p;
}

using NameValueLists = MenuScreen;

TEST_F(NameValueLists, FillingTwiceFromTheSameListGivesTheSameItems) {
    CNameValueList list;
    void* values[3] = {Block(1), nullptr, Block(3)};
    CNameValueList::Add("Local network", values[0], &list);
    CNameValueList::Add("None", values[1], &list);
    CNameValueList::Add("Internet", values[2], &list);
    ASSERT_EQ(list.Count(), 3);
    host::Window* combo = m_frontEnd->CreateComboBox(10, 10, 280, 80, 0, host::rgb(255, 255, 255),
                                                     m_frontEnd->LargeFont());
    host::Window* box = m_frontEnd->CreateListBox(10, 100, 280, 100, 0, host::rgb(255, 255, 255),
                                                  m_frontEnd->LargeFont());
    // Pairs each control with its fill function and its own message numbers, so one loop can put
    // both kinds through the same checks.
    struct Control {
        host::Window* window;
        void (*fill)(CNameValueList*, host::Window*);
        uint32_t count, text, data;
    } controls[] = {
        {combo, CNameValueList::FillComboBox, host::msg::kCbGetCount, host::msg::kCbGetLbText, host::msg::kCbGetItemData},
        {box, CNameValueList::FillListBox, host::msg::kLbGetCount, host::msg::kLbGetText, host::msg::kLbGetItemData},
    };
    for (const Control& c : controls) {
        // The second round finds the three items of the first still there. A fill that only
        // appended would give a count of 6.
        for (int round = 0; round < 2; ++round) {
            c.fill(&list, c.window);
            ASSERT_EQ(host::sendMessage(*c.window, c.count, 0, 0), 3);
            for (int i = 0; i < 3; ++i) {
                char text[32] = {};
                host::sendMessage(*c.window, c.text, static_cast<uintptr_t>(i), reinterpret_cast<intptr_t>(text));
                char name[32] = {};
                EXPECT_EQ(CNameValueList::CopyName(&list, name, i), 0);
                EXPECT_STREQ(text, name);
                // The item data name the entry by its index, whatever its value.
                EXPECT_EQ(host::sendMessage(*c.window, c.data, static_cast<uintptr_t>(i), 0), i);
            }
        }
    }
    EXPECT_EQ(host::sendMessage(*box, host::msg::kLbGetItemData, 1, 0), 1);
    ClearComboBox(combo);
    ClearListBox(box);
    EXPECT_EQ(host::sendMessage(*combo, host::msg::kCbGetCount, 0, 0), 0);
    EXPECT_EQ(host::sendMessage(*box, host::msg::kLbGetCount, 0, 0), 0);
    EXPECT_EQ(CNameValueList::GetValue(&list, 2), values[2]) << "clearing a control frees nothing";
    CNameValueList::Clear(&list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(NameValueLists, ARefusedAddStopsTheFill) {
    CNameValueList list;
    for (int i = 0; i < 3; ++i) CNameValueList::Add("x", Block(i), &list);
    host::Window* box = m_frontEnd->CreateListBox(10, 100, 280, 100, 0, host::rgb(255, 255, 255),
                                                  m_frontEnd->LargeFont());
    int adds = 0;
    // Declared before the lambda, which captures it by reference: the earlier procedure is known
    // only once setWindowProc has returned.
    host::WindowProc saved;
    saved = host::setWindowProc(*box, [&](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
        // Only add messages raise the counter. The first goes through and is stored, the second is
        // refused before it reaches the control, and a third would make the counter 3.
        if (m == host::msg::kLbAddString && ++adds == 2) return -1;  // full
        return host::callWindowProc(saved, w, m, wp, lp);
    });
    CNameValueList::FillListBox(&list, box);
    EXPECT_EQ(adds, 2);
    EXPECT_EQ(host::sendMessage(*box, host::msg::kLbGetCount, 0, 0), 1);
    m_frontEnd->ClearElements();  // before the procedure's captures go
}

TEST(NameValueList, NamesAreCopiedWithTheirLengths) {
    CNameValueList list;
    char name[] = "Alice";
    CNameValueList::Add(name, nullptr, &list);
    name[0] = 'B';  // the list keeps its own copy
    EXPECT_EQ(CNameValueList::GetNameLength(&list, 0), 5);
    char out[8];
    // The filler makes a write past the end visible: "Alice" takes out[0] to out[4], its
    // terminator out[5], and out[6] must still hold 'z'.
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(CNameValueList::CopyName(&list, out, 0), 0);
    EXPECT_STREQ(out, "Alice");
    EXPECT_EQ(out[6], 'z') << "six bytes written";
    EXPECT_EQ(CNameValueList::GetValue(&list, 0), nullptr);
}

}  // namespace
