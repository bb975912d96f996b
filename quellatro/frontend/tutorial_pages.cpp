// The tutorial page (11), which lists the tutorials and starts one, and the overview (page 18):
// full-screen slides with a spoken narration each, stepped through once each narration ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/buffer.h"
#include "frontend/front_end.h"
#include "host/controls.h"
#include "shell/direct_sound.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

namespace {

// Loaded with last argument 1 after the overview and 0 otherwise, see ShowTutorials.
constexpr const char* kTutorialBackground = "Graphics\\Menu\\Tutorial.bmp";
// An overview's picture and narration names are read into 260-byte buffers.
constexpr size_t kOverviewNameSize = 260;

}  // namespace

void CFrontEnd::ShowTutorials(int32_t reload) {
    ClearElements();
    // The label pointer is dropped together with the elements, so that nothing follows it once its
    // control is gone.
    m_SummaryLabel = nullptr;
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
    if (reload) {
        // Back from the overview, whose slides changed the palette.
        if (g_pDisplayDevice) g_pDisplayDevice->ClearScreen();
        SetBackground(m_pMainWindow, kTutorialBackground, 1);
        // A fresh set is loaded first, so that RemapAll starts from the sprites of the file and
        // not from ones already remapped.
        m_pMenuButtons = std::make_unique<CSpriteSet>("Graphics\\Menu\\Menu Buttons.spr");
        m_pMenuButtons->RemapAll(m_RemapTable.data());
    } else {
        SetBackground(m_pMainWindow, kTutorialBackground, 0);
    }
    if (m_pMainWindow) host::invalidateRect(*m_pMainWindow, nullptr, true);
    m_TutorialPage.fill(nullptr);
    m_TutorialDescriptionLabel = nullptr;
    host::Font* font = m_pLargeFont.get();
    CreateCentredLabel("Tutorials", 124, 20, 392, 16, kMenuWhite, kNoColour, font);
    m_TutorialPage[kLoadTutorial] = CreateButton("Load Tutorial", 64, 440, 128, 24, kMenuButtonText,
                                                 kMenuButtonHighlight, kMenuButtonShadow, kMenuButtonFrame, font, 9, 12);
    // Nothing is selected yet, so Load starts disabled; OnTutorialCommand hands this button to
    // ShowDescription when a row is picked.
    if (m_TutorialPage[kLoadTutorial]) host::enableWindow(*m_TutorialPage[kLoadTutorial], false);
    m_TutorialPage[kTutorialCancel] = CreateButton("Cancel", 448, 440, 128, 24, kMenuButtonText, kMenuButtonHighlight,
                                                   kMenuButtonShadow, kMenuButtonFrame, font, 9, 12);
    m_TutorialPage[kTutorialList] = CreateListBox(64, 38, 512, 180, kMenuWhite, kMenuBlack, font);
    // The rows must stand in the order of m_Tutorials, because OnTutorialCommand uses the selected
    // row directly as an index into it.
    FillTutorialList(m_TutorialPage[kTutorialList]);
    m_TutorialPage[kTutorialOverview] = CreateButton("Overview", 256, 440, 128, 24, kMenuButtonText,
                                                     kMenuButtonHighlight, kMenuButtonShadow, kMenuButtonFrame, font, 9,
                                                     12);
    EndPage(11);
}

host::Window* CFrontEnd::TutorialControlWindow(int index) const {
    // On another page the stored pointers do not count, so the answer is null there as well as for
    // an index out of range.
    if (m_Page != 11 || index < 0 || index >= kTutorialControlCount) return nullptr;
    return m_TutorialPage[static_cast<size_t>(index)];
}

host::Window* CFrontEnd::OverviewControlWindow(int index) const {
    // A valid index can still give null: the buttons do not exist while a narration plays, and the
    // first slide has no Previous.
    if (m_Page != 18 || index < 0 || index >= kOverviewControlCount) return nullptr;
    return m_OverviewButtons[static_cast<size_t>(index)];
}

void CFrontEnd::OnTutorialCommand(host::Window* control, int notification) {
    host::Window* listBox = m_TutorialPage[kTutorialList];
    const int32_t selection = ListSelection(listBox);
    // Covers both no selection (negative) and a row beyond the table, so the code below may index
    // m_Tutorials whenever this is true.
    const bool chosen = selection >= 0 && static_cast<size_t>(selection) < m_Tutorials.size();
    // Fills m_GameSetup for a tutorial game. The kind is set last, once the file, description and
    // player are in place; without a chosen row the set-up stays as it was.
    auto load = [&] {
        if (!chosen) return;
        const ScenarioEntry& e = m_Tutorials[static_cast<size_t>(selection)];
        // The old texts are released before the two pointers are overwritten, or they would leak.
        m_GameSetup.FreeTexts();
        m_GameSetup.m_pFileName = GameSetup::HeapText("Tutorials\\" + e.m_FileName);
        m_GameSetup.m_pDescription = GameSetup::HeapText(e.m_Description);
        LoadLeaderNames();
        LoadLeaderLooks();
        // The copy comes after both loads, so that whatever they put into m_Leader reaches player
        // 0.
        m_GameSetup.m_Players[0] = m_Leader;
        m_GameSetup.m_Kind = kGameTutorial;
    };
    if (control == listBox) {
        if (notification == 1) {
            if (!chosen) return;
            ShowDescription(m_TutorialDescriptionLabel, m_Tutorials[static_cast<size_t>(selection)].m_Description.c_str(),
                            m_TutorialPage[kLoadTutorial]);
        } else if (notification == 2) {
            DropLabel(m_TutorialDescriptionLabel);
            load();
        }
        return;
    }
    // The buttons answer to notification 0 alone; 1 and 2 have a meaning for the list box only.
    if (notification != 0) return;
    if (control == m_TutorialPage[kLoadTutorial]) {
        load();
    } else if (control == m_TutorialPage[kTutorialCancel]) {
        // The page is emptied and its pointers forgotten before the main menu builds its own
        // controls.
        ClearElements();
        m_TutorialPage.fill(nullptr);
        m_TutorialDescriptionLabel = nullptr;
        ShowMainMenu();
    } else if (control == m_TutorialPage[kTutorialOverview]) {
        // The table is read before the page goes, so that without one the page stays usable.
        if (!LoadOverview(0)) return;
        ClearElements();
        m_TutorialPage.fill(nullptr);
        if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
        m_TutorialDescriptionLabel = nullptr;
        ShowFirstSlide();
    }
}

// ---- the overview ----

void CFrontEnd::StartOverview(int32_t tutorial) {
    // The number counts from zero. Without a usable table nothing on the screen changes.
    if (LoadOverview(tutorial)) ShowFirstSlide();
}

// Reads the slide table into two parallel lists and returns 1 if at least one slide was read. The
// old lists go first, so a failed load leaves them empty. Tutorial 0 reads Tutorial1.txt.
int32_t CFrontEnd::LoadOverview(int32_t tutorial) {
    m_OverviewPictures.clear();
    m_OverviewNarrations.clear();
    char name[64];
    std::snprintf(name, sizeof name, "Tutorials\\Tutorial%i.txt", tutorial + 1);
    CBuffer table;
    if (!LoadFileNamed(table, name)) return 0;
    int32_t count = 0;
    // An unreadable or negative count becomes 0, which makes the load fail below.
    if (!table.ReadInt(&count) || count < 0) count = 0;
    for (int32_t i = 0; i < count; ++i) {
        char picture[kOverviewNameSize];
        char narration[kOverviewNameSize];
        // A short table gives the slides it holds whole.
        if (!table.ReadField(picture) || !table.ReadField(narration)) break;
        // Both names are stored only after both were read, so one slide number indexes either
        // list. A count of 5 over data for 3 slides gives 3 slides.
        m_OverviewPictures.emplace_back(picture);
        m_OverviewNarrations.emplace_back(narration);
    }
    m_OverviewSlide = 0;
    return m_OverviewPictures.empty() ? 0 : 1;
}

// Needs a successful LoadOverview before it: picture 0 is taken without a check, and
// m_OverviewSlide must already be 0 for StartNarration.
void CFrontEnd::ShowFirstSlide() {
    if (g_pDisplayDevice) g_pDisplayDevice->ClearScreen();
    SetBackground(m_pMainWindow, m_OverviewPictures[0].c_str(), 1);
    m_pMenuButtons = std::make_unique<CSpriteSet>("Graphics\\Menu\\Menu Buttons.spr");
    m_pMenuButtons->RemapAll(m_RemapTable.data());
    if (m_pMainWindow) host::invalidateRect(*m_pMainWindow, nullptr, true);
    StartNarration();
    m_OverviewButtons.fill(nullptr);
    m_FadeInPending = true;
    m_Page = 18;
}

// The slide must lie in the table, since neither index is checked. Previous exists only past slide
// 0, and Next compares with the count first.
void CFrontEnd::ShowOverviewSlide(int32_t slide) {
    // Set before StartNarration, which picks the narration by this number.
    m_OverviewSlide = slide;
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
    ClearElements();
    m_OverviewButtons.fill(nullptr);
    SetBackground(m_pMainWindow, m_OverviewPictures[static_cast<size_t>(slide)].c_str(), 0);
    if (m_pMainWindow) host::invalidateRect(*m_pMainWindow, nullptr, true);
    m_FadeInPending = true;
    StartNarration();
}

void CFrontEnd::StartNarration() {
    // The previous stream is stopped first, because its key is about to be replaced.
    StopNarration();
    // Set before the test for sound, so that IdleOverview brings the buttons on a machine without
    // sound too.
    m_OverviewButtonsDue = true;
    if (!g_pDirectSound) return;
    SoundParams params;
    params.frequency = 22050;
    params.pan = 0;
    params.volume = 0;
    // A key of -1 stands for no narration; m_NarrationKey takes the new key only if the stream
    // started.
    int32_t key = -1;
    if (g_pDirectSound->PlayStream(m_OverviewNarrations[static_cast<size_t>(m_OverviewSlide)].c_str(), &key,
                                   kSoundFlagFrequency | kSoundFlagPan | kSoundFlagVolume, &params, nullptr))
        m_NarrationKey = key;
}

void CFrontEnd::StopNarration() {
    if (m_NarrationKey != -1 && g_pDirectSound) g_pDirectSound->StopStream(m_NarrationKey);
    // With the key back at -1 a second call stops nothing.
    m_NarrationKey = -1;
}

// Meant to be called repeatedly: it waits while the stream plays, creates the buttons once, and
// then does nothing until StartNarration sets the flag again.
void CFrontEnd::IdleOverview() {
    if (!m_OverviewButtonsDue) return;
    // A narration that could not start brings the buttons at once.
    if (m_NarrationKey != -1 && g_pDirectSound && g_pDirectSound->IsStreamPlaying(m_NarrationKey)) return;
    StopNarration();
    m_OverviewButtonsDue = false;
    host::Font* font = m_pLargeFont.get();
    auto button = [&](const char* text, int32_t x) {
        return CreateButton(text, x, 440, 130, 24, kMenuButtonText, kMenuButtonHighlight, kMenuButtonShadow,
                            kMenuButtonFrame, font, 9, 12);
    };
    // The first slide has nothing before it, so its Previous entry stays null.
    if (m_OverviewSlide != 0) m_OverviewButtons[kOverviewPrevious] = button("Previous", 64);
    m_OverviewButtons[kOverviewCancel] = button("Cancel", 256);
    m_OverviewButtons[kOverviewNext] = button("Next", 448);
}

// Reached from a button, this has no narration to stop: IdleOverview stopped it before creating
// the buttons.
void CFrontEnd::EndOverview() {
    ClearElements();
    m_OverviewButtons.fill(nullptr);
    ShowTutorials(1);
}

void CFrontEnd::OnOverviewCommand(host::Window* control) {
    // Missing buttons are null in the array, so a null control would match Previous and ask for
    // the slide before the current one.
    if (!control) return;
    if (control == m_OverviewButtons[kOverviewPrevious]) {
        ShowOverviewSlide(m_OverviewSlide - 1);
    } else if (control == m_OverviewButtons[kOverviewNext]) {
        // With three slides, Next on slide 1 shows slide 2, and on slide 2 the test 3 < 3 fails
        // and the overview ends.
        if (m_OverviewSlide + 1 < OverviewSlideCount())
            ShowOverviewSlide(m_OverviewSlide + 1);
        else
            EndOverview();
    } else if (control == m_OverviewButtons[kOverviewCancel]) {
        EndOverview();
    }
}
