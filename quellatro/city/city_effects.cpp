// The city's lists of effects and ambient objects: creating them, stepping them each tick in
// the tick's order, and deleting them.
#include "city/city.h"

#include "map/ambient_object.h"
#include "map/map_tile.h"
#include "map/shot_impact.h"
#include "map/spreading_effect.h"
#include "map/tile_effect.h"

namespace {

constexpr int kAmbientMoverCount = 50;

}  // namespace

// Each call adds fifty more without clearing the list, so a second call would leave a hundred.
// Placing them is a separate step.
void city::CreateAmbientMovers() {
    for (int i = 0; i < kAmbientMoverCount; ++i) {
        CAmbientMover* m = new CAmbientMover;
        m->Initialise();
        m_AmbientMovers.AddUnique(m);
    }
}

void city::PlaceAmbientMoversAtRandom() {
    for (CAmbientMover* m : m_AmbientMovers) m->PlaceAtRandom();
}

void city::AnimateAmbientMovers() {
    for (CAmbientMover* m : m_AmbientMovers) m->Animate();
}

// The lists below are walked with their cursor, which steps back over a removal.

void city::AnimateShotImpacts() {
    // The cursor lives in the list itself, so nothing called from this loop may start another walk
    // of the same list.
    for (int more = m_ShotImpacts.First(); more; more = m_ShotImpacts.Next()) {
        CShotImpact* s = m_ShotImpacts.GetCurrent();
        if (!s) continue;
        // Tested before the step, so an impact that finishes during its own Animate stays listed
        // until the next call.
        if (s->m_Finished) {
            m_ShotImpacts.Remove(s);
            // Needs the live object, so it comes before the delete.
            s->RemoveFromTile();
            delete s;
        } else {
            s->Animate();
        }
    }
}

void city::AnimateTileEffects() {
    for (int more = m_TileEffects.First(); more; more = m_TileEffects.Next()) {
        CTileEffect* e = m_TileEffects.GetCurrent();
        // A zero result ends the effect, which is unlisted and deleted in the same pass.
        if (e && !e->Animate()) {
            m_TileEffects.Remove(e);
            delete e;
        }
    }
}

void city::UpdateTileEffectSources() {
    for (int more = m_TileEffectSources.First(); more; more = m_TileEffectSources.Next()) {
        CTileEffectSource* src = m_TileEffectSources.GetCurrent();
        if (src && !src->Update()) {
            m_TileEffectSources.Remove(src);
            // Runs after the source has left the list but while it still exists.
            src->Detach();
            delete src;
        }
    }
}

void city::UpdateSpreadingEffects() {
    for (int more = m_SpreadingEffects.First(); more; more = m_SpreadingEffects.Next()) {
        CSpreadingEffect* e = m_SpreadingEffects.GetCurrent();
        // Update runs once per entry; AddSpreadingEffect adds to this same list.
        if (e && !e->Update()) {
            m_SpreadingEffects.Remove(e);
            delete e;
        }
    }
}

