// Stand-ins for the saved games' side of the save, load and options page, until the save
// slot panel comes: the least the page needs (a chosen slot, the deferred steps begun), each
// call recorded on the screen.
#include <string>

#include "screens/game_screen.h"

namespace {

void Record(CGameScreen* s, const std::string& name) { s->m_ActionCalls.push_back({name}); }

}  // namespace

int32_t CGameScreen::SlotHoldsGame(int32_t slot) { return !SlotName(slot).empty(); }
std::string CGameScreen::SlotName(int32_t slot) {
    return slot >= 0 && slot < 12 ? m_asSlotNames[slot] : std::string();
}
void CGameScreen::ChooseLoadSlot(int32_t slot) { m_nChosenSlot = slot + 1; }
void CGameScreen::ChooseSaveSlot(int32_t slot) { m_nChosenSlot = slot + 1; }
void CGameScreen::LoadChosenGame() { Record(this, "LoadChosenGame " + std::to_string(m_nChosenSlot)); }
void CGameScreen::SaveChosenGame() { Record(this, "SaveChosenGame " + std::to_string(m_nChosenSlot)); }
void CGameScreen::RegenerateCity() { Record(this, "RegenerateCity"); }
void CGameScreen::BuildNewCity() { Record(this, "BuildNewCity"); }
void CGameScreen::ResetSaveLoadPanels() {
    m_SaveSlots.m_abPanels[0] = m_SaveSlots.m_abPanels[1] = m_SaveSlots.m_abPanels[2] = 0;
    m_bOptionsPanelOpen = 0;
}
void CGameScreen::ShowVolumeSliders() { Record(this, "ShowVolumeSliders"); }
void CGameScreen::ShowMusicOptions() { Record(this, "ShowMusicOptions"); }
void CGameScreen::ApplyMusicOptions() { Record(this, "ApplyMusicOptions " + std::to_string(m_nMusicTrack)); }
void CGameScreen::ApplyVolumeSliders() {}
void CGameScreen::FillObjectivesBox() { Record(this, "FillObjectivesBox"); }
void CGameScreen::StartSaving() {
    Record(this, "StartSaving " + std::to_string(m_nChosenSlot));
    m_nOptionsState = 5;
}
void CGameScreen::ConfirmLoadOrSave() {
    if (m_nOptionsState == 1) m_nOptionsState = 2;
    else StartSaving();
}
void CGameScreen::CloseSaveLoadQuestion() { Record(this, "CloseSaveLoadQuestion"); }
void CGameScreen::CloseSaveNameField() {}
