// The last-week report in the saved game: the record of chunk 18 and the reference record of
// the city's reference pass. Every count, length and type read is checked against the bytes
// left before it is used; a bad record fails the load (0) without reading past the chunk.
#include <algorithm>
#include <cstring>

#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "law/crime_event.h"
#include "map/entity.h"
#include "map/stream_io.h"
#include "weekly/last_week_report.h"

using namespace mapio;

namespace {

// Returns 0 once the position is at or past the end, because the unsigned subtraction would wrap
// there: size 10 and position 12 would otherwise give 4294967294 bytes left.
uint32_t BytesLeft(CBuffer& s) {
    const uint32_t size = s.GetSize(), at = s.GetPosition();
    return at < size ? size - at : 0;
}

// A count of records of at least `each` bytes that the rest of the stream can hold; -1 else.
int32_t GetCount(CBuffer& s, uint32_t each) {
    int32_t n = 0;
    // The product is taken in 64 bits. A count of 0x20000000 with 8-byte records needs 2^32 bytes,
    // which would wrap to 0 in 32 bits and pass the check. A count of zero is valid.
    if (!GetI32(s, n) || n < 0 || uint64_t(n) * each > BytesLeft(s)) return -1;
    return n;
}

// The braces fix the order in which the bytes reach the stream, since a braced list is evaluated
// from left to right. Each element is evaluated before AllInOrder is entered, so a failed write
// does not stop the ones after it.
int PutPoint(CBuffer& s, const CReportEntry& e) { return AllInOrder({PutU8(s, e.m_X), PutU8(s, e.m_Y)}); }
int GetPoint(CBuffer& s, CReportEntry& e) { return AllInOrder({GetU8(s, e.m_X), GetU8(s, e.m_Y)}); }

// A participant takes 8 bytes: four of id, two of tile, two spare. LoadEntry checks the
// participant count with that size, so the two must change together.
int PutParticipant(CBuffer& s, const CReportParticipant& p) {
    return AllInOrder({PutI32(s, p.m_Id), PutU8(s, p.m_X), PutU8(s, p.m_Y), PutU8(s, p.m_Spare[0]), PutU8(s, p.m_Spare[1])});
}
// Reads the fields in the order PutParticipant wrote them; the spare bytes are kept and not
// checked.
int GetParticipant(CBuffer& s, CReportParticipant& p) {
    return AllInOrder({GetI32(s, p.m_Id), GetU8(s, p.m_X), GetU8(s, p.m_Y), GetU8(s, p.m_Spare[0]), GetU8(s, p.m_Spare[1])});
}

// A name of a casualty: a byte length with the terminator counted, then the bytes. Length 0
// cannot hold the terminator and is refused; the last byte is made a terminator whatever it was.
int PutName(CBuffer& s, const char* name) {
    const char* n = name ? name : "";
    // At most 254 characters are kept, so that the length with its terminator still fits one byte.
    // "Al" is written as 3, 'A', 'l', 0; a name of 300 characters is cut and gets length 255. A
    // null name is written like an empty one.
    const size_t len = std::min<size_t>(std::strlen(n), 254);
    return AllInOrder({PutU8(s, static_cast<uint8_t>(len + 1)), s.Write(n, static_cast<uint32_t>(len)), PutU8(s, 0)});
}
int GetName(CBuffer& s, char*& out) {
    uint8_t len = 0;
    if (!GetU8(s, len) || len == 0 || len > BytesLeft(s)) return 0;
    // The bytes go into a new buffer first, so a failed read leaves the old name in place. On
    // success out owns the new buffer and the old one is freed, so out must hold null or an array
    // made with new[].
    char* text = new char[len];
    if (!s.Read(text, len)) {
        delete[] text;
        return 0;
    }
    text[len - 1] = '\0';
    delete[] out;
    out = text;
    return 1;
}

// Bit 7 of the flags leaves its byte and gets one of its own, and the low 16 bits of the face word
// are split into six fields, one a byte. A face of 0x9A45 is written as 5, 1, 2, 1, 1, 1. The
// names themselves are not written here: SaveEntry puts them after the entry's tile.
int PutDetails(CBuffer& s, const CPersonDetails& d) {
    const uint32_t f = d.m_Face;
    const int names = (d.m_Flags & 0x80) ? 1 : 0;
    int ok = AllInOrder({PutU8(s, d.m_Flags & 0x7F), PutU8(s, static_cast<uint8_t>(names)), PutU8(s, d.m_EthnicGroup),
                         PutU8(s, d.m_Spare[0]), PutU8(s, d.m_Spare[1]), PutU8(s, d.m_Spare[2]), PutU8(s, d.m_Spare[3]),
                         PutI32(s, d.m_Kind), PutU8(s, f & 0x3F), PutU8(s, (f >> 6) & 3), PutU8(s, (f >> 8) & 7),
                         PutU8(s, (f >> 11) & 1), PutU8(s, (f >> 12) & 7), PutU8(s, (f >> 15) & 1)});
    return ok;
}

// Hands the names flag back through bit7 instead of setting it in m_Flags, because the caller has
// yet to compare it with the second copy and to read the names.
int GetDetails(CBuffer& s, CPersonDetails& d, uint8_t& bit7) {
    uint8_t face[6] = {};
    int32_t kind = 0;
    int ok = AllInOrder({GetU8(s, d.m_Flags), GetU8(s, bit7), GetU8(s, d.m_EthnicGroup), GetU8(s, d.m_Spare[0]),
                         GetU8(s, d.m_Spare[1]), GetU8(s, d.m_Spare[2]), GetU8(s, d.m_Spare[3]), GetI32(s, kind)});
    for (uint8_t& b : face) ok &= GetU8(s, b);
    // With 0x80 masked off, the details cannot claim names that have not been read.
    d.m_Flags &= 0x7F;
    d.m_EthnicGroup &= 15;
    d.m_Kind = kind;
    // Each byte is masked to its field's width before the shift, so an oversized value cannot
    // spill into the next field: 5 in the two-bit field is taken as 1. The shifts undo those of
    // PutDetails.
    d.m_Face = (face[0] & 0x3Fu) | ((face[1] & 3u) << 6) | ((face[2] & 7u) << 8) | ((face[3] & 1u) << 11) |
               ((face[4] & 7u) << 12) | ((face[5] & 1u) << 15);
    return ok;
}

}  // namespace

// Writes type and id, then the payload of that type. The record carries no length to skip by, so
// each case must write the fields that the same case of LoadEntry reads, in the same order.
int CLastWeekReport::SaveEntry(CBuffer& s, const CReportEntry& e, bool world) {
    // An order copy goes in the form of the file it is in.
    const auto order = [&](COrder& o) { return world ? o.SaveWorld(s) : o.Save(s); };
    int ok = AllInOrder({PutI32(s, e.m_Type), PutI32(s, e.m_Id)});
    switch (e.m_Type) {
        case 0: case 7:
            // These types cannot be read back without an order, so a missing one fails the save;
            // type and id are already in the stream by then.
            if (!e.m_pOrder) return 0;
            ok &= AllInOrder({order(*e.m_pOrder), PutI32(s, e.m_Outcome),
                              PutI32(s, static_cast<int32_t>(e.m_Participants.size()))});
            for (const CReportParticipant& p : e.m_Participants) ok &= PutParticipant(s, p);
            // The single & still writes the tile when an earlier write has failed; && would skip
            // it.
            return ok & PutPoint(s, e);
        case 1: case 14:
            return ok & PutPoint(s, e);
        case 2:
            // The order is optional for this type, so a word of 1 or 0 goes first to tell the
            // reader whether one follows.
            ok &= e.m_pOrder ? AllInOrder({PutI32(s, 1), order(*e.m_pOrder)}) : PutI32(s, 0);
            return AllInOrder({ok, PutI32(s, e.m_OtherId), PutPoint(s, e)});
        case 3:
            return AllInOrder({ok, PutI32(s, e.m_OtherId), PutPoint(s, e)});
        case 4:
            if (!e.m_pOrder) return 0;
            return AllInOrder({ok, order(*e.m_pOrder), PutPoint(s, e)});
        case 6: {
            if (!e.m_pDetails) return 0;
            const CPersonDetails& d = *e.m_pDetails;
            // The names flag is written twice, as a byte inside the details and as this word after
            // the tile. LoadEntry refuses the record when the two differ.
            const int names = (d.m_Flags & 0x80) ? 1 : 0;
            ok &= AllInOrder({PutDetails(s, d), PutPoint(s, e), PutI32(s, names)});
            if (names)
                for (const char* n : d.m_pNames) ok &= PutName(s, n);
            return ok;
        }
        case 8:
            // One byte of m_Value is kept, so the value must stay within 0..255 to survive a save.
            return AllInOrder({ok, PutU8(s, static_cast<uint8_t>(e.m_Value)), PutPoint(s, e)});
        case 9:
            // The crime event is not written here; its id travels in the reference record.
            return ok & PutI32(s, e.m_OtherId);
        case 12:
            return AllInOrder({ok, PutU8(s, e.m_Gang), PutI32(s, e.m_Value)});
        case 13:
            return AllInOrder({ok, PutPoint(s, e), PutU8(s, e.m_Gang)});
        case 15: case 16: case 17: case 18:
            return ok & PutU8(s, e.m_Gang);
        // These types hold object pointers as their payload. SaveRefs writes the objects' ids, so
        // nothing follows type and id here.
        case 10: case 11: case 19: case 20:
            return ok;
        case 21:
            return world ? 0 : ok;  // a world file holds nothing above 20
        default:
            return 0;  // type 5 is never made, and nothing above 21
    }
}

// Fills a newly made entry from the stream. On 0 the entry may be half filled, and the caller has
// to discard it.
int CLastWeekReport::LoadEntry(CBuffer& s, CReportEntry& e, bool world) {
    const auto order = [&](COrder& o) { return world ? o.LoadWorld(s) : o.Load(s); };
    if (!AllInOrder({GetI32(s, e.m_Type), GetI32(s, e.m_Id)})) return 0;
    switch (e.m_Type) {
        case 0: case 7: {
            e.m_pOrder = std::make_unique<COrder>();
            if (!AllInOrder({order(*e.m_pOrder), GetI32(s, e.m_Outcome)})) return 0;
            // The count is checked against the bytes left before the vector is sized, so a bad
            // count cannot cause a huge allocation.
            const int32_t n = GetCount(s, 8);
            if (n < 0) return 0;
            e.m_Participants.assign(size_t(n), CReportParticipant{});
            int ok = 1;
            for (CReportParticipant& p : e.m_Participants) ok &= GetParticipant(s, p);
            return ok & GetPoint(s, e);
        }
        case 1: case 14:
            return GetPoint(s, e);
        case 2: {
            int32_t present = 0;
            // This word decides whether an order is read next, so a value other than 0 or 1 is
            // refused before the reader loses its place.
            if (!GetI32(s, present) || (present != 0 && present != 1)) return 0;
            if (present) {
                e.m_pOrder = std::make_unique<COrder>();
                if (!order(*e.m_pOrder)) return 0;
            }
            return AllInOrder({GetI32(s, e.m_OtherId), GetPoint(s, e)});
        }
        case 3:
            return AllInOrder({GetI32(s, e.m_OtherId), GetPoint(s, e)});
        case 4:
            e.m_pOrder = std::make_unique<COrder>();
            return AllInOrder({order(*e.m_pOrder), GetPoint(s, e)});
        case 6: {
            e.m_pDetails = std::make_unique<CPersonDetails>();
            CPersonDetails& d = *e.m_pDetails;
            uint8_t bit7 = 0;
            int32_t names = 0;
            if (!AllInOrder({GetDetails(s, d, bit7), GetPoint(s, e), GetI32(s, names)})) return 0;
            // The two copies of the names flag must agree.
            if ((names != 0 && names != 1) || (bit7 != 0) != (names != 0)) return 0;
            if (names) {
                // GetDetails stripped this bit; it goes back now that both copies agree and the
                // names are about to be read.
                d.m_Flags |= 0x80;
                for (char*& n : d.m_pNames)
                    if (!GetName(s, n)) return 0;
            }
            return 1;
        }
        case 8: {
            uint8_t v = 0;
            const int ok = AllInOrder({GetU8(s, v), GetPoint(s, e)});
            e.m_Value = v;
            return ok;
        }
        case 9:
            return GetI32(s, e.m_OtherId);
        case 12:
            return AllInOrder({GetU8(s, e.m_Gang), GetI32(s, e.m_Value)});
        case 13:
            return AllInOrder({GetPoint(s, e), GetU8(s, e.m_Gang)});
        case 15: case 16: case 17: case 18:
            return GetU8(s, e.m_Gang);
        case 10: case 11: case 19: case 20:
            // Nothing more to read: the pointers stay null until LoadRefs fills them.
            return 1;
        case 21:
            return world ? 0 : 1;
        default:
            return 0;
    }
}

// Writes the texts as a length and the bytes, without a terminator. A text that was not read goes
// as length 0, so Load finds kTextCount records in any case.
int CLastWeekReport::Save(CBuffer& s) const {
    int ok = 1;
    for (int i = 0; i < kTextCount; ++i) {
        const char* t = GetText(i);
        const auto n = static_cast<uint32_t>(std::strlen(t));
        ok &= AllInOrder({PutI32(s, static_cast<int32_t>(n)), n ? s.Write(t, n) : 1});
    }
    return AllInOrder({ok, SaveBody(s, false)});
}

int CLastWeekReport::SaveWorld(CBuffer& s) const { return SaveBody(s, true); }

int CLastWeekReport::SaveBody(CBuffer& s, bool world) const {
    int ok = PutI32(s, m_nEntries);
    // An open page is saved as the index and type of the first entry that is on the page and has a
    // page successor. With five entries and a page of entries 1 and 3, the loop ends at 2, the
    // decrement gives 1, and that entry's type follows. Without such an entry the marker is the
    // entry count and no type follows. An empty list writes no marker at all.
    if (m_nEntries > 0) {
        int32_t marker = 0;
        const CReportEntry* first = nullptr;
        for (const CReportEntry* e = m_pHead; e && !first; e = e->m_pNext, ++marker)
            if (e->m_bOnPage && e->m_pPageNext) first = e;
        if (!first) marker = m_nEntries;
        else --marker;
        ok &= PutI32(s, marker);
        if (first) ok &= PutI32(s, first->m_Type);
    }
    for (const CReportEntry* e = m_pHead; e; e = e->m_pNext) ok &= SaveEntry(s, *e, world);
    ok &= PutI32(s, static_cast<int32_t>(m_CrimeEventIds.size()));
    for (const CrimeEventIdRecord& r : m_CrimeEventIds)
        ok &= AllInOrder({PutI32(s, r.m_Id), PutU8(s, r.m_Age), PutU8(s, r.m_Spare[0]), PutU8(s, r.m_Spare[1]),
                          PutU8(s, r.m_Spare[2])});
    // The row count tells how much of the history is filled, but the loops below write all eight
    // rows for all four gangs, so this block has a fixed size.
    ok &= AllInOrder({PutI32(s, m_nRows), PutI32(s, m_nBlockCount)});
    for (const auto& row : m_History)
        for (const Column& c : row)
            for (int32_t v : {c.assets, c.territory, c.manpower, c.loyalty, c.crimes, c.suspicion}) ok &= PutI32(s, v);
    return ok;
}

int CLastWeekReport::Load(CBuffer& s) {
    // Clears here as well as in LoadBody, so that a text that fails to load does not leave the
    // previous game's entries behind.
    ClearEntries();
    m_CrimeEventIds.clear();
    for (char*& t : m_apszTexts) {
        int32_t n = 0;
        if (!GetI32(s, n) || n < 0 || uint32_t(n) > BytesLeft(s)) return 0;
        // One byte more than the stored length, for the terminator that Save leaves out. The old
        // text is freed after the new one has been read.
        char* text = new char[size_t(n) + 1];
        if (n && !s.Read(text, static_cast<uint32_t>(n))) {
            delete[] text;
            return 0;
        }
        text[n] = '\0';
        delete[] t;
        t = text;
    }
    return LoadBody(s, false);
}

int CLastWeekReport::LoadWorld(CBuffer& s) { return LoadBody(s, true); }

// Rebuilds the report from the body. There is no rollback: after a 0 the entries read so far are
// still in the list, so the caller must not go on with the report.
int CLastWeekReport::LoadBody(CBuffer& s, bool world) {
    ClearEntries();
    m_CrimeEventIds.clear();
    // Type and id make 8 bytes, the least an entry can take.
    const int32_t count = GetCount(s, 8);
    if (count < 0) return 0;
    int32_t marker = count, pageType = -1;
    if (count > 0) {
        if (!GetI32(s, marker)) return 0;
        // A marker below the count means that a page type follows. The index serves for nothing
        // else, as the page is built anew from the type once the entries are there.
        if (marker < count && (!GetI32(s, pageType) || pageType < 0 || pageType > kLastType)) return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Append makes and links the list's own entry and needs the type, id and tile first, so
        // the record is read into a temporary one.
        auto* e = new CReportEntry;
        if (!LoadEntry(s, *e, world)) {
            delete e;
            return 0;
        }
        CReportEntry* at = Append(e->m_Type, e->m_Id, e->m_X, e->m_Y);
        // The appended entry takes the loaded payload.
        at->m_pOrder = std::move(e->m_pOrder);
        at->m_Outcome = e->m_Outcome;
        at->m_Participants = std::move(e->m_Participants);
        // The object and crime event pointers are not copied, since LoadEntry does not set them;
        // LoadRefs does that later.
        at->m_OtherId = e->m_OtherId;
        at->m_pDetails = std::move(e->m_pDetails);
        at->m_Value = e->m_Value;
        at->m_Gang = e->m_Gang;
        delete e;
    }
    // Nothing is seen yet, so the page's first entry becomes the cursor.
    if (pageType >= 0) SelectPage(pageType);
    const int32_t ids = GetCount(s, 8);
    if (ids < 0) return 0;
    int ok = 1;
    m_CrimeEventIds.assign(size_t(ids), CrimeEventIdRecord{});
    for (CrimeEventIdRecord& r : m_CrimeEventIds)
        ok &= AllInOrder({GetI32(s, r.m_Id), GetU8(s, r.m_Age), GetU8(s, r.m_Spare[0]), GetU8(s, r.m_Spare[1]),
                          GetU8(s, r.m_Spare[2])});
    int32_t rows = 0, blocks = 0;
    ok &= AllInOrder({GetI32(s, rows), GetI32(s, blocks)});
    // The row count is checked before it is stored, because m_History has room for kHistoryRows
    // rows.
    if (!ok || rows < 0 || rows > kHistoryRows) return 0;
    m_nRows = rows;
    m_nBlockCount = blocks;
    for (auto& row : m_History)
        for (Column& c : row)
            for (int32_t* v : {&c.assets, &c.territory, &c.manpower, &c.loyalty, &c.crimes, &c.suspicion})
                ok &= GetI32(s, *v);
    return ok;
}

// Writes one record per entry in list order, for the things an entry points to. The type is
// repeated so that LoadRefs can tell when the two records do not match.
int CLastWeekReport::SaveRefs(CBuffer& s) const {
    int ok = 1;
    const auto id = [&](const CMapObject* o) {
        // A null pointer, a kind below 15 or an object that is no CEntity is written as -1.
        const auto* e = o && o->m_Kind >= 15 ? dynamic_cast<const CEntity*>(o) : nullptr;
        return PutI32(s, e ? e->m_Id : -1);  // -1: the object is gone
    };
    for (const CReportEntry* e = m_pHead; e; e = e->m_pNext) {
        ok &= PutI32(s, e->m_Type);
        switch (e->m_Type) {
            case 0: case 4: case 7:
                ok &= e->m_pOrder ? e->m_pOrder->SaveRefs(s) : 0;
                break;
            case 2:
                // Nothing marks a missing order here. LoadRefs makes the same choice, because the
                // entry record has already restored whether there is one.
                if (e->m_pOrder) ok &= e->m_pOrder->SaveRefs(s);
                break;
            case 1: case 10: case 11: case 20:
                ok &= id(e->m_pObject);
                break;
            case 9:
                ok &= PutI32(s, e->m_CrimeEventId);
                break;
            case 19:
                ok &= AllInOrder({id(e->m_pObject), id(e->m_pObject2)});
                break;
            default:
                break;
        }
    }
    return ok;
}

// Turns the saved ids back into pointers. It needs the entries loaded by LoadBody, and the city's
// objects and crime events must be there to be found.
int CLastWeekReport::LoadRefs(CBuffer& s) {
    city* c = g_pCity;
    const auto object = [&](CMapObject*& out) {
        int32_t n = 0;
        if (!GetI32(s, n)) return 0;
        // The id is read even without a city, so the stream stays in step; the pointer is then
        // null, as it is for -1.
        out = c && n != -1 ? c->FindObjectById(n) : nullptr;
        return 1;
    };
    int ok = 1;
    for (CReportEntry* e = m_pHead; e; e = e->m_pNext) {
        int32_t type = 0;
        if (!GetI32(s, type) || type != e->m_Type) return 0;
        switch (type) {
            case 0: case 4: case 7:
                ok &= e->m_pOrder ? e->m_pOrder->LoadRefs(s) : 0;
                break;
            case 2:
                if (e->m_pOrder) ok &= e->m_pOrder->LoadRefs(s);
                break;
            case 1: case 10: case 11: case 20:
                ok &= object(e->m_pObject);
                break;
            case 9: {
                int32_t n = 0;
                ok &= GetI32(s, n);
                // The id is kept beside the pointer because SaveRefs writes the id.
                e->m_CrimeEventId = n;
                e->m_pCrimeEvent = c ? c->FindCrimeEvent(n) : nullptr;
                break;
            }
            case 19:
                ok &= AllInOrder({object(e->m_pObject), object(e->m_pObject2)});
                break;
            default:
                break;
        }
        // Stops at the first failure, since what follows in the stream can no longer be matched to
        // the entries.
        if (!ok) return 0;
    }
    return ok;
}
