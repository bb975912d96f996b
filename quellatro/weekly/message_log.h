// A gang's message log, as far as the people post to it and the week's end empties it: the
// posts with their kind and the text of the kind's message line. Categories, the panel, the
// blinking buttons and the saved filters come with the log's own panel.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/map_pos.h"

class CEntity;

/// A gang's message log (recorded posts), knowing the gang slot it belongs to.
class CMessageLog {
public:
    explicit CMessageLog(uint8_t gang = 0) : m_Gang(gang) {}
    /// Empties the log; `current` marks it as the local player's log.
    void Reset(int current = 0) {
        m_Posts.clear();
        m_bCurrent = static_cast<uint8_t>(current != 0);
    }
    struct Post {
        int kind;
        const CEntity* from;
        const CEntity* about;
        int orderType = -1;
        /// Where it happens, for a message that names a place.
        CMapPos at = CMapPos();
        /// The message line of the kind ("%s" stands for the order's or the person's name).
        const char* Text() const { return MessageText(kind); }
    };
    /// The message line of a kind 0..11; null for any other kind.
    static const char* MessageText(int kind) {
        static const char* const kTexts[12] = {"I'm under attack!",
                                               "DEAD!",
                                               "There's a fight going on!",
                                               "I've been kidnapped!",
                                               "The police are raiding my site!",
                                               "The F.B.I. are raiding my site!",
                                               "I've been arrested!",
                                               "I've just seen %s moving round here!",
                                               "%s order failed.",
                                               "I'm waiting to do the %s order.",
                                               "I'm about to start the %s order.",
                                               "I've completed the %s order."};
        return kind >= 0 && kind < 12 ? kTexts[kind] : nullptr;
    }
    /// "I'm under attack!"
    void AddUnderAttackMessage(const CEntity* member) { m_Posts.push_back({0, member, nullptr}); }
    /// "There's a fight going on!" at the fighter's position.
    void AddFightMessage(const CEntity* fighter, const CMapPos& at) { m_Posts.push_back({2, fighter, nullptr, -1, at}); }
    void AddSightingMessage(const CEntity* witness, const CEntity* seen) { m_Posts.push_back({7, witness, seen}); }
    void AddPoliceRaidMessage(const CEntity* witness) { m_Posts.push_back({4, witness, nullptr}); }
    void AddFbiRaidMessage(const CEntity* witness) { m_Posts.push_back({5, witness, nullptr}); }
    /// "DEAD!": a member of the gang died.
    void AddDeadMessage(const CEntity* member) { m_Posts.push_back({1, member, nullptr}); }
    /// "I've been arrested!"
    void AddArrestedMessage(const CEntity* member) { m_Posts.push_back({6, member, nullptr}); }
    /// "I've been kidnapped!"
    void AddKidnappedMessage(const CEntity* member) { m_Posts.push_back({3, member, nullptr}); }
    /// "%s order failed."
    void AddOrderFailedMessage(const CEntity* member, int type) { m_Posts.push_back({8, member, nullptr, type}); }
    /// "I'm waiting to do the %s order."
    void AddOrderWaitingMessage(const CEntity* member, int type) { m_Posts.push_back({9, member, nullptr, type}); }
    /// "I'm about to start the %s order." with the order type's name.
    void AddOrderStartingMessage(const CEntity* member, int type) { m_Posts.push_back({10, member, nullptr, type}); }
    /// "I've completed the %s order."
    void AddOrderCompletedMessage(const CEntity* member, int type) { m_Posts.push_back({11, member, nullptr, type}); }
    /// The five message buttons above the main map's client area (drawn by the log's panel).
    void DrawButtons(int32_t x, int32_t y) { (void)x, (void)y; }
    void ShowPanel(int category) { m_ShownCategory = category; }
    void ToggleSound() { m_bSound ^= 1; }
    /// The map point of the newest message of a category; 0 when it has none.
    int GetLatestPosition(int category, int32_t* x, int32_t* y) const {
        (void)category, (void)x, (void)y;
        return 0;
    }
    void SetButtonPressStates(const uint8_t* states) {
        for (int i = 0; i < 5; ++i) m_PressStates[i] = states[i];
    }
    uint8_t m_Gang = 0;
    uint8_t m_bCurrent = 0;
    /// 1 when this is not the local player's log (a computer gang's).
    uint8_t m_bNotLocalPlayer = 0;
    std::vector<Post> m_Posts;
    int m_ShownCategory = -1;
    int m_bSound = 1;
    uint8_t m_PressStates[5] = {};
    /// The mutes and filters in their saved 32-bit form.
    uint32_t m_FilterWord = 0;
};

