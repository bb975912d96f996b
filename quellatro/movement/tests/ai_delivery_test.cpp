// The economy managers' deliveries in a saved game: the manager's record, the packed flags,
// the vehicle travelling inside its delivery, and records the loader refuses.
#include "movement/ai_delivery.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/ai_economy.h"
#include "ai/gang_leader.h"
#include "foundation/buffer.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"

namespace {

// Checks that an economy manager survives a save and a load with its tallies, deliveries and the
// vehicles inside them, and that damaged records are refused. The tests build a manager, turn it
// into bytes with Saved, and load those bytes, intact or altered, into a second manager. Several
// of them rely on fixed places in the saved bytes: the delivery count at 104 to 107 and the first
// record from 108.
std::vector<uint8_t> Bytes(CBuffer& b) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    // Copies the bytes out, because the buffer in Saved is gone once that function returns.
    return std::vector<uint8_t>(data, data + size);
}

std::vector<uint8_t> Saved(CAiEconomy& e) {
    CBuffer b;
    EXPECT_EQ(e.Save(b), 1);
    return Bytes(b);
}

CAiDelivery* Delivery(CVehicle* v, uint32_t flags, uint8_t load) {
    CAiDelivery* d = new CAiDelivery;
    d->m_pVehicle = v;
    d->m_Flags = flags;
    d->m_Load = load;
    d->m_FromX = 10, d->m_FromY = 11, d->m_ToX = 150, d->m_ToY = 12;
    return d;
}

TEST(AiDelivery, AManagerWithoutDeliveriesSaves108BytesAndLoadsBackEmpty) {
    CAiEconomy e;
    // Each tally gets a different value, so one loaded into the wrong place shows up; the first is
    // negative to cover the sign.
    for (int i = 0; i < CAiEconomy::kTallyCount; ++i) e.m_Tallies[i] = i * 1000 - 7;
    const std::vector<uint8_t> bytes = Saved(e);
    ASSERT_EQ(bytes.size(), 108u);
    CBuffer b;
    b.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CAiEconomy back;
    ASSERT_EQ(back.Load(b), 1);
    EXPECT_EQ(back.m_Deliveries.m_Count, 0);
    EXPECT_EQ(back.m_Tallies[25], 25 * 1000 - 7);
    EXPECT_EQ(back.m_Tallies[0], -7);
}

TEST(AiDelivery, TheFlagFieldsKeepTheirPackedPlaces) {
    struct Case {
        uint32_t flags;
        uint8_t packed;
    };
    // Flag bits 5 to 7 move together to the bottom of the packed byte, so 0xE0 becomes 0x07, while
    // the lower five each have a place of their own: 0x06 is 0x02 and 0x04, packed as 0x80 | 0x20
    // = 0xA0.
    const Case cases[] = {
        {0x00, 0x00}, {0x02, 0x80}, {0x01, 0x40}, {0x04, 0x20}, {0x08, 0x10},
        {0x10, 0x08}, {0x20, 0x01}, {0xE0, 0x07}, {0xFF, 0xFF}, {0x06, 0xA0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(CAiDelivery::PackFlags(c.flags), c.packed);
        EXPECT_EQ(CAiDelivery::UnpackFlags(c.packed), c.flags);
    }
}

TEST(AiDelivery, TrucksAndCarsTravelInsideTheirDeliveriesAndTheGangStaysBehind) {
    CAiEconomy e;
    CGangLeader gang;
    gang.m_Id = 77;
    e.m_pGang = &gang;  // the references name it by id
    CTruck* truck = new CTruck;
    truck->m_Id = 501;
    truck->m_Crates = 4;
    CCar* car = new CCar;
    car->SetModel(1);
    car->m_Id = 502;
    // The flags add up to 0x26 here and 0x11 for the car, the values expected after loading.
    e.m_Deliveries.AddUnique(Delivery(truck, 0x2 | 0x4 | 0x20, 9));
    e.m_Deliveries.AddUnique(Delivery(car, 0x1 | 0x10, 0));
    const std::vector<uint8_t> bytes = Saved(e);
    EXPECT_EQ(bytes[108], 12) << "the truck's kind byte leads its record";
    EXPECT_EQ(e.FindById(502), car);
    EXPECT_EQ(e.FindById(7), nullptr);

    CBuffer b;
    b.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CAiEconomy back;
    ASSERT_EQ(back.Load(b), 1);
    // Load leaves the gang null, since the saved bytes hold only what belongs to the manager; the
    // gang's id travels in the references.
    EXPECT_EQ(back.m_pGang, nullptr);
    ASSERT_EQ(back.m_Deliveries.m_Count, 2);
    EXPECT_EQ(back.m_Deliveries.m_Cursor, back.m_Deliveries.m_Head);
    const CAiDelivery* first = back.m_Deliveries.m_Head->m_Element;
    const CAiDelivery* second = back.m_Deliveries.m_Head->m_Next->m_Element;
    ASSERT_NE(dynamic_cast<CTruck*>(first->m_pVehicle), nullptr);
    EXPECT_EQ(first->m_pVehicle->m_Id, 501);
    EXPECT_EQ(first->m_pVehicle->m_Crates, 4);
    EXPECT_EQ(first->m_Flags, 0x26u);
    EXPECT_EQ(first->m_Load, 9);
    EXPECT_EQ(first->m_ToX, 150);
    const CCar* loadedCar = dynamic_cast<CCar*>(second->m_pVehicle);
    ASSERT_NE(loadedCar, nullptr);
    EXPECT_EQ(loadedCar->m_Model, 1);
    EXPECT_EQ(second->m_Flags, 0x11u);
    // Saving the loaded manager again must give identical bytes, which also covers fields not
    // compared one by one above.
    EXPECT_EQ(Saved(back), bytes);

    // The references are the vehicles'.
    CBuffer refs;
    ASSERT_EQ(e.SaveRefs(refs), 1);
    const std::vector<uint8_t> saved = Bytes(refs);
    ASSERT_GE(saved.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(saved.end() - 8, saved.end()),
              (std::vector<uint8_t>{1, 0, 0, 0, 77, 0, 0, 0}))
        << "the gang's presence flag and id close them";
    // SaveRefs left the position at the end, so the buffer is rewound before it is read.
    refs.Seek(0);
    EXPECT_EQ(back.LoadRefs(refs), 1);
}

TEST(AiDelivery, ARecordOfAnotherKindOrACountTooLargeFails) {
    CAiEconomy e;
    e.m_Deliveries.AddUnique(Delivery(new CTruck, 0, 1));
    const std::vector<uint8_t> good = Saved(e);
    for (uint8_t kind : {8, 9, 10, 11, 14, 0}) {
        SCOPED_TRACE(int(kind));
        std::vector<uint8_t> bad = good;
        // Overwrites the truck's kind, 12, at the start of the only record. The failed load must
        // also leave no delivery in the list.
        bad[108] = kind;
        CBuffer b;
        b.SetData(bad.data(), static_cast<uint32_t>(bad.size()));
        CAiEconomy back;
        EXPECT_EQ(back.Load(b), 0);
        EXPECT_EQ(back.m_Deliveries.m_Count, 0);
    }
    for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 2u}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> bad = good;
        // Writes the count with its lowest byte first. A count of 2 is plausible in itself but
        // fails because only one record follows; 0xFFFFFFFF would be -1 if read as signed.
        for (int i = 0; i < 4; ++i) bad[104 + i] = static_cast<uint8_t>(count >> (8 * i));
        CBuffer b;
        b.SetData(bad.data(), static_cast<uint32_t>(bad.size()));
        CAiEconomy back;
        EXPECT_EQ(back.Load(b), 0);
    }
    CBuffer cut;
    // Here the count is right, but the last record is three bytes short.
    cut.SetData(good.data(), static_cast<uint32_t>(good.size() - 3));
    CAiEconomy back;
    EXPECT_EQ(back.Load(cut), 0);
}

}  // namespace
