#include "frontend/game_setup.h"

#include <cstdlib>

void GameSetup::FreeTexts() {
    std::free(m_pFileName);
    std::free(m_pDescription);
    m_pFileName = nullptr;
    m_pDescription = nullptr;
}
