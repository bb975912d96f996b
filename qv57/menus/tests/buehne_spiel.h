// A new one-manager game on the turn screen's headless stage: the default installation's
// pictures and files copied into the game's folder, the screen and the kit loaded.
#pragma once

#include <filesystem>
#include <memory>

#include "menus_fixture.h"
#include "zug_buehne.h"

namespace zugtest {

class StageGameTest : public menustest::GameTest {
protected:
    static const Installation& installation() {
        static const Installation made;
        return made;
    }
    void SetUp() override {
        // Written before the game's own session opens: the writers open one of their own.
        ASSERT_TRUE(installation().ok);
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        newGame(5);
    }
    void TearDown() override {
        m_stage.reset();
        GameTest::TearDown();
    }
    /// Copies the installation in and opens the stage.
    void stage() {
        std::filesystem::copy(installation().dir, m_root,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        m_stage = std::make_unique<Stage>();
        ASSERT_TRUE(m_stage->ok());
    }
    std::unique_ptr<Stage> m_stage;
};

}  // namespace zugtest
