// The id of a person or a vehicle: an int32_t that counts every change made to any id, so that
// a table built from ids (the city's id-to-object table) knows when it has gone out of date.
#pragma once

#include <cstdint>
#include <unordered_set>

/// Changes made to any object id since the program started.
inline uint32_t g_ObjectIdChanges = 0;

class CObjectId {
public:
    CObjectId() = default;
    constexpr explicit CObjectId(int32_t id) : m_Value(id) {}
    // A new id changes none that a table holds; only writes over an id count.
    CObjectId(const CObjectId& other) = default;
    CObjectId& operator=(const CObjectId& other) {
        m_Value = other.m_Value;
        ++g_ObjectIdChanges;
        return *this;
    }
    CObjectId& operator=(int32_t id) {
        m_Value = id;
        ++g_ObjectIdChanges;
        return *this;
    }
    /// Reads as the int it always was.
    operator int32_t() const { return m_Value; }  // NOLINT(google-explicit-constructor)
    int32_t Value() const { return m_Value; }
    /// For the readers of saved games, which fill the id in place.
    int32_t& Ref() {
        ++g_ObjectIdChanges;
        return m_Value;
    }

private:
    int32_t m_Value = 0;
};

/// The ids the records of one saved game or world file give while it loads (on the loading
/// thread, from construction to destruction): with two objects of one id, every lookup of it
/// would find either, so the loader refuses such a file.
class CLoadedIds {
public:
    CLoadedIds() : m_pOuter(s_pCurrent) { s_pCurrent = this; }
    ~CLoadedIds() { s_pCurrent = m_pOuter; }
    CLoadedIds(const CLoadedIds&) = delete;
    CLoadedIds& operator=(const CLoadedIds&) = delete;
    /// A record's id, as its reader took it; outside a load nothing is kept. The city hands
    /// out ids from 1: an object that was never given one (0) is left to the loaders as before.
    static void Note(int32_t id) {
        if (s_pCurrent && id > 0 && !s_pCurrent->m_Ids.insert(id).second) s_pCurrent->m_bRepeated = true;
    }
    /// Whether two records gave one id.
    bool Repeated() const { return m_bRepeated; }

private:
    inline static thread_local CLoadedIds* s_pCurrent = nullptr;
    CLoadedIds* m_pOuter;
    std::unordered_set<int32_t> m_Ids;
    bool m_bRepeated = false;
};
