// The mayoral election: two city candidates (the mayor in office or a judge, and a judge) and
// up to four gang leaders run six weeks of campaign; the poll is taken every week and the
// highest figure wins the vote at the sixth week-end.
#pragma once

#include <cstdint>

class CBuffer;
class CBitGrid;
class CGangLeader;
class CPerson;

class CElection {
public:
    /// Back to no election: every field cleared.
    void Reset();
    /// Opens an election: the city candidates, week 1 held for one week-end, the first poll.
    void Start();
    /// The week-end's step: candidates refreshed, poll, the next week, the vote at week 6.
    void WeeklyStep();
    /// Drops candidates who are out of the game and refills empty city slots from the judges
    /// who have not stood (no new judge is made).
    void RefreshCandidates();
    void ComputePoll();
    /// The gang's slot index 0..3 when it stands already; 4 with four gangs standing; else
    /// it takes the slot after the standing gangs and the new count is returned.
    int AddGangCandidate(CGangLeader* gang);
    /// Takes the gang out of its slot; the later gangs move down.
    void RemoveGangCandidate(CGangLeader* gang);
    /// Candidate of slot 1..6 (1 and 2 the city, 3..6 the gangs); null otherwise.
    CPerson* GetCandidate(int slot) const;
    int32_t GetPollPoints(int slot) const;
    int GetCandidateCount() const { return m_CandidateCount; }
    /// The gang's slot 3..6; 0 when it does not stand.
    int FindGangSlot(const CGangLeader* gang) const;
    /// Takes the poll and gives the slot with the highest figure (the lowest slot of equals)
    /// and the figure; slot 0 and figure 0 when none is positive.
    void GetLeader(int* slot, int32_t* figure);
    /// 1 while a campaign runs (the week is not 0).
    int IsRunning() const { return m_Week != 0 ? 1 : 0; }
    /// The votes of the set blocks of the gang's grid, after lost and contested blocks.
    int32_t CountGangVotes(CGangLeader* gang, CBitGrid& grid);

    /// Chunk 23: state, week, the count with the hold flag in bit 7, the six poll figures.
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);
    /// The six candidate references as presence flag and id.
    int SaveRefs(CBuffer& s) const;
    int LoadRefs(CBuffer& s);
    /// The world file's form: no hold flag, which a loaded world starts without (city_blocks.cpp).
    int SaveWorld(CBuffer& s) const;
    int LoadWorld(CBuffer& s);

    uint8_t m_State = 0;
    /// 0 no election, 1..6 the campaign week, 7 the week-end after the vote.
    uint8_t m_Week = 0;
    int32_t m_bHold = 0;
    uint8_t m_CandidateCount = 0;
    CPerson* m_pCandidate1 = nullptr;
    CPerson* m_pCandidate2 = nullptr;
    CGangLeader* m_apGangCandidates[4] = {};
    int32_t m_anPoll[6] = {};

private:
    int CountGangs() const;
    void Recount();
    void FillCitySlots(bool makeJudge);
    void TwoCandidatePoll();
    void FullPoll();
    void Vote();
};
