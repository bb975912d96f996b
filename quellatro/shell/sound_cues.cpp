// The positional sound around the main map view: candidates scanned from the tiles and map
// objects near the view centre, evaluated into a sample, loudness and priority, ordered, and
// the most important ones given voices of the sample cache.
#include <cmath>
#include <vector>

#include "city/city.h"
#include "foundation/random.h"
#include "host/clock.h"
#include "map/map_tile.h"
#include "shell/cue_sources.h"
#include "shell/direct_sound.h"
#include "shell/shell_globals.h"
#include "shell/sound_events.h"
#include "shell/sound_manager.h"

namespace {

// Whole-number square root, rounded down: 99 gives 9 and 100 gives 10. The two loops correct a
// double result that rounding has left too high or too low.
int32_t ISqrt(int64_t v) {
    if (v <= 0) return 0;
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return static_cast<int32_t>(r);
}

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// A cue is linked into a list through its own prev and next, so it can sit in one list at a time.
// The copy starts unlinked and can be appended to another.
SoundCue* Copy(const SoundCue& c) {
    auto* n = new SoundCue(c);
    n->prev = n->next = nullptr;
    return n;
}

// Copies everything from the priority to the pan source.
void CopyState(SoundCue& to, const SoundCue& from) {
    // The links are saved and put back around the assignment; otherwise the target would lose its
    // place in its own list and point into the other one.
    SoundCue* prev = to.prev;
    SoundCue* next = to.next;
    to = from;
    to.prev = prev;
    to.next = next;
}

}  // namespace

// The view size serves to find the centre of the screen, while the number of tiles scanned comes
// from m_Header, which must therefore be filled first.
void CSoundManager::SetViewSize(int32_t width, int32_t height) {
    m_ViewW = width;
    m_ViewH = height;
    m_ScanW = m_Header.scanWidth;
    m_ScanH = m_Header.scanHeight;
}

// Turns a map position into screen coordinates, then into a distance from the view centre and a
// sideways offset that is positive left of the centre. For x = y = 48 with the view at 0, 0 and
// 640 x 480, the cue lands at 96, -48; the distance is 364 and the offset 224.
void CSoundManager::Project(SoundCue& cue, int32_t x, int32_t y, const View& v) const {
    if (!v.rotated) {
        cue.screenX = x + y - v.vx;
        cue.screenY = (y - x) / 2 - v.vy - 48;
    } else {
        cue.screenX = v.vx - x - y;
        cue.screenY = v.vy + (x - y) / 2 - 144;
    }
    // The differences are held in 64 bits so that their squares do not overflow for cues far from
    // the view.
    int64_t dx = cue.screenX - (m_ViewW >> 1);
    int64_t dy = cue.screenY - (m_ViewH >> 1);
    cue.distance = ISqrt(dx * dx + dy * dy);
    cue.panSource = static_cast<int16_t>((m_ViewW >> 1) - cue.screenX);
}

// Sets loudness by distance, or gives priority 255 beyond the audible range, which keeps Start
// from playing the cue. Between the full and the audible range loudness falls in a straight line:
// with loudness 4000, full 200 and audible 600, a distance of 300 gives 100 * 256 / 400 = 64,
// takes off 64 * 4000 / 256 = 1000 and leaves 3000.
bool CSoundManager::Measure(SoundCue& cue, int32_t loudness, uint32_t audible, uint32_t full, uint8_t priority) const {
    if (cue.distance < 0 || static_cast<uint32_t>(cue.distance) > audible) {
        cue.priority = 255;
        return false;
    }
    int32_t d = cue.distance;
    int32_t l = loudness;
    // An empty fall-off span (refused in the stage, possible in a queued cue) plays at full.
    if (static_cast<uint32_t>(d) >= full && audible > full) {
        int32_t span = static_cast<int32_t>(audible - full);
        l = loudness - ((((d - static_cast<int32_t>(full)) * 256) / span) * loudness >> 8);
    }
    // Loudness can come in negative, since PlayCue takes 1000 off the record's value; without the
    // clamp it would wrap in the unsigned field.
    if (l < 0) l = 0;
    if (l >= kLoudnessEntries) l = kLoudnessEntries - 1;
    cue.loudness = static_cast<uint16_t>(l);
    cue.priority = priority;
    return true;
}

// Each pixel off centre counts 20 steps, capped at 4999 from 250 pixels on, and the table is read
// from its end: 100 pixels give entry 2999, the centre entry 4999. The sign tells the side.
int32_t CSoundManager::PanFor(const SoundCue& cue) const {
    int32_t src = cue.panSource;
    int32_t m = Abs(src) * 20;
    if (m > 4999) m = 4999;
    int32_t pan = m_LoudnessTable[4999 - m];
    return src < 0 ? -pan : pan;
}

// Solves the equations of Project for the middle of the screen, so its constants 48 and 144 must
// match the ones there. With a 640 x 480 view at 9280, -288, unrotated, cx is 4800 and cy 0, which
// gives tile 50, 50.
void CSoundManager::CentreTile(const View& v, int32_t& tx, int32_t& ty) const {
    int32_t cx, cy;
    if (!v.rotated) {
        cx = (v.vx + (m_ViewW >> 1)) / 2;
        cy = (m_ViewH >> 1) + v.vy + 48;
    } else {
        cx = (v.vx - (m_ViewW >> 1)) / 2;
        cy = v.vy - (m_ViewH >> 1) - 144;
    }
    tx = (cx - cy) / 96;
    ty = (cx + cy) / 96;
}

// ---- candidates ----

void CSoundManager::ScanRow(SoundCueList& list, int32_t x0, int32_t y, int32_t count, int mode) {
    // The world lock is held for the whole row because the tiles' object lists are walked here.
    // Bit 1 of the mode asks for tile sounds and bit 2 for object sounds; each sound of a tile or
    // object becomes a candidate of its own, told apart by its variant.
    if (!g_pCity) return;
    host::CriticalSectionLock world(WorldLock);
    for (int32_t i = 0; i < count; ++i) {
        CMapTile* tile = g_pCity->GetTile(x0 + i, y);
        if (!tile) continue;
        if (mode & 1) {
            CueTileInfo info;
            GetCueTileInfo(tile, info);
            int n = CueTileSounds(info);
            for (int v = 0; v < n; ++v) {
                auto* c = new SoundCue;
                c->variant = static_cast<uint8_t>(v);
                c->tile = tile;
                // The cue sits in the middle of its 96-unit tile: tile 10 gives 1008.
                c->x = (x0 + i) * 96 + 48;
                c->y = y * 96 + 48;
                list.Append(c);
            }
        }
        if (mode & 2) {
            CMapObject* o = nullptr;
            for (int ok = tile->FirstObject(&o); ok && o; ok = tile->NextObject(&o)) {
                int n = CueObjectSounds(o->m_Kind);
                for (int v = 0; v < n; ++v) {
                    auto* c = new SoundCue;
                    c->variant = static_cast<uint8_t>(v);
                    // No position is stored for an object; StartSample asks for it at each
                    // evaluation, because the object may have moved.
                    c->object = o;
                    list.Append(c);
                }
            }
        }
    }
}

// The window is centred on the tile: a scan width of 10 around tile 20 covers tiles 15 to 24.
void CSoundManager::ScanWindow(int32_t tx, int32_t ty, int mode) {
    for (int32_t i = 0; i < m_ScanH; ++i)
        ScanRow(m_Main, tx - (m_ScanW >> 1), ty + i - (m_ScanH >> 1), m_ScanW, mode);
}

// Emitters and events become candidates wherever they lie, and their distance is judged at
// evaluation. Each call appends new cues, so the callers first clear the object cues out of the
// main list, or everything here would be in it twice.
void CSoundManager::AddEmittersAndEvents() {
    for (auto& e : m_Emitters) {
        auto* c = new SoundCue;
        c->object = e.get();
        m_Main.Append(c);
    }
    host::CriticalSectionLock lock(m_Lock);
    for (CSoundEvent* ev = m_pEvents; ev;) {
        // The successor is read first, since a finished event is deleted within the loop.
        CSoundEvent* next = ev->m_pNextEvent;
        if (ev->m_Finished) {
            // A candidate of this event may still sit in a list: it is dropped with it.
            for (SoundCueList* l : {&m_Main, &m_Background, &m_Playing})
                for (SoundCue* c = l->head; c;) {
                    SoundCue* cn = c->next;
                    if (c->object == ev) {
                        l->Remove(c);
                        delete c;
                    }
                    c = cn;
                }
            (ev->m_pPrev ? ev->m_pPrev->m_pNextEvent : m_pEvents) = next;
            (next ? next->m_pPrev : m_pEventsTail) = ev->m_pPrev;
            delete ev;
            --m_EventCount;
        } else {
            auto* c = new SoundCue;
            c->object = ev;
            m_Main.Append(c);
        }
        ev = next;
    }
}

// Cues point at events without owning them, so StopAll empties the three lists before it calls
// this.
void CSoundManager::DeleteEvents(bool /*all*/) {
    host::CriticalSectionLock lock(m_Lock);
    for (CSoundEvent* ev = m_pEvents; ev;) {
        CSoundEvent* next = ev->m_pNextEvent;
        delete ev;
        ev = next;
    }
    m_pEvents = m_pEventsTail = nullptr;
    m_EventCount = 0;
}

// Deleting a main cue here loses no voice: its copy in the playing list still holds the key, and
// the next CarryOver hands it to a new cue or gives it up.
void CSoundManager::RemoveObjectCandidates(SoundCueList& list) {
    for (SoundCue* c = list.head; c;) {
        SoundCue* next = c->next;
        if (c->object) {
            list.Remove(c);
            delete c;
        }
        c = next;
    }
}

// Drops tile cues on the side the view has moved away from, comparing tile centres in units of 48.
// With a scan width of 10 and the centre moving left to tile 20, the limit is (40 + 10 + 1) * 48 =
// 2448, the centre of tile 25, the first one past the window. Object cues stay, since their stored
// x and y mean nothing.
void CSoundManager::DropTilesOutside(int32_t ox, int32_t oy, int32_t tx, int32_t ty) {
    int32_t we = m_ScanW & ~1, he = m_ScanH & ~1;
    for (SoundCue* c = m_Main.head; c;) {
        SoundCue* next = c->next;
        bool drop = false;
        if (!c->object) {
            if (tx < ox && c->x >= (2 * tx + we + 1) * 48) drop = true;
            if (tx > ox && c->x < (2 * tx - we + 1) * 48) drop = true;
            if (ty < oy && c->y >= (2 * ty + he + 1) * 48) drop = true;
            if (ty > oy && c->y < (2 * ty - he + 1) * 48) drop = true;
        }
        if (drop) {
            m_Main.Remove(c);
            delete c;
        }
        c = next;
    }
}

// ---- voices ----

void CSoundManager::Reap() {
    // Only the playing list is checked for ended voices. The cleared flag reaches the main list
    // when CarryOver copies the state across.
    for (SoundCue* c = m_Playing.head; c; c = c->next) {
        if (!(c->flags & kCueSounding)) continue;
        int32_t playing = 0;
        if (g_pDirectSound && g_pDirectSound->IsSamplePlaying(c->voiceKey, &playing) && !playing) {
            c->flags &= static_cast<uint8_t>(~kCueSounding);
            TakeBackVoice(c->sampleId, c->voiceKey);
        }
    }
}

void CSoundManager::StopCue(SoundCue& c) {
    if (!(c.flags & kCueSounding)) return;
    // A looping sound stops at once; a one-shot plays to its end.
    if (c.flags & kCueLooping)
        ReleaseVoice(c.sampleId, c.voiceKey);
    else
        TakeBackVoice(c.sampleId, c.voiceKey);
    c.flags &= static_cast<uint8_t>(~kCueSounding);
}

void CSoundManager::CarryOver() {
    for (SoundCue* p = m_Playing.head; p; p = p->next) {
        SoundCue* match = nullptr;
        for (SoundCue* c = m_Main.head; c && !match; c = c->next) {
            // An object cue is matched by its object and a tile cue by its tile, in both cases
            // with the same variant, because one source can have several sounds at once.
            bool same = p->object ? c->object == p->object : (!c->object && c->tile == p->tile);
            if (same && c->variant == p->variant) match = c;
        }
        if (match) {
            // The match takes over the voice key, the sample and the flags. After a rescan has
            // made new cues, this is what keeps a running sound from being started a second time.
            CopyState(*match, *p);
        } else {
            StopCue(*p);
        }
        // The voice now belongs to the match or has been given up, so the old cue must no longer
        // claim it.
        p->flags &= static_cast<uint8_t>(~kCueSounding);
    }
}

// Must follow CarryOver, which leaves no cue in this list holding a voice.
void CSoundManager::EmptyPlaying() { m_Playing.Clear(); }

// Cuts even a one-shot, unlike StopCue. The cue stays in its list, and with the sounding flag
// cleared a StartSample right after this can choose another sample.
void CSoundManager::Silence(SoundCue& c) {
    c.priority = 255;
    if (c.flags & kCueSounding) {
        ReleaseVoice(c.sampleId, c.voiceKey);
        c.flags &= static_cast<uint8_t>(~kCueSounding);
    }
    c.flags &= static_cast<uint8_t>(~kCueLooping);
}

// Plays nothing yet: it measures the cue and marks it with kCueStart. The voice is taken in
// ApplyCue, after Order has ranked the cue against the others.
void CSoundManager::StartSample(SoundCue& c, int s) {
    if (s < 0 || static_cast<size_t>(s) >= m_Samples.size()) {
        c.priority = 255;
        return;
    }
    const SoundSampleRecord& rec = m_Samples[static_cast<size_t>(s)];
    // A rarity of 4 lets the sample through when the period's random number is a multiple of 4; a
    // rarity of 0 lets it through at any time. The number is shared by the cues of one period, so
    // a new frame does not bring a new chance.
    if (rec.rarity && m_PeriodRandom % static_cast<int32_t>(rec.rarity) != 0) {
        c.priority = 255;
        return;
    }
    int32_t x = c.x, y = c.y;
    if (c.object) {
        CueObjectInfo info;
        GetCueObjectInfo(static_cast<CMapObject*>(c.object), info);
        x = info.x;
        y = info.y;
    }
    Project(c, x, y, m_View);
    if (!Measure(c, rec.loudness, rec.audibleRange, rec.fullRange, rec.priority)) return;
    // A sounding cue has had its distance, loudness and priority brought up to date by now; it
    // keeps its sample even when a different one is asked for.
    if (c.flags & kCueSounding) return;
    c.flags |= kCueStart;
    if (rec.loop) c.flags |= kCueLooping;
    c.sampleId = static_cast<uint16_t>(s);
}

bool CSoundManager::ApplyCue(SoundCue& c) {
    if (!g_pDirectSound) return false;
    SoundParams p;
    p.volume = Loudness(c.loudness);
    p.frequency = 22050;
    // The kind is tested before the cast, as 37 marks a CSoundEmitter, which brings its own pan
    // instead of one worked out from the screen position.
    auto* emitter = c.object && static_cast<CMapObject*>(c.object)->m_Kind == 37
                        ? static_cast<CSoundEmitter*>(static_cast<CMapObject*>(c.object))
                        : nullptr;
    p.pan = emitter ? emitter->m_Pan : PanFor(c);
    if (c.flags & kCueSounding) g_pDirectSound->SetSampleParams(c.voiceKey, kSoundFlagPan | kSoundFlagVolume, p);
    if (c.flags & kCueStart) {
        int16_t key = PlayVoice(c.sampleId, (c.flags & kCueLooping) ? 1 : 0);
        // Without a voice the cue keeps kCueStart, so a later pass can try again.
        if (key == 0) return false;
        c.voiceKey = key;
        c.flags &= static_cast<uint8_t>(~kCueStart);
        c.flags |= kCueSounding;
        g_pDirectSound->SetSampleParams(key, kSoundFlagPan | kSoundFlagVolume, p);
    }
    return true;
}

// ---- evaluation ----

void CSoundManager::DeathCry(SoundCue& c, int woman) {
    CueObjectInfo info;
    GetCueObjectInfo(static_cast<CMapObject*>(c.object), info);
    // The cry is limited to the first five frames and to once for each cue. The played flag is set
    // below even when the cry was out of earshot, so moving the view closer does not bring it
    // late.
    if (info.status != 1 || (c.flags & kCueSounding) || (c.flags & kCuePlayed) || info.frame >= 5) return;
    // A woman gets sample 57 or 58, anyone else one of 51 to 55.
    int s = woman ? 57 + (SystemRandom() & 1) : 51 + SystemRandom() % 5;
    StartSample(c, s);
    c.flags |= kCuePlayed;
}

void CSoundManager::EvaluateTile(SoundCue& c) {
    CueTileInfo t;
    if (!GetCueTileInfo(static_cast<CMapTile*>(c.tile), t)) return;
    // A sounding cue keeps its sample; a street draws a new one only when silent.
    int s = (c.flags & kCueSounding) ? c.sampleId
                                      : CueTileSample(t, m_PeriodRandom, t.kind == kTileStreet ? SystemRandom() & 7 : 0);
    // A silent tile keeps its cue at priority 255, so CueTileSample is asked again on the next
    // pass.
    if (s < 0) {
        c.priority = 255;
        return;
    }
    StartSample(c, s);
}

void CSoundManager::EvaluateObject(SoundCue& c) {
    auto* o = static_cast<CMapObject*>(c.object);
    CueObjectInfo info;
    GetCueObjectInfo(o, info);
    // Spends one of the object's pending triggers on each call. The count goes down before
    // StartSample, so a trigger that is out of range, or comes while the cue still sounds, is used
    // up and not heard later.
    auto consume = [&](int s) {
        if (!info.triggerCount || *info.triggerCount <= 0) return;
        --*info.triggerCount;
        StartSample(c, s);
    };
    const bool sounding = c.flags & kCueSounding;
    switch (info.kind) {
        case 8:
            if (c.variant == 0) {
                if (info.motion)
                    StartSample(c, 0);
                else
                    Silence(c);
            } else {
                StartSample(c, 1);
            }
            return;
        case 9:
            if (c.variant == 0) {
                // A change of motion picks a new sample only when the cue is not sounding, because
                // StartSample leaves a running voice alone.
                switch (info.trainMotion) {
                    case 0: Silence(c); break;
                    case 1: StartSample(c, 17); break;
                    case 4: StartSample(c, 18); break;
                    case 2: case 3: StartSample(c, 6); break;
                    default: break;
                }
            } else {
                StartSample(c, 16);
            }
            return;
        case 12:
            if (info.motion == 1)
                StartSample(c, 5);
            else if (info.motion >= 2)
                StartSample(c, 3);
            else
                Silence(c);
            return;
        case 13:
            if (c.variant == 0) {
                if (!info.motion) {
                    Silence(c);
                    return;
                }
                // Sample 14 interrupts the ordinary sample 2. Silence has to come first, as
                // StartSample would not replace a sounding cue, and kCuePlayed keeps the next pass
                // from cutting sample 14 off to start it again.
                if ((info.actionCode == 3 || info.actionCode == 9) && info.stateBit1 && info.stage < 4 &&
                    !(c.flags & kCuePlayed)) {
                    Silence(c);
                    StartSample(c, 14);
                    c.flags |= kCuePlayed;
                    return;
                }
                // Sample 14 is left to finish; after that the flag is cleared and sample 2
                // returns.
                if ((c.flags & kCuePlayed) && sounding) return;
                c.flags &= static_cast<uint8_t>(~kCuePlayed);
                StartSample(c, 2);
            } else if (c.variant == 1) {
                if (!info.motion) {
                    Silence(c);
                    return;
                }
                // Model 2 uses sample 69 and only while it has carried targets; without them a
                // sounding cue keeps its priority and a silent one gets 255.
                if (info.carModel != 2)
                    StartSample(c, 4);
                else if (info.carriedTargets > 0)
                    StartSample(c, 69);
                else
                    c.priority = sounding ? c.priority : 255;
            } else {
                bool fire = ((info.actionCode == 6 && info.stage == 3) || (info.actionCode == 7 && info.stage == 5)) &&
                            info.stateBit1;
                // Sample 21 starts when the stage is reached. Once it is no longer sounding the
                // flag is cleared, so it can start again if the stage still lasts.
                if (fire && !(c.flags & kCuePlayed)) {
                    Silence(c);
                    StartSample(c, 21);
                    c.flags |= kCuePlayed;
                } else if (!sounding) {
                    c.flags &= static_cast<uint8_t>(~kCuePlayed);
                }
            }
            return;
        case 37:
            static_cast<CSoundEmitter*>(o)->Evaluate(c, m_Now, *this);
            return;
        case 38:
            static_cast<CSoundEvent*>(o)->Evaluate(c, m_Now, *this);
            return;
        default:
            break;
    }
    // Kinds that match none of the tests below leave the cue as it was.
    const int k = info.kind;
    if (k == 16 || k == 18 || (k >= 20 && k <= 24) || k == 26 || k == 27 || (k >= 32 && k <= 34)) {
        DeathCry(c, info.woman);
    } else if (k == 17 || k == 19) {
        DeathCry(c, info.woman);
        if (info.animation == 7) {
            switch (info.weapon) {
                case 1: consume(62); break;
                case 2: consume(44); break;
                case 9: consume(45); break;
                case 10: consume(41); break;
            }
        }
    } else if (k == 25) {
        DeathCry(c, info.woman);
        if (info.animation == 7 && info.weapon == 6) consume(62);
    } else if (k >= 28 && k <= 31) {
        DeathCry(c, info.woman);
        switch (info.animation) {
            case 7: case 8: case 9:
                switch (info.weapon) {
                    case 1: consume(62); break;
                    case 2: consume(44); break;
                    case 3:
                        consume((SystemRandom() & 1) ? 42 : 60);
                        // Remembers that a closing sample is due when the animation changes.
                        c.flags |= kCueFollowUp;
                        break;
                    case 4: case 5:
                        // Triggers are left pending while the cue sounds, instead of being spent
                        // unheard.
                        if (!sounding) consume((SystemRandom() & 1) ? 49 : 50);
                        break;
                    case 9: consume(45); break;
                    case 10: consume(41); break;
                }
                break;
            case 11: consume(48); break;
            case 12: consume((SystemRandom() & 1) ? 67 : 68); break;
            case 14: consume(45); break;
            case 15: case 16:
                if (info.weapon == 0) consume((SystemRandom() & 1) ? 48 : 64);
                else if (info.weapon == 11) consume((SystemRandom() & 1) ? 65 : 66);
                break;
            default:
                // Reached when the animation has no case of its own: sample 42 is followed by 43,
                // and 60 by 61. The running sample is silenced first so that StartSample accepts
                // the new one.
                if (c.flags & kCueFollowUp) {
                    int was = c.sampleId;
                    Silence(c);
                    StartSample(c, was == 42 ? 43 : 61);
                    c.flags &= static_cast<uint8_t>(~kCueFollowUp);
                }
                break;
        }
    }
}

void CSoundManager::Evaluate(SoundCue& c) {
    if (c.object)
        EvaluateObject(c);
    else
        EvaluateTile(c);
}

void CSoundManager::EvaluateAll(SoundCueList& list) {
    if (!g_pCity) {
        for (SoundCue* c = list.head; c; c = c->next) Evaluate(c[0]);
        return;
    }
    // Evaluation reads map objects and takes triggers off them, so the world lock covers the whole
    // list.
    host::CriticalSectionLock world(WorldLock);
    for (SoundCue* c = list.head; c; c = c->next) Evaluate(*c);
}

// ---- ordering and starting ----

void CSoundManager::Order(SoundCueList& list, int32_t k) {
    // Sorts the first k cues, lower priority number first and the louder one first among equals: 7
    // at 3000, 7 at 4000 and 2 at 100 become 2, 7 at 4000, 7 at 3000. Cues past k keep their
    // places and are not compared, which bounds the work on ordinary frames.
    std::vector<SoundCue*> v;
    for (SoundCue* c = list.head; c; c = c->next) v.push_back(c);
    if (k > static_cast<int32_t>(v.size())) k = static_cast<int32_t>(v.size());
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = i + 1; j < k; ++j)
            if (v[j]->priority < v[i]->priority || (v[j]->priority == v[i]->priority && v[j]->loudness > v[i]->loudness))
                std::swap(v[i], v[j]);
    // The same cues are linked again in their new order; none is copied or deleted.
    list.head = list.tail = nullptr;
    list.count = 0;
    for (SoundCue* c : v) list.Append(c);
}

void CSoundManager::DropDuplicates(SoundCueList& list, int32_t k) {
    int32_t i = 0;
    for (SoundCue* q = list.head; q && i < k; q = q->next, ++i) {
        if (!q->object) continue;
        for (SoundCue* r = q->next; r; r = r->next) {
            if (r->object != q->object || r->variant != q->variant) continue;
            // The cue that holds the voice is kept, because deleting it would leave the voice
            // without an owner in this list.
            if (r->flags & kCueSounding)
                q->flags |= kCueDuplicate;
            else
                r->flags |= kCueDuplicate;
        }
    }
    for (SoundCue* c = list.head; c;) {
        SoundCue* next = c->next;
        if (c->flags & kCueDuplicate) {
            list.Remove(c);
            delete c;
        }
        c = next;
    }
}

// Walks the ordered list and starts or updates voices until m_VoiceLimit of them are counted. Cues
// past that point lose their voices, so the list must be ordered first or the limit would fall on
// the wrong ones.
void CSoundManager::Start(SoundCueList& list) {
    int32_t count = 0;
    SoundCue* c = list.head;
    for (; c && count < m_VoiceLimit; c = c->next) {
        bool counts = false;
        if (c->priority != 255 && (c->flags & kCueStart)) {
            counts = ApplyCue(*c);
        } else if (c->priority != 255 && (c->flags & kCueSounding)) {
            ApplyCue(*c);
            counts = true;
        } else if (c->priority == 255 && (c->flags & kCueSounding)) {
            StopCue(*c);
        }
        if (counts) {
            // The playing list gets its own copy, since the main list may be cleared before the
            // next CarryOver needs the voice key.
            m_Playing.Append(Copy(*c));
            // Voices in hardware slots do not count towards the limit.
            if (!(m_Slots[c->sampleId].flags & kSlotHardware)) ++count;
        }
    }
    for (; c; c = c->next)
        if (c->flags & kCueSounding) StopCue(*c);
    m_VoicesInUse = 0;
    for (const SampleSlot& s : m_Slots) m_VoicesInUse += s.voicesInUse;
}

// The order of steps matters. Ended voices are reaped before the rest are handed to the main list,
// the playing list is emptied before Start refills it, and cues are evaluated before ordering
// because that is where priority and loudness are set.
void CSoundManager::FinishUpdate(bool orderAll, bool dropDuplicates) {
    Reap();
    CarryOver();
    EmptyPlaying();
    EvaluateAll(m_Main);
    Order(m_Main, orderAll ? m_Main.count : m_SortDepth);
    if (dropDuplicates) DropDuplicates(m_Main, m_Main.count);
    Start(m_Main);
}

// ---- per-frame entry points ----

void CSoundManager::Update(int32_t vx, int32_t vy, int rotated) { UpdateView(vx, vy, rotated, 3); }

// The overview and small map windows: never rotated, tile sounds only, and with the centre
// tile unchanged a re-evaluation of what is there in place of the background scan.
void CSoundManager::UpdateTilesOnly(int32_t vx, int32_t vy) { UpdateView(vx, vy, 0, 1); }

// Chooses between three amounts of work: a full scan after a jump, a long drift or a request; a
// scan of the newly uncovered strips after a small move; and, with the centre tile unchanged, a
// background step or a plain re-evaluation.
void CSoundManager::UpdateView(int32_t vx, int32_t vy, int rotated, int mode) {
    if (!m_Loaded) return;
    m_View = {vx, vy, rotated};
    m_Now = host::tickCount();
    if (m_RandomPeriodEnd < m_Now) {
        m_RandomPeriodEnd = m_Now + 100;
        m_PeriodRandom = SystemRandom();
    }
    ServeSpeech(vx, vy, rotated);
    int32_t tx, ty;
    CentreTile(m_View, tx, ty);
    const int32_t W = m_ScanW, H = m_ScanH, D = m_Header.rescanDistance;

    if (tx != m_LastTileX || ty != m_LastTileY || m_UpdateRequest) {
        // A jump is a move of more than the whole scan window, so that nothing scanned before is
        // still in it.
        const bool jump = Abs(tx - m_LastTileX) > W || Abs(ty - m_LastTileY) > H;
        // The scan tile is where the last full pass was made. Small moves do not change it, so
        // many of them add up to a rescan.
        if (jump || Abs(tx - m_ScanTileX) > D || Abs(ty - m_ScanTileY) > D || m_UpdateRequest) {
            // A jump starts everything again; a rescan keeps what sounds and carries it over.
            if (jump) {
                // One-shots are cut here too, where StopCue would let them play out.
                for (SoundCue* p = m_Playing.head; p; p = p->next)
                    if (p->flags & kCueSounding) ReleaseVoice(p->sampleId, p->voiceKey);
                m_Playing.Clear();
            }
            m_Main.Clear();
            m_Background.Clear();
            ScanWindow(tx, ty, mode);
            m_LastTileX = m_ScanTileX = tx;
            m_LastTileY = m_ScanTileY = ty;
            m_BackgroundRow = 0;
            AddEmittersAndEvents();
            FinishUpdate(true, false);
            // The request survives a jump, so the next frame rescans once more.
            if (!jump) m_UpdateRequest = 0;
        } else {
            const int32_t ox = m_LastTileX, oy = m_LastTileY;
            const int32_t dx = tx - ox, dy = ty - oy;
            DropTilesOutside(ox, oy, tx, ty);
            if (dx) {
                // With a width of 10 and the centre going from tile 20 to 22, the window goes from
                // 15-24 to 17-26, so x0 is 25 and two columns are scanned.
                int32_t x0 = dx > 0 ? ox + W - (W >> 1) : tx - (W >> 1);
                for (int32_t i = 0; i < H; ++i) ScanRow(m_Main, x0, ty + i - (H >> 1), Abs(dx), mode);
            }
            if (dy) {
                int32_t y0 = dy > 0 ? oy + H - (H >> 1) : ty - (H >> 1);
                // The new rows leave out the columns just scanned, or the corner tiles would get
                // two cues each. In the same example they cover tiles 17 to 24.
                int32_t cx0 = dx > 0 ? tx - (W >> 1) : tx - (W >> 1) + Abs(dx);
                for (int32_t i = 0; i < Abs(dy); ++i) ScanRow(m_Main, cx0, y0 + i, W - Abs(dx), mode);
            }
            m_LastTileX = tx;
            m_LastTileY = ty;
            // Duplicates are dropped because an object that already has a cue may have moved into
            // a strip just scanned.
            FinishUpdate(false, true);
        }
        return;
    }
    if (mode & 2)
        CueStep();
    else
        FinishUpdate(false, false);
}

// Spreads the search for map objects over several frames. Rows gather in the background list while
// the main list goes on playing; when all rows are done, the main list's object cues are replaced
// in one step.
void CSoundManager::CueStep() {
    int32_t tx = m_LastTileX, ty = m_LastTileY;
    if (m_BackgroundRow >= m_ScanH) {
        RemoveObjectCandidates(m_Main);
        while (SoundCue* c = m_Background.head) {
            m_Background.Remove(c);
            m_Main.Append(c);
        }
        AddEmittersAndEvents();
        FinishUpdate(true, true);
        // The object cues are fresh around this tile, so the drift that forces a rescan is
        // measured from here again.
        m_ScanTileX = tx;
        m_ScanTileY = ty;
        m_BackgroundRow = 0;
        return;
    }
    // Four rows are read but the position moves on by three, so neighbouring steps share a row and
    // an object crossing between them is less easily missed. With a height of 12 the steps read
    // rows -1 to 2, 2 to 5, 5 to 8 and 8 to 11, and the fifth call swaps the lists. Objects found
    // twice are removed by DropDuplicates.
    for (int32_t i = 0; i < 4; ++i)
        ScanRow(m_Background, tx - (m_ScanW >> 1), ty + m_BackgroundRow + i - (m_ScanH >> 1) - 1, m_ScanW, 2);
    m_BackgroundRow += 3;
    FinishUpdate(false, false);
}

// Only emitters and events come back at once; cues of map objects return with the next background
// pass or scan.
void CSoundManager::RefreshObjects(int32_t vx, int32_t vy, int rotated) {
    if (!m_Loaded) return;
    m_View = {vx, vy, rotated};
    m_Now = host::tickCount();
    RemoveObjectCandidates(m_Main);
    m_Background.Clear();
    AddEmittersAndEvents();
    FinishUpdate(true, true);
    m_BackgroundRow = 0;
}

// Voices are released before the playing list is cleared, since their keys are held there, and the
// events go last, when no cue points at them.
void CSoundManager::StopAll() {
    m_Main.Clear();
    m_Background.Clear();
    for (SoundCue* p = m_Playing.head; p; p = p->next)
        if (p->flags & kCueSounding) ReleaseVoice(p->sampleId, p->voiceKey);
    m_Playing.Clear();
    m_BackgroundRow = 0;
    DeleteEvents(true);
    // Makes the next UpdateView scan everything again even if the centre tile has not changed.
    m_UpdateRequest = 1;
}

// ---- cue producers ----

void CSoundManager::QueueCue(int32_t x, int32_t y, uint8_t priority, uint16_t sampleId, uint32_t playLimit,
                             int32_t loudness, int32_t audibleRange, int32_t fullRange) {
    if (!m_Loaded) return;
    auto* ev = new CSoundEvent;
    ev->m_X = x;
    ev->m_Y = y;
    ev->m_Priority = priority;
    ev->m_SampleId = sampleId;
    // The limit becomes an end time, with 0 for none: 500 at tick 10000 gives 10500.
    ev->m_EndOfPlay = playLimit ? host::tickCount() + playLimit : 0;
    ev->m_Loudness = loudness;
    ev->m_AudibleRange = audibleRange;
    ev->m_FullRange = fullRange;
    // The event is filled in before the lock is taken, so it enters the list complete.
    host::CriticalSectionLock lock(m_Lock);
    ev->m_pPrev = m_pEventsTail;
    (m_pEventsTail ? m_pEventsTail->m_pNextEvent : m_pEvents) = ev;
    m_pEventsTail = ev;
    ++m_EventCount;
    // Forces a rescan at the next update, so the event does not wait for the background pass to
    // end.
    m_UpdateRequest = 1;
}

void CSoundManager::PlayCue(int32_t x, int32_t y, int kind) {
    if (!m_Loaded) return;
    if (kind == 3) kind = (SystemRandom() & 1) ? 1 : 2;
    int s;
    switch (kind) {
        case 1: s = (SystemRandom() & 1) ? 48 : 64; break;
        case 2: s = (SystemRandom() & 1) ? 67 : 68; break;
        case 4: {
            int r = SystemRandom() & 7;
            // Draws of 6 and 7 fall back to 0, so sample 51 comes up three times in eight and 52
            // to 56 once each.
            s = 51 + (r > 5 ? 0 : r);
            break;
        }
        case 5: s = (SystemRandom() & 1) ? 57 : 58; break;
        case 6: s = 45; break;
        default: return;
    }
    if (static_cast<size_t>(s) >= m_Samples.size()) return;
    const SoundSampleRecord& r = m_Samples[static_cast<size_t>(s)];
    QueueCue(x, y, 7, static_cast<uint16_t>(s), 0, r.loudness - 1000, static_cast<int32_t>(r.audibleRange),
             static_cast<int32_t>(r.fullRange));
}

void CSoundManager::PlayEffectCue(int32_t x, int32_t y) {
    // The size test covers both 39 and 40; whichever is drawn, priority, loudness and ranges come
    // from record 39.
    if (!m_Loaded || m_Samples.size() <= 40) return;
    int s = (SystemRandom() & 1) ? 39 : 40;
    const SoundSampleRecord& r = m_Samples[39];
    QueueCue(x, y, r.priority, static_cast<uint16_t>(s), 0, r.loudness, static_cast<int32_t>(r.audibleRange),
             static_cast<int32_t>(r.fullRange));
}

void CSoundManager::PlayAttackCue(int32_t x, int32_t y) {
    if (!m_Loaded || m_Samples.size() <= 74) return;
    const SoundSampleRecord& r = m_Samples[74];
    QueueCue(x, y, r.priority, 74, 0, r.loudness, static_cast<int32_t>(r.audibleRange),
             static_cast<int32_t>(r.fullRange));
}

void CSoundManager::PlayTimedAttackCue(int32_t x, int32_t y, uint32_t playLimit) {
    if (!m_Loaded || m_Samples.size() <= 46) return;
    const SoundSampleRecord& r = m_Samples[46];
    QueueCue(x, y, r.priority, 46, playLimit, r.loudness, static_cast<int32_t>(r.audibleRange),
             static_cast<int32_t>(r.fullRange));
}

void CSoundManager::CreateEmitters() {
    // Cues hold plain pointers to the emitters, so none may be left in the lists when the old ones
    // are destroyed here.
    m_Emitters.clear();
    for (const SoundEmitterRecord& rec : m_EmitterRecords) m_Emitters.push_back(std::make_unique<CSoundEmitter>(rec));
}
