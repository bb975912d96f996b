// The vehicle script file: the generated set loads whole, a short file keeps what it holds,
// and a failed load leaves no count behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "city/city.h"
#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/vehicle_script.h"
#include "foundation/buffer.h"
#include "host/files.h"
#include "movement/vehicle_script.h"

namespace fs = std::filesystem;
namespace dq = datakit::quellatro;

namespace {

// Each test gets its own temporary install folder. The install folder is a setting shared by the
// whole process, so the previous value is kept here and put back after the test.
class VehicleScriptTest : public ::testing::Test {
protected:
    fs::path m_Dir;
    std::string m_Previous;

    // The random suffix keeps test runs going on at the same time out of each other's folder. The
    // old install folder must be read before it is replaced.
    void SetUp() override {
        m_Dir = fs::temp_directory_path() / ("qmove_script_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_Dir);
        m_Previous = host::installDir();
        host::setInstallDir(m_Dir.string());
    }
    // The setting is put back before the folder goes, so it does not name a deleted folder.
    void TearDown() override {
        host::setInstallDir(m_Previous);
        fs::remove_all(m_Dir);
    }
    void Write(const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Dir, "graphics\\VehicleScript.vs"), bytes));
    }
};

TEST_F(VehicleScriptTest, TheGeneratedScriptLoadsEveryManoeuvreStepAndOp) {
    const dq::VehicleScriptData data = dq::defaultVehicleScript();
    // The script goes through a real file, so writer and loader are checked against each other.
    ASSERT_TRUE(dq::writeVehicleScript(m_Dir, data));
    city c;
    ASSERT_EQ(c.LoadVehicleScript(), 1);
    ASSERT_NE(c.m_pVehicleScript, nullptr);
    const CVehicleScript& s = *c.m_pVehicleScript;
    // Indices 0 to 11 need a count of at least 12.
    ASSERT_GE(s.m_Count, 12) << "the driving code uses manoeuvres up to 11";
    ASSERT_EQ(s.m_Count, data.manoeuvres.size());
    for (size_t m = 0; m < data.manoeuvres.size(); ++m) {
        const CScriptManoeuvre* got = s.Get(int(m));
        ASSERT_NE(got, nullptr);
        ASSERT_EQ(got->m_StepCount, data.manoeuvres[m].steps.size());
        for (size_t i = 0; i < got->m_Steps.size(); ++i) {
            const CScriptStep& step = got->m_Steps[i];
            const dq::ScriptStepData& want = data.manoeuvres[m].steps[i];
            EXPECT_EQ(step.m_HeadingChange, want.headingChange);
            EXPECT_EQ(step.m_Length, want.length);
            // This must stop the test on a mismatch, as the loop below indexes both lists by the
            // same k.
            ASSERT_EQ(step.m_OpCount, want.ops.size());
            for (size_t k = 0; k < want.ops.size(); ++k) {
                EXPECT_EQ(step.m_Ops[k].m_Op, want.ops[k].op);
                // The loaded argument is an unsigned byte, so it is cast back to signed: 0xFF
                // compares as -1.
                EXPECT_EQ(int8_t(step.m_Ops[k].m_Arg), want.ops[k].arg);
                EXPECT_EQ(step.m_Ops[k].m_Trigger, want.ops[k].trigger);
            }
        }
    }
    // The turns are quarter turns of a sixteen-heading vehicle.
    int right = 0;
    // The sum counts, not the split over steps: a full circle is 16 headings, so a quarter turn is
    // 4.
    for (const CScriptStep& step : s.Get(MANOEUVRE_RIGHT_TURN)->m_Steps) right += step.m_HeadingChange;
    EXPECT_EQ(right, 4);
    // The count itself is the first index past the end.
    EXPECT_EQ(s.Get(s.m_Count), nullptr);
    EXPECT_EQ(s.Get(-1), nullptr);

    // Loading again replaces the manoeuvres rather than adding to them.
    ASSERT_EQ(c.LoadVehicleScript(), 1);
    EXPECT_EQ(c.m_pVehicleScript->m_Count, data.manoeuvres.size());
}

TEST_F(VehicleScriptTest, AShortFileBuildsWhatItHoldsAndGivesZero) {
    dq::VehicleScriptData data;
    dq::ScriptManoeuvreData two;
    // A step is its heading change, its length, then its operations as code, argument and trigger.
    two.steps.push_back({1, 30, {{0, 3, 30}, {1, -1, 0}}});
    two.steps.push_back({-1, 10, {}});
    data.manoeuvres = {two, two};
    const std::vector<uint8_t> whole = dq::vehicleScriptBytes(data);

    struct Case {
        const char* what;
        size_t cut;  // bytes dropped from the end
        int steps0, ops0, steps1;
    };
    // The second manoeuvre: 111 header bytes, then its steps (5 + 2 x 4) and (5).
    const Case cases[] = {{"whole", 0, 2, 2, 2},
                          {"last step cut (kept without ops)", 3, 2, 2, 2},
                          {"second manoeuvre's steps gone", 18, 2, 2, 0},
                          {"second manoeuvre's header cut", 18 + 60, 2, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(std::vector<uint8_t>(whole.begin(), whole.end() - long(c.cut)));
        CVehicleScript s;
        // Any cut makes the load report 0, yet what was read before the cut must stay usable.
        EXPECT_EQ(s.Load("graphics\\VehicleScript.vs"), c.cut == 0 ? 1 : 0);
        ASSERT_GE(s.m_Count, 1);
        EXPECT_EQ(s.Get(0)->m_StepCount, c.steps0);
        EXPECT_EQ(s.Get(0)->m_Steps[0].m_OpCount, c.ops0);
        EXPECT_EQ(s.Get(0)->m_Steps[0].m_Ops[1].m_Arg, 0xFF);
        // A manoeuvre that is absent and one that is present without steps both count as 0 here.
        const int second = s.Get(1) ? int(s.Get(1)->m_Steps.size()) : 0;
        EXPECT_EQ(second, c.steps1);
    }

    // A count far beyond the file is held to what the bytes can carry.
    std::vector<uint8_t> inflated = whole;
    // The count is at the start of the file, so these two bytes raise it without adding any data.
    inflated[0] = 0xFF;
    inflated[1] = 0xFF;
    Write(inflated);
    CVehicleScript s;
    EXPECT_EQ(s.Load("graphics\\VehicleScript.vs"), 0);
    // A manoeuvre takes at least its 111 header bytes, which bounds how many the file can hold.
    EXPECT_LE(s.m_Count, whole.size() / 111);
}

TEST_F(VehicleScriptTest, AMissingFileLeavesAnEmptyScript) {
    ASSERT_TRUE(dq::writeVehicleScript(m_Dir, dq::defaultVehicleScript()));
    city c;
    // This load has to succeed first; otherwise a count of 0 after the failed one would prove
    // nothing.
    ASSERT_EQ(c.LoadVehicleScript(), 1);
    fs::remove(datakit::installPath(m_Dir, "graphics\\VehicleScript.vs"));
    EXPECT_EQ(c.LoadVehicleScript(), 0);
    EXPECT_EQ(c.m_pVehicleScript->m_Count, 0) << "the count goes with the manoeuvres";
    EXPECT_EQ(c.m_pVehicleScript->Get(0), nullptr);
}

}  // namespace
