// Small stand-in for the message logs that the map classes post to: it keeps the posts, so
// that the tests can see them.
#pragma once

#include <cstdint>
#include <vector>

class CEntity;

/// A gang's message log (recorded posts), knowing the gang slot it belongs to.
class CMessageLog {
public:
    explicit CMessageLog(uint8_t gang = 0) : m_Gang(gang) {}
    /// Empties the log.
    void Reset() { m_Posts.clear(); }
    struct Post {
        int kind;
        const CEntity* from;
        const CEntity* about;
        int orderType = -1;
    };
    void AddSightingMessage(const CEntity* witness, const CEntity* seen) { m_Posts.push_back({7, witness, seen}); }
    void AddPoliceRaidMessage(const CEntity* witness) { m_Posts.push_back({4, witness, nullptr}); }
    void AddFbiRaidMessage(const CEntity* witness) { m_Posts.push_back({5, witness, nullptr}); }
    /// "DEAD!": a member of the gang died.
    void AddDeadMessage(const CEntity* member) { m_Posts.push_back({1, member, nullptr}); }
    /// "I've been arrested!"
    void AddArrestedMessage(const CEntity* member) { m_Posts.push_back({6, member, nullptr}); }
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
    /// 1 when this is not the local player's log (a computer gang's).
    uint8_t m_bNotLocalPlayer = 0;
    std::vector<Post> m_Posts;
    int m_ShownCategory = -1;
    int m_bSound = 1;
    uint8_t m_PressStates[5] = {};
};

