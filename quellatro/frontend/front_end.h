// The front end's menu pages between the introduction and a game. This is the small version
// the application runs until the full menu pages exist: one page on the 640 x 480 screen,
// drawn with the game's own picture and fonts (the choices on a plain panel), that starts a new game ("New game": N, Enter
// or a click) or quits ("Quit": Q, Escape or a click). A test can queue the set-ups it returns.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/game_setup.h"
#include "host/geometry.h"

namespace host {
class Window;
}

class CText;

class CFrontEnd {
public:
    explicit CFrontEnd(void* instance);
    ~CFrontEnd();
    CFrontEnd(const CFrontEnd&) = delete;
    CFrontEnd& operator=(const CFrontEnd&) = delete;

    /// Makes this front end the current one; the main window becomes the controls' parent.
    void MakeCurrent(host::Window* mainWindow);
    /// Builds the first page: 0 or 4 the main menu, 1 scenarios, 2 and 3 the hall of fame,
    /// 6 tutorials (this version has one page for all of them).
    void Enter(host::Window* mainWindow, int entry);
    /// One idle step: copies the game set-up into out and returns its kind (0 while choosing).
    int32_t Idle(GameSetup& out);
    /// Fades out and releases the front end's surface before it is destroyed.
    void Leave();

    /// A control's command: its id (low word), window and notification code (high word).
    intptr_t OnCommand(int controlId, host::Window* control, int notification);
    /// The last command that arrived (this page has no controls of its own to act on it).
    struct Command {
        int controlId = 0;
        host::Window* control = nullptr;
        int notification = 0;
    };
    Command LastCommand() const { return m_LastCommand; }
    intptr_t OnScroll(int request, int16_t thumb, host::Window* scrollBar);
    intptr_t OnCtlColorEdit(uintptr_t deviceContext, host::Window* control);
    intptr_t OnCtlColorListBox(uintptr_t deviceContext, host::Window* control);
    intptr_t OnCtlColorStatic(uintptr_t deviceContext, host::Window* control);
    intptr_t OnCtlColorScrollBar(uintptr_t deviceContext, host::Window* control);
    intptr_t DrawButton(uintptr_t wParam, intptr_t lParam);
    /// Before every paint while the window is shown: surfaces, sound, music after a task switch.
    void RestoreSurfaces();
    void Paint(const host::Rect& rect);
    void OnMinimise();

    /// The page's two choices on the screen (for clicks).
    host::Rect NewGameRect() const { return m_NewGame; }
    host::Rect QuitRect() const { return m_Quit; }
    /// The plain panel the two choices stand on.
    host::Rect PanelRect() const { return m_Panel; }
    int Entry() const { return m_Entry; }
    int PagesDrawn() const { return m_PagesDrawn; }

private:
    void DrawPage();
    int32_t Choose(int32_t kind, GameSetup& out);

    host::Window* m_pMainWindow = nullptr;
    Command m_LastCommand;
    std::unique_ptr<CText> m_pFont;
    int m_Entry = 0;
    int m_PagesDrawn = 0;
    bool m_RestorePending = false;
    host::Rect m_NewGame;
    host::Rect m_Quit;
    host::Rect m_Panel;
};

extern CFrontEnd* g_pFrontEnd;
/// The hall-of-fame slot (0..10) the local player's leader last got, or -1.
extern int32_t HallOfFameHighlight;

/// Queues a set-up for the next front end's idle steps to return, one per step, before the
/// player's own choice (its kind must be 1 to 6; its heap texts are copied).
void PresetFrontEndChoice(const GameSetup& setup);
/// Forgets the queued set-ups.
void ClearFrontEndChoices();
