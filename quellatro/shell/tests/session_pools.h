// The pools of one game for tests that take pooled records (tile effects, draw records, shot
// impacts) outside a started game: the heads are registered as the session start registers
// them, and the end frees every block and empties the heads as the end of a game does. Keep it
// the fixture's first member, so that it goes after everything that still holds records.
#pragma once

#include "foundation/pools.h"
#include "shell/session.h"

struct SessionPools {
    SessionPools() {
        PoolFreeAll();
        PreparePools();
    }
    ~SessionPools() { PoolFreeAll(); }
    SessionPools(const SessionPools&) = delete;
    SessionPools& operator=(const SessionPools&) = delete;
};
