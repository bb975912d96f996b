/*
 * Keeps names with their values and copies the names into combo boxes and list boxes. Both kinds
 * of control go through the same Empty and Fill routines and differ only in the message numbers
 * passed in. Each item carries its entry's index, which a caller reads back from the control and
 * uses with the list; it holds until the list is cleared or rebuilt. The reading methods check
 * neither the list nor the index, while adding, clearing and filling accept a null list.
 */
#include "frontend/name_value_list.h"

#include <cstdlib>
#include <cstring>

#include "host/controls.h"

namespace {

// Deletes item 0 until none is left; the item data belong to the list that filled the control.
void Empty(host::Window* control, uint32_t getCount, uint32_t deleteString) {
    if (!control) return;
    // The count is asked again after each deletion. A refused deletion ends the loop, since the
    // count would then never reach zero.
    while (host::sendMessage(*control, getCount, 0, 0) > 0)
        if (host::sendMessage(*control, deleteString, 0, 0) < 0) break;
}

void Fill(CNameValueList* list, host::Window* control, uint32_t getCount, uint32_t deleteString,
          uint32_t addString, uint32_t setItemData) {
    if (!list || !control) return;
    Empty(control, getCount, deleteString);
    for (int32_t i = 0; i < list->Count(); ++i) {
        // One byte more than the length, for the terminating zero that CopyName writes.
        std::vector<char> text(static_cast<size_t>(CNameValueList::GetNameLength(list, i)) + 1, 0);
        CNameValueList::CopyName(list, text.data(), i);
        const intptr_t index = host::sendMessage(*control, addString, 0, reinterpret_cast<intptr_t>(text.data()));
        if (index == -1) return;
        // The entry's index, never its value's address: the list is rebuilt by every
        // enumeration, and a control holding the old addresses would hand out freed blocks.
        host::sendMessage(*control, setItemData, static_cast<uintptr_t>(index), static_cast<intptr_t>(i));
    }
}

}  // namespace

CNameValueList::~CNameValueList() {
    Clear(this);
}

void CNameValueList::Add(const char* name, void* value, CNameValueList* list) {
    if (!list) return;
    auto* entry = new NameValueEntry;
    // A null name is stored as an empty string.
    const size_t n = std::strlen(name ? name : "") + 1;
    entry->m_pName = static_cast<char*>(std::malloc(n));
    if (entry->m_pName) std::memcpy(entry->m_pName, name ? name : "", n);
    entry->m_pValue = value;
    // The array doubles when full, starting at one.
    if (list->m_Entries.size() == list->m_Entries.capacity())
        list->m_Entries.reserve(list->m_Entries.empty() ? 1 : 2 * list->m_Entries.capacity());
    list->m_Entries.push_back(entry);
}

void CNameValueList::Clear(CNameValueList* list) {
    if (!list) return;
    for (NameValueEntry* e : list->m_Entries) {
        std::free(e->m_pName);
        // Values are released with free, which accepts null, so an entry without a value needs no
        // special case.
        std::free(e->m_pValue);
        delete e;
    }
    // The vector keeps its capacity, so a list that is rebuilt grows again only beyond its earlier
    // size.
    list->m_Entries.clear();
}

void CNameValueList::FillComboBox(CNameValueList* list, host::Window* comboBox) {
    Fill(list, comboBox, host::msg::kCbGetCount, host::msg::kCbDeleteString, host::msg::kCbAddString,
         host::msg::kCbSetItemData);
}

void CNameValueList::FillListBox(CNameValueList* list, host::Window* listBox) {
    Fill(list, listBox, host::msg::kLbGetCount, host::msg::kLbDeleteString, host::msg::kLbAddString,
         host::msg::kLbSetItemData);
}

void* CNameValueList::GetValue(CNameValueList* list, int32_t i) {
    // The list still owns the returned block; the pointer is dead after Clear.
    return list->m_Entries[static_cast<size_t>(i)]->m_pValue;
}

int32_t CNameValueList::GetNameLength(CNameValueList* list, int32_t i) {
    const char* name = list->m_Entries[static_cast<size_t>(i)]->m_pName;
    // The name is null when its allocation failed in Add; it then counts as empty here and in
    // CopyName.
    return name ? static_cast<int32_t>(std::strlen(name)) : 0;
}

int32_t CNameValueList::CopyName(CNameValueList* list, char* buffer, int32_t i) {
    const char* name = list->m_Entries[static_cast<size_t>(i)]->m_pName;
    const size_t n = std::strlen(name ? name : "") + 1;
    std::memcpy(buffer, name ? name : "", n);
    return 0;
}

void ClearComboBox(host::Window* comboBox) {
    Empty(comboBox, host::msg::kCbGetCount, host::msg::kCbDeleteString);
}

void ClearListBox(host::Window* listBox) {
    Empty(listBox, host::msg::kLbGetCount, host::msg::kLbDeleteString);
}
