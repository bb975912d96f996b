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
    };
    void AddSightingMessage(const CEntity* witness, const CEntity* seen) { m_Posts.push_back({7, witness, seen}); }
    void AddPoliceRaidMessage(const CEntity* witness) { m_Posts.push_back({4, witness, nullptr}); }
    void AddFbiRaidMessage(const CEntity* witness) { m_Posts.push_back({5, witness, nullptr}); }
    /// "DEAD!": a member of the gang died.
    void AddDeadMessage(const CEntity* member) { m_Posts.push_back({1, member, nullptr}); }
    uint8_t m_Gang = 0;
    std::vector<Post> m_Posts;
};

