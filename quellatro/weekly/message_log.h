// A gang's message log: the short-lived mailbox in which the gang's people report what
// happens to them while the week runs. Twelve kinds of message in four categories of at most
// ten each; near-duplicates of three kinds are dropped. The local player's log lights its
// category buttons on the map windows, sounds and drops the game speed back to normal, and
// opens the message panel (window type 21). The week's end empties every log; only the local
// player's mutes and filters are saved (one 32-bit word).
//
// Threads: the makers, Post, RemoveMessage and GetLatestPosition run under WorldLock (the
// makers on the simulation thread). DrawButtons, the toggles and the setters run on the main
// thread without the lock; the bytes and tick counts they share are atomics.
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/list.h"
#include "foundation/map_pos.h"
#include "map/map_object.h"

class CBuffer;
class CEntity;
class CWindow;

/// One message of a log.
struct CLogMessage {
    CLogMessage() = default;
    ~CLogMessage();
    CLogMessage(const CLogMessage&) = delete;
    CLogMessage& operator=(const CLogMessage&) = delete;

    uint8_t m_Kind = 0;
    char* m_pszCategory = nullptr;  // owned: the name of the kind's category
    char* m_pszText = nullptr;      // owned: "From: ...\nLocation: ...\nMessage: ..."
    CMapPos m_Pos;
    int32_t m_nSerial = 0;
};

class CMessageLog : public CListener {
public:
    static constexpr int kCategories = 4;
    static constexpr int kKinds = 12;
    static constexpr int kMaxPerCategory = 10;
    /// Closer than this (sub-units) a repeated report of kinds 0, 2 and 7 is dropped.
    static constexpr int kDuplicateRange = 1000;
    static constexpr uint32_t kHighlightMs = 5000;
    static constexpr uint32_t kBlinkMs = 1000;
    /// Filter slots: gang codes 0..3, then police raids and FBI raids.
    enum { kFilterPolice = 4, kFilterFbi = 5, kFilters = 6 };

    CMessageLog();
    ~CMessageLog() override;
    CMessageLog(const CMessageLog&) = delete;
    CMessageLog& operator=(const CMessageLog&) = delete;

    /// The category of a kind, -1 for a kind without one.
    static int CategoryOf(int kind);
    static const char* CategoryName(int category);
    /// The palette index of a gang code's text colour.
    static uint8_t GangCodeColour(int code);
    /// The serial number the next message will take.
    static int32_t PeekSerial();

    // Makers: the reporting person is of the log's gang.
    void AddUnderAttackMessage(CEntity* person);
    void AddDeadMessage(CEntity* person);
    void AddFightMessage(CEntity* person, const CMapPos& where);
    void AddKidnappedMessage(CEntity* person);
    void AddPoliceRaidMessage(CEntity* person);
    void AddFbiRaidMessage(CEntity* person);
    void AddArrestedMessage(CEntity* person);
    void AddSightingMessage(CEntity* witness, CEntity* seen);
    void AddOrderFailedMessage(CEntity* person, int orderType);
    void AddOrderWaitingMessage(CEntity* person, int orderType);
    void AddOrderStartingMessage(CEntity* person, int orderType);
    void AddOrderCompletedMessage(CEntity* person, int orderType);

    // Filing and keeping.
    /// Takes ownership: files the message or frees it.
    void Post(CLogMessage* message);
    /// 1 to keep the message, 0 to drop it (called by Post).
    int AcceptMessage(CLogMessage* message);
    /// Empties the log for a new week; silent unless it is the city's local-player log. 0.
    int Reset();
    /// Frees every message of the category with that serial number.
    void RemoveMessage(int category, int32_t serial);
    /// 0 for an empty category, else 1 and the newest message's map point in sub-units.
    int GetLatestPosition(int category, int32_t* x, int32_t* y);

    // Panel and buttons.
    /// Opens (or reuses) the message panel and shows the category's newest message.
    void ShowPanel(int category);
    int32_t Notify(int32_t event, void* object, int32_t value) override;
    void SetLastShown(int category, int32_t serial);
    void SetPanelPosition(int32_t x, int32_t y);
    void SetCategoryEnabled(int category, int on);
    void SetButtonPressStates(const uint8_t* states);
    /// The button strip from graphics\WindowIcons.spr at (x, y), the whole screen as clip.
    void DrawButtons(int32_t x, int32_t y);
    /// The strip's pictures handed to `draw` (frame, x, y) in drawing order.
    void DrawButtonsWith(int32_t x, int32_t y, void (*draw)(void* context, int frame, int x, int y), void* context);
    /// Inverts the sound switch (and the silent flag with it); the old switch.
    int ToggleSound();

    /// The saved word of mutes and filters.
    uint32_t GetSaveWord() const;
    void SetSaveWord(uint32_t word);
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);

    CList<CLogMessage> m_Categories[kCategories];
    std::atomic<uint8_t> m_bChanged[kCategories] = {};
    std::atomic<uint8_t> m_bMuted[kCategories] = {};
    std::atomic<uint8_t> m_bSilent{0};
    uint8_t m_GangIndex = 15;
    std::atomic<uint8_t> m_Filters[kFilters] = {};
    int32_t m_nPanelIndex = -1;
    CWindow* m_pPanel = nullptr;
    /// 0 normal, 2 muted.
    std::atomic<uint8_t> m_ButtonStates[kCategories] = {};
    /// 0 sound on, 1 off.
    std::atomic<uint8_t> m_bSoundOff{0};
    /// The four category buttons and the sound button; 3 and 4 mean pressed.
    std::atomic<uint8_t> m_PressStates[5] = {};
    std::atomic<uint32_t> m_Deadlines[kCategories] = {};
    int32_t m_LastShown[kCategories] = {};
    int32_t m_nPanelX = 0, m_nPanelY = 70;

private:
    // Steps 2 to 8 of every maker once the filter has let the message through.
    void Make(int kind, CEntity* person, const CMapPos& where, const char* line);
    void MakeForOrder(int kind, CEntity* person, int orderType);
    bool Filtered(int kind, CEntity* person) const;
    void FreeAll();
};
