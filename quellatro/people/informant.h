// CInformant (kind 36): one of the three persons who sell the gangs the names of their
// rivals' members and of the hoods for hire. It walks a circuit of the gangs' bases, looking
// in at each door; its number sets its favour towards the gangs and its knowledge how many
// strangers of an organisation it can name.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/map_pos.h"
#include "people/person.h"

class CGangMember;

class CInformant : public CPerson {
public:
    /// Organisations 0..3 are the gangs, 4 the hoods for hire.
    static constexpr int kHoodsForHire = 4;

    CInformant();

    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    void Tick() override;
    void NewWeek() override;
    int32_t GetWitnessWeight(int g) override;
    /// An informant cannot be hurried.
    void Hurry() override {}
    /// The informant's own set-up with its number.
    virtual void InitialiseAs(int number);

    void PickHaunts();
    int CountStrangers(int i, int g) const;
    /// The counts of strangers the informant can name to gang g.
    void UpdateKnownCounts(int g);
    /// 0 in a network game.
    int32_t GetKnownCount(int i) const;
    int32_t SumIntelligence(int i, int g, int32_t n) const;
    int32_t GetPrice(int i, int g) const;
    /// Makes up to GetKnownCount(i) strangers of organisation i known to gang g; the number
    /// made known.
    int32_t SellInformation(int i, int g);
    /// The price of what SellInformation(i, g) would sell now (0 when it would sell nothing).
    int32_t GetSalePrice(int i, int g) const;
    /// The members of organisation i in the fixed order every count, price and sale uses.
    static void CollectMembers(int i, std::vector<CGangMember*>& out);

    CMapPos m_Target;
    CMapPos m_Haunts[4];
    int32_t m_nHaunt = 0;
    int32_t m_nNumber = 0;
    uint8_t m_bNewcomer = 1;
    uint8_t m_bKnowledge = 0;
    uint8_t m_bConsulted = 0;
    int32_t m_KnownCount[5] = {};

private:
    /// The price of the first n strangers to g in organisation i.
    int32_t PriceOf(int i, int g, int32_t n) const;
};

/// A computer gang's purchase of information on organisation k: every informant counts for
/// the gang itself, the one with the lowest price of those who know someone is chosen (the
/// first on equal prices); null when none knows anyone. `price` is what the sale will cost.
CInformant* ChooseInformantFor(int k, int g, int32_t& price);
