// Scripted answers of the order recipients, for the tests that need a refusal or a time no
// small world gives. The test binaries that carry this file link with --wrap for the
// lieutenant's schedule, area fit, week plan and start and for the lawyer's cost check; each
// call goes to the real routine unless a test has put an answer in its place.
#pragma once

#include <cstdint>
#include <functional>

class COrder;
class CGangMember;
class CLieutenant;

struct ScriptedAnswers {
    /// CLieutenant::ScheduleOrders: the time used, or a refusal code.
    std::function<int32_t(CLieutenant*)> scheduleOrders;
    /// CLieutenant::FitOrderArea.
    std::function<int32_t(CLieutenant*, COrder&)> fitOrderArea;
    /// CLieutenant::PlanTeam: 0 when no week plan results.
    std::function<int(CLieutenant*)> planTeam;
    /// CLieutenant::StartTeam.
    std::function<void(CLieutenant*, int32_t*)> startTeam;
    /// CheckLawyerOrders.
    std::function<int32_t(CGangMember*)> checkLawyerOrders;
};

/// The answers in place; emptied after every test.
ScriptedAnswers& Scripted();
/// Back to the real routines.
void ClearScripted();
