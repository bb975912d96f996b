/*
 * Carries out orders on the roster in two halves. The posting entries near the end pack the
 * selected people, the local gang's byte and sometimes a wage into a PersonActionArgs and hand it
 * on as a record, changing no gang list themselves. ApplyRosterAction is the other half: it casts
 * the references again, checks that gang and team still fit, changes the lists and returns 1, or
 * returns 0 when a check refuses. The gang's lists, a lieutenant's m_Hoods and the back pointers
 * in the members describe the same teams, so they have to change together. The last methods keep
 * the roster's two selected slots and the team name field in step with the result.
 */
#include "orders/roster_actions.h"

#include <algorithm>
#include <cstdio>

#include "ai/gang_leader.h"
#include "ai/member_replace.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/list_walk.h"
#include "orders/order_lists.h"
#include "orders/person_actions.h"
#include "screens/game_screen.h"
#include "ui/text_field.h"
#include "ui/window_manager.h"

namespace {

constexpr int kLieutenantKind = 31;

// The same, and only when it is the poster's own gang.
CGangLeader* PostersLieutenantGang(CLieutenant* l, const PersonActionArgs& a) {
    CGangLeader* g = LieutenantGang(l);
    // A lieutenant of another gang gives null here, so the cases that use this refuse an order
    // posted by a gang that does not own him.
    return g && g == GangOfByte(a.gang) ? g : nullptr;
}

bool IsFreeHood(CGangLeader* g, const CGangMember* m) {
    // A hood is free while he stands in the gang's own m_Members; kActGiveHood takes him off that
    // list as he enters a team. The const_cast serves only the search by pointer.
    return g && m && ListContains(g->m_Members, const_cast<CGangMember*>(m));
}

// Each order the lieutenant carries gives its targets back to the overlay.
void ReturnLieutenantTargets(CGameScreen* s, CLieutenant* l) {
    ForEachTeamOrder(l, [s](COrder& order) { s->ReturnOrderTargets(&order); });
}

// The order matters: FixRosterSelection reads the slots that RefreshRoster has just renewed, and
// the labels come last so that they show the corrected selection.
void RefreshRosterPage(CGameScreen* s) {
    s->RefreshRoster();
    s->FixRosterSelection();
    s->RedrawRosterLabels();
}

// Finds the slot by object, not by id, so after a promotion it needs the new lieutenant and a
// refreshed roster. Gives -1 when he has no slot.
int SlotOf(CGameScreen* s, const CGangster* l) {
    for (int i = 0; i < s->m_nRosterCount; ++i)
        if (s->m_Roster[i].m_pLieutenant == l) return i;
    return -1;
}

// The wage in a record is whatever was typed, so the limit is applied here: -5 becomes 0 and
// anything above kMostWage becomes kMostWage.
int32_t BoundedWage(int32_t wage) { return std::clamp(wage, 0, kMostWage); }

}  // namespace

void JoinTeam(CLieutenant* l, CGangMember* m) {
    // Does nothing when either is null. It does not take the member off the list he was on before,
    // so the caller must do that first, or he stands in two places.
    if (!l || !m) return;
    if (CHood* h = AsHood(m)) h->m_pTeamLeader = l;
    l->m_Hoods.AddUnique(m);
}

CGangLeader* LieutenantGang(CLieutenant* l) {
    CGangLeader* g = l ? l->m_pBoss : nullptr;
    // The boss pointer alone is not enough: the gang must also hold him in one of its two
    // lieutenant lists. A null lieutenant gives null.
    return g && (ListContains(g->m_Lieutenants, l) || ListContains(g->m_Lieutenants2, l)) ? g : nullptr;
}

int LeaveTeam(CLieutenant* l, CGangMember* m) { return l && m ? l->RemoveTeamMember(m) : 0; }

bool InTeam(CLieutenant* l, const CGangMember* m) {
    auto* p = const_cast<CGangMember*>(m);
    return l && m && ListContains(l->m_Hoods, p);
}

CLieutenant* MakeLieutenantFrom(CGangLeader* gang, CGangMember* member) {
    // The new object takes the member's place, so from here on only l may be used. The caller has
    // already taken the member off the free hoods or out of his team, since those lists hold
    // pointers to the old object. Neither argument is checked for null.
    auto* l = ReplaceMember<CLieutenant>(member);
    l->m_pBoss = gang;
    // A lieutenant is his own team leader; a hood in a team points at his lieutenant instead.
    l->m_pTeamLeader = l;
    // Wage and demand start out equal, so the new lieutenant is paid exactly what he asks. The
    // demand is worked out for the lieutenant's kind, not for the hood he was.
    const int32_t wage = l->GetWageDemand(kLieutenantKind);
    l->SetWage(wage);
    l->m_nWageDemand = static_cast<int16_t>(wage);
    gang->m_Lieutenants.AddUnique(l);
    // The id leaves m_NotedIds on promotion, and DemoteLieutenant puts it back, so the two methods
    // undo each other here.
    gang->m_NotedIds.erase(std::remove(gang->m_NotedIds.begin(), gang->m_NotedIds.end(), l->m_Id),
                           gang->m_NotedIds.end());
    return l;
}

CGangMember* DemoteLieutenant(CGangLeader* gang, CLieutenant* l) {
    // Orders, team and list entries all go while the old object still stands. Removing him from
    // both lieutenant lists before ReplaceMember keeps either from holding a pointer to an object
    // that has been replaced.
    l->m_Orders.DeleteAll();
    l->Disband();
    gang->m_Lieutenants.Remove(l);
    gang->m_Lieutenants2.Remove(l);
    CHood* h = ReplaceMember<CHood>(l, true);
    h->m_pBoss = gang;
    // A free hood has no leader, so both pointers are cleared before he goes on m_Members, where
    // kActGiveHood and kActPromoteHood look for him.
    h->m_pTeamLeader = nullptr;
    h->m_pCrewLeader = nullptr;
    gang->m_Members.AddUnique(h);
    // The id is kept across the change of object, so it is searched for first and added only once.
    if (std::find(gang->m_NotedIds.begin(), gang->m_NotedIds.end(), h->m_Id) == gang->m_NotedIds.end())
        gang->m_NotedIds.push_back(h->m_Id);
    return h;
}

// In most cases ref[0] is the lieutenant and ref[1] the team member; promoting a hood, moving a
// member and the wages read the references their own way. With a null screen the gang changes just
// the same and only the display steps are skipped.
int ApplyRosterAction(int id, const PersonActionArgs& a, CGameScreen* s) {
    CLieutenant* l = AsLieutenant(a.ref[0]);
    CGangMember* member = AsGangMember(a.ref[1]);
    switch (id) {
        case kActSackTeamMember:
        case kActKillTeamMember: {
            CGangLeader* g = PostersLieutenantGang(l, a);
            if (!g || !InTeam(l, member)) return 0;
            if (s) s->DropTargetPerson(member->m_Id);
            if (id == kActKillTeamMember) {
                if (s) PlayVictimSample(s, member, kSampleDie);
                KillGangMember(g, member);
            } else {
                SackGangMember(g, member);
            }
            LeaveTeam(l, member);
            // Runs after the member has left, so that the lieutenant is refitted for the team he
            // has now.
            RefitLieutenant(l, s);
            if (s) RefreshRosterPage(s);
            return 1;
        }
        case kActSackLieutenant:
        case kActKillLieutenant: {
            CGangLeader* g = PostersLieutenantGang(l, a);
            if (!g) return 0;
            if (s) {
                // The name typed in the left slot is stored first, because the refresh below ends
                // in ShowTeamName, which writes over the field's text.
                s->CommitTeamName(1);
                s->DropTargetPerson(l->m_Id);
                ReturnLieutenantTargets(s, l);
            }
            if (id == kActKillLieutenant) {
                if (s) PlayVictimSample(s, l, kSampleDie);
                KillGangMember(g, l);
            } else {
                SackGangMember(g, l);
            }
            if (s) RefreshRosterPage(s);
            return 1;
        }
        case kActDemote: {
            CGangLeader* g = PostersLieutenantGang(l, a);
            if (!g) return 0;
            if (s) {
                s->CommitTeamName(1);
                // Must come before DemoteLieutenant, which deletes all his orders; afterwards
                // there would be no targets left to give back.
                ReturnLieutenantTargets(s, l);
            }
            DemoteLieutenant(g, l);
            if (s) RefreshRosterPage(s);
            return 1;
        }
        case kActPromoteTeamMember: {
            CGangLeader* g = PostersLieutenantGang(l, a);
            if (!g || !InTeam(l, member)) return 0;
            // He leaves the team before he is replaced, so that the lieutenant's m_Hoods keeps no
            // pointer to the old object.
            LeaveTeam(l, member);
            RefitLieutenant(l, s);
            MakeLieutenantFrom(g, member);
            if (s) RefreshRosterPage(s);
            return 1;
        }
        case kActReleaseTeamMember: {
            CGangLeader* g = PostersLieutenantGang(l, a);
            if (!g || !InTeam(l, member)) return 0;
            LeaveTeam(l, member);
            // Only a hood carries these two pointers. With them cleared and himself on m_Members
            // he counts as free and can be given to a team again.
            if (CHood* h = AsHood(member)) h->m_pTeamLeader = nullptr, h->m_pCrewLeader = nullptr;
            g->m_Members.AddUnique(member);
            RefitLieutenant(l, s);
            if (s) RefreshRosterPage(s);
            return 1;
        }
        case kActGiveHood: {
            CGangLeader* g = PostersLieutenantGang(l, a);
            if (!g || !IsFreeHood(g, member)) return 0;
            // Off the free list first, then into the team, so that he is never counted in both.
            g->m_Members.Remove(member);
            JoinTeam(l, member);
            RefitLieutenant(l, s);
            if (s) RefreshRosterPage(s), s->m_bSkillListsStale = 1;
            return 1;
        }
        case kActPromoteHood: {
            // Here ref[0] is the hood himself, so the gang comes from his boss and is checked by
            // its number against the poster's byte. IsFreeHood fails on a null gang, which is why
            // the number can be read after it.
            CGangMember* hood = AsGangMember(a.ref[0]);
            CGangLeader* g = hood ? hood->m_pBoss : nullptr;
            if (!IsFreeHood(g, hood) || g->m_GangNumber != a.gang) return 0;
            g->m_Members.Remove(hood);
            CLieutenant* made = MakeLieutenantFrom(g, hood);
            if (s) {
                // The skill person may be the hood just promoted, whose old object has been
                // replaced, so the pointer is dropped before anything is redrawn.
                s->m_pSkillPerson = nullptr;
                RefreshRosterPage(s);
                s->m_bSkillListsStale = 1;
                // Looked up only after the refresh, as the new lieutenant was in no slot before
                // it. If he has none, the selection stays as FixRosterSelection left it.
                const int slot = SlotOf(s, made);
                if (slot >= 0) s->SelectLieutenant(slot);
            }
            return 1;
        }
        case kActMoveTeamMember: {
            CLieutenant* taker = AsLieutenant(a.ref[1]);
            CGangMember* moved = AsGangMember(a.ref[2]);
            CGangLeader* g = LieutenantGang(l);
            // Both lieutenants must belong to the same gang and be two different men. A null taker
            // has no gang, so he is refused by the same comparison.
            if (!g || l == taker || LieutenantGang(taker) != g || !InTeam(l, moved)) return 0;
            LeaveTeam(l, moved);
            JoinTeam(taker, moved);
            RefitLieutenant(l, s);
            if (s) RefreshRosterPage(s);
            return 1;
        }
        case kActLieutenantWage:
        case kActMemberWage: {
            CGangMember* paid = AsGangMember(a.ref[0]);
            // Only someone who works for a gang can be paid; no team is needed, so a free hood's
            // wage passes too.
            if (!paid || !paid->m_pBoss) return 0;
            paid->SetWage(BoundedWage(a.value));
            if (s) s->RefreshRoster(), s->m_bSkillListsStale = 1;
            return 1;
        }
        default: return 0;
    }
}

// The entries -------------------------------------------------------------------------------

namespace {

// The local gang's byte goes into each record made here, and ApplyRosterAction compares it with
// the gang of the person named.
PersonActionArgs Args(CMapObject* first, CMapObject* second = nullptr, CMapObject* third = nullptr) {
    PersonActionArgs a;
    a.ref[0] = first;
    a.ref[1] = second;
    a.ref[2] = third;
    a.gang = LocalGangByte();
    return a;
}

CGangMember* Follower(CGameScreen* s, int32_t side = 1) {
    CPersonRow* f = s->SelectedFollowerRow(side);
    return f ? f->m_pPerson : nullptr;
}

void PostWithLieutenant(CGameScreen* s, int id, CMapObject* second = nullptr, bool needsSecond = false,
                        int32_t side = 1) {
    CGangster* l = s->SelectedLieutenant(side);
    // Posts nothing without a lieutenant. needsSecond also stops an order on a follower when no
    // follower is selected; sacking, killing or demoting a lieutenant needs no second person.
    if (!l || (needsSecond && !second)) return;
    s->PostPersonAction(MakePersonActionRecord(id, Args(l, second)));
}

void PostWage(CGameScreen* s, int id, CGangMember* m) {
    if (!m) return;
    PersonActionArgs a = Args(m);
    // Sent as typed; BoundedWage limits it when the record is applied.
    a.value = s->m_nEditedWage;
    s->PostPersonAction(MakePersonActionRecord(id, a));
}

}  // namespace

void CGameScreen::SackFollower() { PostWithLieutenant(this, kActSackTeamMember, Follower(this), true); }
void CGameScreen::SackLieutenant() { PostWithLieutenant(this, kActSackLieutenant); }
void CGameScreen::KillLieutenant() { PostWithLieutenant(this, kActKillLieutenant); }
void CGameScreen::KillFollower() { PostWithLieutenant(this, kActKillTeamMember, Follower(this), true); }
void CGameScreen::DemoteLieutenant(int32_t side) {
    PostWithLieutenant(this, kActDemote, nullptr, false, side);
}
void CGameScreen::PromoteFollower() { PostWithLieutenant(this, kActPromoteTeamMember, Follower(this), true); }
void CGameScreen::ReleaseFollower(int32_t side) {
    PostWithLieutenant(this, kActReleaseTeamMember, Follower(this, side), true, side);
}
void CGameScreen::AssignMember() { PostWithLieutenant(this, kActGiveHood, m_pSkillPerson, true); }

void CGameScreen::PromoteMember() {
    // The hood goes in ref[0], where kActPromoteHood reads him, because no lieutenant takes part
    // in this order.
    if (m_pSkillPerson) PostPersonAction(MakePersonActionRecord(kActPromoteHood, Args(m_pSkillPerson)));
}

void CGameScreen::MoveFollower() {
    // The selected member of one side goes to the other side's lieutenant: the first side's
    // when it has one selected, else the second side's.
    auto side = [this](int32_t slot, CGangster*& lieutenant, CGangMember*& member) {
        // Both results are cleared first, so an empty or unset slot counts as nothing selected
        // instead of keeping an older value.
        lieutenant = nullptr, member = nullptr;
        if (slot < 0 || slot >= 8) return;
        CRosterSlot& s = m_Roster[slot];
        lieutenant = s.m_pLieutenant;
        if (s.m_nSelectedFollower >= 0 && s.m_nSelectedFollower < 9) member = s.m_Followers[s.m_nSelectedFollower].m_pPerson;
    };
    CGangster *left = nullptr, *right = nullptr;
    CGangMember *leftMember = nullptr, *rightMember = nullptr;
    side(m_nLeftSlot, left, leftMember);
    side(m_nRightSlot, right, rightMember);
    if (!left || !right) return;
    // The references are giver, taker and member, as kActMoveTeamMember reads them. With members
    // selected on both sides only the left one moves, so one call never posts two orders.
    if (leftMember) PostPersonAction(MakePersonActionRecord(kActMoveTeamMember, Args(left, right, leftMember)));
    else if (rightMember) PostPersonAction(MakePersonActionRecord(kActMoveTeamMember, Args(right, left, rightMember)));
}

void CGameScreen::ApplyLieutenantWage(CGangMember* m) { PostWage(this, kActLieutenantWage, m); }
void CGameScreen::ApplyFollowerWage(CGangMember* m) { PostWage(this, kActMemberWage, m); }
void CGameScreen::ApplyMemberWage(CGangMember* m) { PostWage(this, kActMemberWage, m); }

// The roster's team names and selections ---------------------------------------------------

void CGameScreen::CommitTeamName(int32_t side) {
    // Any side other than 1 means the right slot.
    const int slot = side == 1 ? m_nLeftSlot : m_nRightSlot;
    CTextField* field = m_PersonAction.teamNameField;
    if (!field || slot < 0 || slot >= 8 || !m_Roster[slot].m_pLieutenant) return;
    // Filled with zeros, so the text ends properly even if the field writes nothing into it.
    char text[50] = {};
    field->GetText(text, sizeof text);
    if (CLieutenant* l = AsLieutenant(m_Roster[slot].m_pLieutenant)) l->SetTeamName(text);
}

void CGameScreen::HideTeamName() {
    // A reference to the screen's own pointer, so setting it to null makes ShowTeamName create a
    // new field the next time instead of using the destroyed one.
    CTextField*& field = m_PersonAction.teamNameField;
    if (field) DestroyWindowAt(FindWindowIndex(field));
    field = nullptr;
}

void CGameScreen::ShowTeamName(int32_t) {
    CGangster* l = SelectedLieutenant();
    CTextField*& field = m_PersonAction.teamNameField;
    // The field belongs to the lieutenants page.
    if (!l || m_nLeftMode != 3) return HideTeamName();
    // The field is created once and then reused; when that fails there is nothing to write the
    // name into.
    if (!field) field = CreateTextField(Layout(kLayoutLieutenantsLeft).Field("Team name"));
    if (!field) return;
    const CLieutenant* team = AsLieutenant(l);
    const char* name = team ? team->GetTeamName() : nullptr;
    field->SetText(name ? name : "No name");
}

void CGameScreen::FixRosterSelection() {
    auto filled = [this](int slot) { return slot >= 0 && slot < 8 && m_Roster[slot].m_pLieutenant; };
    // Walks down to the nearest filled slot that is not the one to avoid. With slots 0 and 1
    // filled and slot 2 to avoid, 3 becomes 1. When nothing lower fits, the result is 0, whether
    // that slot is filled or not.
    auto moveDown = [&](int32_t& slot, int32_t avoid) {
        while (slot >= 0 && (!filled(slot) || slot == avoid)) --slot;
        if (slot < 0) slot = 0;
    };
    moveDown(m_nRightSlot, m_nLeftSlot);
    // The left slot has to avoid the right one only while the right page also shows lieutenants;
    // otherwise -1 matches no slot. In the same example the left slot 2 becomes 0 when both pages
    // show them, since 1 is now taken on the right, and 1 otherwise.
    moveDown(m_nLeftSlot, m_nRightMode == 3 ? m_nRightSlot : -1);
    // Last, because the name shown belongs to the lieutenant in the slot just chosen.
    ShowTeamName(1);
}
