// Display names paired with owned values, put into combo and list boxes with the entries'
// indices as item data (the network session's connection and session lists).
#pragma once

#include <cstdint>
#include <vector>

namespace host {
class Window;
}

/// One name and its value; both heap blocks owned by the entry.
struct NameValueEntry {
    char* m_pName = nullptr;
    void* m_pValue = nullptr;  // may be null
};

class CNameValueList {
public:
    CNameValueList() = default;
    /// The owner clears the list; what is still there goes with it.
    ~CNameValueList();
    CNameValueList(const CNameValueList&) = delete;
    CNameValueList& operator=(const CNameValueList&) = delete;

    /// Appends an entry with a copy of the name; the list owns the value (a malloc'd block) from now on.
    static void Add(const char* name, void* value, CNameValueList* list);
    /// Frees every entry with its name and value; the list is empty afterwards.
    static void Clear(CNameValueList* list);
    /// Empties the control, then adds every name in order with its index in the list as the
    /// item's data; stops at the first name the control refuses.
    static void FillComboBox(CNameValueList* list, host::Window* comboBox);
    static void FillListBox(CNameValueList* list, host::Window* listBox);
    /// Entry i (0 = first; i must be below the count).
    static void* GetValue(CNameValueList* list, int32_t i);
    static int32_t GetNameLength(CNameValueList* list, int32_t i);
    /// Copies the name with its terminating zero (the buffer holds the length + 1); returns 0.
    static int32_t CopyName(CNameValueList* list, char* buffer, int32_t i);

    int32_t Count() const { return static_cast<int32_t>(m_Entries.size()); }

private:
    std::vector<NameValueEntry*> m_Entries;  // in the order of adding
};

/// Deletes every item of the control, freeing nothing.
void ClearComboBox(host::Window* comboBox);
void ClearListBox(host::Window* listBox);
