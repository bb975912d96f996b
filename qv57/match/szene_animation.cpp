// A recorded play as a goal scene: the snapshots read and repaired, each actor's path cut into
// timed segments, the players' running, walking, kicks and gestures written frame by frame,
// the ball flown from contact to contact with its commentary cues, and a closing shot handed to
// the shot simulation. Positions here are metres from the left goal line and the touch line.
#include "match/szene_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "match/szene3d.h"
#include "match/szene_kommentar.h"
#include "match/szene_schuss.h"
#include "match/szene_spur.h"
#include "platform/system/common.h"
#include "platform/system/trace.h"

// Turns a recorded play into a frame-by-frame track for 22 players and the ball, which is actor
// 22. AniLoad drives it: the recording becomes a list of snapshots, their positions are corrected,
// the gap between two neighbours becomes a segment of 40 frames, and the segments are written out
// as track entries, players before ball. A closing shot, the turn limit and the spacing then
// rewrite parts of that track. The steps share Scene_State and depend on their order, as they
// build on what earlier ones left there; when one fails, the list and the segments are freed and 0
// is returned.
float Scene_Focus[3] = {};
bool Scene_Focus_Set = false;

namespace {

// Bytes per snapshot: 23 x, 23 y, 9 event bytes from offset 46, and two text lines of 80 bytes at
// 85 and 165, which end at 245.
constexpr int32_t kSnap = 245;
constexpr int32_t kSeg = 40;

float R() { return static_cast<float>(Random_Lcg(0, 500)); }
void trace(const char* t) { Debug_Line(t, 1, 0); }

Scene_Snapshot* head() { return static_cast<Scene_Snapshot*>(Scene_State.snapshots); }
Track_Segment* segs(int a) { return static_cast<Track_Segment*>(Scene_State.segments[a]); }
int32_t& seg_count(int a) { return Scene_State.segment_counts[a]; }

Track_Entry* at(int a, int32_t f) { return Track_At(a, f); }
// Coordinates are kept in 1/256 m as 16-bit values, so 52.5 m becomes 13440 and positions must
// stay below 128 m. A player's pose has the direction in bits 4 to 6 and the kind of movement in
// the low four, so direction 3 running is 3 * 16 + 1 = 49.
void put(int a, int32_t f, float x, float y, int pose, int phase) {
    if (Track_Entry* e = at(a, f)) {
        e->x = static_cast<int16_t>(static_cast<int32_t>(x * 256.0f));
        e->y = static_cast<int16_t>(static_cast<int32_t>(y * 256.0f));
        e->pose = static_cast<uint8_t>(pose);
        e->phase = static_cast<uint8_t>(phase);
    }
}
float ex(int a, int32_t f) { const Track_Entry* e = at(a, f); return e ? e->x / 256.0f : 0.0f; }
float ey(int a, int32_t f) { const Track_Entry* e = at(a, f); return e ? e->y / 256.0f : 0.0f; }
int kind_at(int a, int32_t f) { const Track_Entry* e = at(a, f); return e ? (e->pose & 15) : -1; }
int dir_at(int a, int32_t f) { const Track_Entry* e = at(a, f); return e ? (e->pose >> 4) & 7 : 0; }
void set_dir(int a, int32_t f, int d) {
    if (Track_Entry* e = at(a, f)) e->pose = static_cast<uint8_t>((d & 7) << 4 | (e->pose & 15));
}
float dist(float x0, float y0, float x1, float y1) { return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)); }
bool is_keeper(int a) { return a == 0 || a == 11; }
bool player_slot(int s) { return s >= 0 && s < 22; }
/// A slot named by an event byte (1 + slot), -1 none.
int named(uint8_t b) { return b >= 1 && b <= 22 ? b - 1 : -1; }
/// A turn brought into -3..4.
int wrap_turn(int t) {
    t = ((t % 8) + 8) % 8;
    return t > 4 ? t - 8 : t;
}

Scene_Snapshot* nth(int32_t i) {
    Scene_Snapshot* n = head();
    for (; n && i > 0; --i) n = n->next;
    return n;
}

float seg_speed(const Track_Segment& s) { return s.move > 0 ? s.length * 80.0f / s.move : 0.0f; }

// The snapshots, bounded by the recording's length: a recording that runs past its end
// or whose commentary lines are not terminated gives no scene.
bool read_snapshots(const uint8_t* rec, int32_t length, int32_t* end_code) {
    if (!rec || length < 4) return false;
    const int32_t offset = rec[2] | rec[3] << 8;
    if (offset < 4 || offset >= length) return false;
    Scene_Snapshot* last = nullptr;
    int32_t pos = offset;
    for (;;) {
        if (pos + 3 <= length && rec[pos] == 255 && rec[pos + 1] == 254 && rec[pos + 2] == 255) {
            if (pos + 3 >= length) return false;
            *end_code = rec[pos + 3];
            return true;
        }
        if (pos + kSnap > length) return false;
        const uint8_t* p = rec + pos;
        if (!std::memchr(p + 85, 0, 80) || !std::memchr(p + 165, 0, 80)) return false;
        auto* n = static_cast<Scene_Snapshot*>(Scene_Alloc(sizeof(Scene_Snapshot)));
        if (!n) return false;
        for (int a = 0; a < 23; ++a) {
            n->x[a] = p[a] * 2.44186f;
            n->y[a] = p[23 + a] * 2.8f;
            n->contact[a] = 0;
            n->partner[a] = 255;
            if (p[a]) Scene_State.present[a] = 1;
        }
        std::memcpy(n->e, p + 46, 9);
        if (n->e[0] == 0) n->e[1] = 255;
        if (Scene_State.kicker_slot == 255 && n->e[0] != 0) Scene_State.kicker_slot = static_cast<uint8_t>(n->e[0] - 1);
        n->lines = reinterpret_cast<const char*>(p + 85);
        n->next = nullptr;
        if (last) last->next = n;
        else Scene_State.snapshots = n;
        last = n;
        pos += kSnap;
    }
}

// Overlaps and the man on the ball.
void repair(float q) {
    for (Scene_Snapshot* n = head(); n && n->next; n = n->next) {
        const Scene_Snapshot* s = n->next;
        if (n->e[8] != 0 && n->e[1] == 0) n->e[1] = 1;
        for (int h = 0; h < 11; ++h)
            for (int a = 11; a < 22; ++a) {
                // Two opponents on exactly the same spot are moved 0.4 m to either side and made
                // partners. If one of them is the next carrier the ball goes with him, or it would
                // lie between the two. An x of 0 counts as absent.
                if (n->x[h] == 0.0f || n->x[h] != n->x[a] || n->y[h] != n->y[a]) continue;
                n->x[h] += 0.4f * q;
                n->x[a] -= 0.4f * q;
                n->partner[h] = static_cast<uint8_t>(a);
                n->partner[a] = static_cast<uint8_t>(h);
                n->contact[a] = n->contact[22] = 1;
                const int c = named(s->e[0]);
                if (c == h || c == a) n->x[22] = n->x[c], n->y[22] = n->y[c];
            }
        const int c = named(s->e[0]);
        // The ball at the carrier's feet is in contact too, or it would fly past him.
        if (player_slot(c)) {
            n->contact[c] = n->contact[22] = 1;
            n->x[22] = n->x[c];
            n->y[22] = n->y[c];
        }
        if (s->e[1] == 9 || s->e[1] == 10) {
            const int o = named(s->e[5]);
            if (player_slot(o)) n->contact[o] = 1;
        }
    }
}

// A keeper left on his line while the ball is far comes out 6 m towards it.
void keepers_out() {
    // Relies on the contact marks from repair, as a keeper in contact must stay put, and leaves
    // the last three snapshots alone. A keeper within 3 m of a goal line, with the ball at least
    // 26 m away, is placed 6 m from the middle of the goal: a ball at 52.5, 35 puts him at 6, 35.
    for (Scene_Snapshot* n = head(); n; n = n->next) {
        if (!n->next || !n->next->next || !n->next->next->next) break;
        for (int k : {0, 11}) {
            if (n->contact[k] || n->x[k] == 0.0f) continue;
            float gx;
            if (n->x[k] < 3.0f) gx = 0.0f;
            else if (n->x[k] > 102.0f) gx = 105.0f;
            else continue;
            const float bx = n->x[22] - gx, by = n->y[22] - 35.0f;
            const float d = std::sqrt(bx * bx + by * by);
            if (static_cast<int32_t>(dist(n->x[k], n->y[k], n->x[22], n->y[22])) <= 25 || d <= 0.0f) continue;
            n->x[k] = gx + 6.0f * bx / d;
            n->y[k] = 35.0f + 6.0f * by / d;
        }
    }
}

bool build_segments(int32_t nodes) {
    for (int a = 0; a < 23; ++a) {
        auto* t = static_cast<Track_Segment*>(Scene_Alloc(std::max(1, nodes) * int32_t(sizeof(Track_Segment))));
        if (!t) return false;
        Scene_State.segments[a] = t;
        int32_t k = 0;
        for (Scene_Snapshot* n = head(); n && n->next; n = n->next, ++k) {
            Track_Segment& s = t[k];
            s.x = n->x[a], s.y = n->y[a];
            s.dx = n->next->x[a] - s.x, s.dy = n->next->y[a] - s.y;
            s.length = std::sqrt(s.dx * s.dx + s.dy * s.dy);
            s.contact = n->contact[a];
            s.partner = n->partner[a];
            s.merged = 0;
            s.wait = 0, s.move = kSeg;
            // A field player who hardly moves keeps the direction of his previous segment; a
            // keeper, or a player in his first segment, faces the ball instead. Tiny offsets thus
            // do not spin him round.
            const bool still = std::fabs(s.dx) < 0.8f && std::fabs(s.dy) < 0.8f;
            if (a < 22 && !is_keeper(a) && still && k > 0) s.direction = t[k - 1].direction;
            else if (!still || a == 22) s.direction = static_cast<uint8_t>(Direction_Index(s.dx, s.dy));
            else s.direction = static_cast<uint8_t>(Direction_Index(n->x[22] - s.x, n->y[22] - s.y));
        }
        seg_count(a) = k;
    }
    return true;
}

// The players' timing jitter and speed limits.
void timing() {
    for (int a = 0; a < 22; ++a) {
        Track_Segment* t = segs(a);
        const int32_t n = seg_count(a);
        for (int32_t k = 1; k + 1 < n; ++k) {
            if (t[k].contact || (t[k - 1].contact && t[k + 1].contact)) continue;
            const int32_t m = t[k].move;
            if (m < 1) continue;
            // With m 40, j lies between -19 and 20. A positive j hands frames to the next segment,
            // a negative one takes them from the previous, so the total stays the same. The sign
            // is turned when the neighbour concerned is in contact, so that it keeps its frames.
            int32_t j = m / 2 - Random_Lcg(0, m - 1);
            if ((j > 0 && t[k + 1].contact) || (j < 0 && t[k - 1].contact)) j = -j;
            // A segment keeps at least one frame, so the frames still add up to the play.
            j = std::clamp(j, -(t[k - 1].move - 1), t[k].move - 1);
            if (j > 0) t[k].move = static_cast<int16_t>(t[k].move - j), t[k + 1].move = static_cast<int16_t>(t[k + 1].move + j);
            else if (j < 0) t[k - 1].move = static_cast<int16_t>(t[k - 1].move + j), t[k].move = static_cast<int16_t>(t[k].move - j);
        }
        auto v_with = [](const Track_Segment& s, int32_t move) { return move > 0 ? s.length * 80.0f / move : 1e9f; };
        for (int32_t k = 0; k < n; ++k) {
            Track_Segment& s = t[k];
            // seg_speed multiplies by 80, so 24 means 0.3 m per frame. A segment of 15 m in 40
            // frames scores 30 and borrows ten frames, giving 15 * 80 / 50 = 24. A neighbour lends
            // as long as it stays within the limit itself; when neither can, the segment stays
            // faster.
            while (seg_speed(s) > 24.0f || s.move <= 0) {
                if (k + 1 < n && t[k + 1].move > 1 && v_with(t[k + 1], t[k + 1].move - 1) <= 24.0f) --t[k + 1].move;
                else if (k > 0 && t[k - 1].move > 1 && v_with(t[k - 1], t[k - 1].move - 1) <= 24.0f) --t[k - 1].move;
                else break;
                ++s.move;
                if (seg_speed(s) < 24.0f) break;
            }
            float v = seg_speed(s);
            // A slow walk becomes a pause and a brisker walk: 1 m in 40 frames scores 2, so 20
            // frames go to wait and the other 20 score 4. wait + move does not change.
            while (v > 0.0f && v < 4.0f && s.move > 1) {
                --s.move, ++s.wait;
                v = seg_speed(s);
            }
        }
    }
}

// The ball flies straight from contact to contact.
void merge_ball() {
    Track_Segment* t = segs(22);
    int32_t& n = seg_count(22);
    // A segment without contact is folded into the one before, so that dx, dy lead straight to the
    // next contact. merged counts the folds, by which write_ball steps over the snapshots. k stays
    // put after a fold, because the next segment has moved into its place; the last segment is not
    // folded.
    for (int32_t k = 1; k < n - 1;) {
        if (t[k].contact) {
            ++k;
            continue;
        }
        Track_Segment& p = t[k - 1];
        p.move = static_cast<int16_t>(p.move + t[k].move);
        p.wait = static_cast<int16_t>(p.wait + t[k].wait);
        p.dx += t[k].dx, p.dy += t[k].dy, p.length += t[k].length;
        p.contact = t[k].contact;
        ++p.merged;
        std::memmove(&t[k], &t[k + 1], size_t(n - k - 1) * sizeof(Track_Segment));
        --n;
    }
}

// A straight run does not stop at each snapshot.
void smooth_runs() {
    auto sgn = [](float v) { return (v > 0.0f) - (v < 0.0f); };
    for (int a = 0; a < 22; ++a) {
        Track_Segment* t = segs(a);
        for (int32_t k = 1; k < seg_count(a); ++k) {
            const Track_Segment &p = t[k - 1], &s = t[k];
            if (s.contact) continue;
            bool same = false;
            if (s.dy == 0.0f && p.dy == 0.0f) same = sgn(s.dx) == sgn(p.dx);
            else if (s.dy != 0.0f && p.dy != 0.0f)
                same = std::fabs(s.dx / s.dy - p.dx / p.dy) < 0.3f && sgn(s.dx) == sgn(p.dx) && sgn(s.dy) == sgn(p.dy);
            if (!same) continue;
            // The pause moves ahead of the earlier segment, so both are run through without a halt
            // between them. Their frames add up as before, which keeps the player in step with the
            // others.
            t[k - 1].wait = static_cast<int16_t>(t[k - 1].wait + t[k].wait);
            t[k].wait = 0;
        }
    }
}

// Duel is just a plan: when its frame comes it turns into Tackle or Reaction, depending on how far
// the player moves.
enum Action { None, Gesture, Tackle, Reaction, Duel };

// A player's frames, segment by segment.
int32_t write_player(int a) {
    static const uint8_t reaction[6][2] = {{11, 1}, {12, 1}, {8, 0}, {8, 3}, {1, 1}, {1, 4}};
    const Track_Segment* t = segs(a);
    int32_t f = 0;
    Action act = None;
    int32_t act_start = 0, act_frames = 0;
    int pair = 0;
    for (int32_t k = 0; k < seg_count(a); ++k) {
        const Track_Segment& s = t[k];
        const int32_t frames = s.wait + s.move;
        const int32_t seg_start = f;
        const int d = s.direction;
        // Actions of this segment come from the events of the snapshot two after its start.
        Action pending = None;
        int32_t left = 0;
        if (act == None)
            if (const Scene_Snapshot* ev = nth(k + 2)) {
                const int o = named(ev->e[5]), c = named(ev->e[0]);
                if (o == a) {
                    pending = s.length > 4.0f ? Gesture : Reaction;
                    left = s.length > 4.0f ? 26 : 10;
                } else if (c == a && ev->e[1] == 9 && player_slot(o)) {
                    const Track_Segment* os = k < seg_count(o) ? &segs(o)[k] : nullptr;
                    const bool far = os && os->length > 8.0f;
                    pending = far ? Duel : Reaction;
                    left = far ? 4 : 10;
                } else if (ev->e[5] != 0) {
                    pending = Reaction;
                    left = 10;
                }
            }
        const int32_t action_at = seg_start + std::max<int32_t>(0, frames - left);
        const float sx = s.move > 0 ? s.dx / s.move : 0.0f, sy = s.move > 0 ? s.dy / s.move : 0.0f;
        const float step = std::sqrt(sx * sx + sy * sy);
        const float v = step * 40.0f;
        const bool standing = s.length < 0.5f / 1.2f;
        // A run or walk goes on from its last phase, so the legs do not jump at a segment border.
        // At 0.2 m per frame a run adds 0.4 to c, which brings the six phases round in 15 frames.
        float p0 = 4.0f;
        if (f > 0) {
            const int pk = kind_at(a, f - 1);
            if (pk == 1 || pk == 8) p0 = static_cast<float>(at(a, f - 1)->phase);
        }
        float c = 0.0f;
        float x = s.x, y = s.y;
        for (int32_t i = 0; i < frames; ++i, ++f) {
            int kind = 0, phase = 0;
            if (i >= s.wait) {
                if (i > s.wait) x += sx, y += sy;
                if (!standing) {
                    const bool run = v > 4.0f;
                    kind = run ? 1 : 8;
                    phase = static_cast<int>(p0 + c) % 6;
                    c += (run ? 2.0f : 4.0f) * step;
                }
            }
            if (pending != None && f == action_at) {
                act = pending, act_start = f, pending = None;
                if (act == Duel) {
                    const Track_Segment* nx = k + 1 < seg_count(a) ? &t[k + 1] : nullptr;
                    // Weighs the present movement against the next one in whole metres. When both
                    // sums are below 1 m, and so truncated to 0, the duel becomes a tackle,
                    // otherwise a reaction.
                    const int32_t da = static_cast<int32_t>(std::fabs(0.4f * s.dx) + std::fabs(0.6f * (nx ? nx->dx : 0.0f)));
                    const int32_t db = static_cast<int32_t>(std::fabs(0.4f * s.dy) + std::fabs(0.6f * (nx ? nx->dy : 0.0f)));
                    act = std::sqrt(float(da * da + db * db)) < 1.0f ? Tackle : Reaction;
                }
                act_frames = act == Reaction ? 20 : 60;
            }
            if (act != None) {
                const int32_t n = f - act_start;
                if (n >= act_frames) act = None;
                else if (act == Gesture) {
                    kind = 3;
                    phase = (n >= 5) + (n >= 10) + (n >= 53) + (n >= 60);
                } else if (act == Tackle) {
                    const int st = (n >= 5) + (n >= 11) + (n >= 20) + (n >= 50);
                    kind = st >= 4 ? 3 : 5;
                    phase = st >= 4 ? 3 : st;
                } else {
                    // A pose is drawn every eight frames and shown for five of them, with one
                    // neutral frame before and two after.
                    if (n % 8 == 0) pair = Random_Lcg(0, 5);
                    if (n % 8 >= 1 && n % 8 <= 5) kind = reaction[pair][0], phase = reaction[pair][1];
                    else kind = 0, phase = 0;
                }
            }
            put(a, f, x, y, d * 16 + kind, phase);
        }
    }
    return f - 1;
}

// The passer turns towards where the ball goes and kicks as it leaves.
void passer(int c, int32_t bf, int32_t M, int target) {
    // Rewrites poses that write_player has set, starting 40 frames before the ball leaves at bf.
    // For a flight of 40 frames the six kicking frames run from bf - 1 to bf + 4; standing frames
    // that follow keep the new direction.
    int32_t f = bf - 40;
    int d = dir_at(c, bf);
    int turn = wrap_turn(target - d);
    for (int32_t n = M; n >= 1; --n, ++f) {
        // Turning starts as late as possible, three frames to a step: with turn 2 the first step
        // comes at n 6 and the second at n 3, so he faces the target when the kick begins.
        if (3 * std::abs(turn) + 1 > n && turn != 0) {
            d = (d + (turn > 0 ? 1 : -1) + 8) % 8;
            turn += turn > 0 ? -1 : 1;
        }
        if (n == 1) break;
        set_dir(c, f, d);
    }
    d = target & 7;
    // The kick's phase runs 0.4, 0.7, ... in tenths, so that it is the same on every machine.
    for (int32_t k = 4; k / 10 < 2; k += 3, ++f)
        if (Track_Entry* e = at(c, f)) e->pose = static_cast<uint8_t>(d << 4 | 2), e->phase = static_cast<uint8_t>(k / 10);
    for (; kind_at(c, f) == 0; ++f) set_dir(c, f, d);
}

struct Cues {
    int32_t run = 0, pause = 0;
    bool full() const { return Scene_State.cue_count >= Scene_Cue_Frames; }
};

// The ball, merged segment by merged segment.
int32_t write_ball(Cues& cues) {
    const Track_Segment* t = segs(22);
    const int32_t F = Scene_State.frames;
    int32_t bf = 0, ev_index = 1;
    float lx = t[0].x, ly = t[0].y;
    for (int32_t k = 0; k < seg_count(22); ++k) {
        const Track_Segment& s = t[k];
        const Scene_Snapshot* ev = nth(ev_index);
        ev_index += 1 + s.merged;
        const int32_t n = s.wait + s.move;
        const float T = static_cast<float>(n + 1);
        const int c = ev ? named(ev->e[0]) : -1;
        const int mate = ev ? named(ev->e[8]) : -1;
        const bool two_part = ev && player_slot(mate) && ev->e[1] != 255;
        if (ev && player_slot(c) && (ev->e[1] == 1 || ev->e[7])) {
            int target = Direction_Index(s.dx, s.dy);
            const Scene_Snapshot* from = nth(k);
            if (player_slot(mate) && from)
                target = Direction_Index(from->x[mate] - from->x[c], from->y[mate] - from->y[c]);
            passer(c, bf, n, target);
        }
        // Commentary: planned for 3 frames before the (first part of the) flight ends.
        int32_t cue_at = -1;
        const bool urgent = ev && ev->lines[0] >= '1' && ev->lines[0] <= '3';
        // A relayed ball takes 40 % of the time to the mate and 60 % onwards. With n 40, T is 41,
        // n1 is 15 and n2 below is 24; with the frame at bf that makes exactly 40.
        const int32_t n1 = two_part ? static_cast<int32_t>(0.4f * T - 1.0f) : n;
        // A new line waits until the last one has run and its pause is over, unless its text
        // begins with 1, 2 or 3.
        if (ev && !cues.full() && ((cues.run <= 0 && cues.pause <= 0) || urgent)) {
            cue_at = bf + std::max<int32_t>(0, n1 - 3);
            cues.pause = 0;
        }
        float vz = 0.0f;
        if (two_part) vz = 1.0f + 2.0f * R() / 501.0f;
        else if (ev && ev->e[1] == 1) {
            vz = 2.5f + 3.0f * R() / 501.0f;
            if (s.length < 2.0f) vz /= 1.8f;
            if (s.length < 1.0f) vz /= 1.8f;
        }
        float x = s.x, y = s.y, h = 0.0f;
        auto frame = [&](int32_t f) {
            if (f == cue_at && cues.full() == false && Scene_State.cue_count <= 18) {
                const int32_t L = Loadcomment(Scene_State.cue_count, ev->lines + 80, ev->lines);
                if (L > 0) cues.pause = Random_Lcg(0, 29) + 20, cues.run = L / 3;
                if (f + cues.run < F - 80) Scene_State.cue_frames[Scene_State.cue_count++] = f;
            }
            if (cues.run > 0) --cues.run;
            else if (cues.pause > 0) --cues.pause;
        };
        auto write = [&](int32_t f) {
            // The ball's pose and phase hold its height in 1/256 m, low byte first: 1.5 m is 384,
            // stored as 128 and 1.
            const int32_t hh = static_cast<int32_t>(h * 256.0f);
            put(22, f, x, y, hh & 255, hh >> 8 & 255);
            lx = x, ly = y;
        };
        auto lift = [&]() {
            if (vz == 0.0f && h == 0.0f) return;
            // vz drops by a fixed amount per frame, so from 4 the ball climbs for 11 frames to
            // about 1.2 m. On the ground it bounces with 30 % of its speed; a bounce below 0.5
            // ends the flight, and lift then returns at once.
            h += 0.05f * vz;
            vz -= 0.367875f;
            if (h < 0.0f) {
                h = -h;
                vz = -0.3f * vz;
                if (vz < 0.5f) h = 0.0f, vz = 0.0f;
            }
        };
        write(bf);
        frame(bf);
        int32_t f = bf + 1;
        if (two_part) {
            const int32_t at_f = static_cast<int32_t>(bf + 0.4f * T);
            const Track_Entry* m = at(mate, std::min(at_f, F - 1));
            const float vx = (m ? m->x / 256 : 0) - s.x, vy = (m ? m->y / 256 : 0) - s.y;
            const float q = 0.4f * T;
            for (int32_t i = 0; i < n1; ++i, ++f) {
                x += vx / q, y += vy / q;
                lift();
                write(f), frame(f);
            }
            float wx, wy;
            // After the last segment there is no next start to aim for, so the ball comes back off
            // the mate by 40 % of the way it came.
            if (k + 1 < seg_count(22)) wx = t[k + 1].x - x, wy = t[k + 1].y - y;
            else wx = -0.4f * vx, wy = -0.4f * vy;
            const int32_t n2 = static_cast<int32_t>(0.6f * T);
            const float T2 = 0.6f * T;
            for (int32_t r = n2; r >= 1; --r, ++f) {
                x += 2.0f * r / T2 * wx / T2, y += 2.0f * r / T2 * wy / T2;
                lift();
                write(f), frame(f);
            }
        } else {
            for (int32_t r = n; r >= 1; --r, ++f) {
                // The step shrinks with r, so the ball leaves fast and slows down. With n 40 the
                // first frame covers 80 / 1681 of the way and the last 2 / 1681, in sum 40 / 41;
                // the next segment begins at its own x, y and closes the gap.
                x += 2.0f * r / T * s.dx / T, y += 2.0f * r / T * s.dy / T;
                lift();
                write(f), frame(f);
            }
        }
        bf += n;
    }
    for (int32_t f = bf + 1; f < F; ++f) put(22, f, lx, ly, 0, 0);
    return bf;
}

// The closing shot.
int32_t shot(int32_t P) {
    const int32_t F = Scene_State.frames;
    Scene_Snapshot* last = head();
    while (last->next) last = last->next;
    const int sh = std::clamp(named(last->e[0]), 0, 21);
    int32_t kick = -1;
    for (int32_t f = P - 1; f >= 0 && kick < 0; --f)
        if (kind_at(sh, f) == 2) kick = f;
    // The search finds the last of the six kicking frames, so going back 4 gives the second of
    // them. Without a kicking pose the shot starts at P - 41.
    kick = std::max(0, kick < 0 ? P - 41 : kick - 4);
    const float s = sh < 11 ? 1.0f : -1.0f;
    Scene_State.home_attacks = s > 0 ? 1 : 0;
    Schuss_Daten d;
    d.kick_frame = static_cast<int16_t>(kick);
    const Track_Entry* b = at(22, kick);
    d.ball_x = (b ? b->x / 256 : 52) - 52.5f;
    d.ball_y = (b ? b->y / 256 : 35) - 35.0f;
    d.ball_height = 0.0f;
    d.speed = 40.0f + (52.5f - std::fabs(d.ball_x));
    d.target_x = 51.5f * s;
    const bool goal = Scene_State.goal != 0;
    if (goal) {
        // About one goal in five is aimed within 2 m of the middle, the others 2 to 3.2 m to
        // either side: t 0.5 becomes 2.5 and t -0.5 becomes -2.5. Without a goal the aim is drawn
        // up to 5 m either way.
        if (5.0f * R() / 501.0f > 4.0f) d.target_y = 2.0f - 4.0f * R() / 501.0f;
        else {
            const float t = 1.2f - 2.4f * R() / 501.0f;
            d.target_y = t < 0.0f ? t - 2.0f : t + 2.0f;
        }
    } else d.target_y = 5.0f - 10.0f * R() / 501.0f;
    d.swerve = 0.0f;
    d.kicker = static_cast<uint8_t>(sh);
    d.animate_kicker = 0;
    d.receiver = -1;
    d.goal = goal ? 1 : 0;
    d.s = static_cast<int8_t>(s);
    d.frames = static_cast<int16_t>(F);
    d.celebration_x = Scene_Focus_Set ? Scene_Focus[0] : 0.0f;
    d.celebration_y = Scene_Focus_Set ? Scene_Focus[1] : 0.0f;
    d.keeper_reacts = 1;
    d.standing_from = P - 41;
    d.keeper_on_line = 0;
    const int keeper = s > 0 ? 11 : 0;
    d.keeper_x = Track_X(*at(keeper, kick));
    d.keeper_y = Track_Y(*at(keeper, kick));
    return Schuss_Simulieren(&d);
}

}  // namespace

// Works forward, so a corrected frame is the basis for the next. A jump of more than one step
// advances on odd frames and holds on even ones: for a change from 0 to 4 at frame 10, frames 10
// to 16 read 0, 1, 1, 2, 2, 3, 4.
void Track_Limit_Turns(int32_t P) {
    for (int a = 0; a < 22; ++a)
        for (int32_t f = 1; f < P; ++f) {
            const int prev = dir_at(a, f - 1), now = dir_at(a, f);
            const int turn = wrap_turn(now - prev);
            if (std::abs(turn) <= 1) continue;
            set_dir(a, f, f % 2 ? (prev + (turn > 0 ? 1 : 7)) % 8 : prev);
        }
}

// Parts two players who come closer than 0.3 m while both stand, walk or run; a pair in which one
// kicks or acts is passed over. From the first close frame it follows them to the frame where they
// are nearest and pushes there, fading out before and after.
void Track_Spacing(int32_t P) {
    auto d_at = [](int A, int B, int32_t f) { return dist(ex(A, f), ey(A, f), ex(B, f), ey(B, f)); };
    auto movable = [](int a, int32_t f) {
        const int k = kind_at(a, f);
        return k == 0 || k == 8 || k == 1;
    };
    auto push = [](int a, int32_t f, float px, float py) {
        if (Track_Entry* e = at(a, f)) {
            e->x = static_cast<int16_t>(static_cast<int32_t>(e->x + px * 256.0f));
            e->y = static_cast<int16_t>(static_cast<int32_t>(e->y + py * 256.0f));
        }
    };
    for (int32_t f = 0; f < P; ++f)
        for (int A = 0; A < 22; ++A)
            for (int B = A + 1; B < 22; ++B) {
                if (!movable(A, f) || !movable(B, f) || d_at(A, B, f) >= 0.3f) continue;
                int32_t k = 0;
                while (f + k + 2 < P && d_at(A, B, f + k + 1) < d_at(A, B, f + k)) ++k;
                const float d = d_at(A, B, f + k);
                float ax = 0, ay = 0, bx = 0, by = 0;
                if (f > 0) {
                    ax = float(at(A, f)->x - at(A, f - 1)->x), ay = float(at(A, f)->y - at(A, f - 1)->y);
                    bx = float(at(B, f)->x - at(B, f - 1)->x), by = float(at(B, f)->y - at(B, f - 1)->y);
                }
                float px, py;
                if (std::fabs(ax * by - bx * ay) < 1.0f) {
                    if (ax > 0 || ay > 0) px = ay, py = ax;
                    else px = by, py = bx;
                } else {
                    px = ex(A, f + k) - ex(B, f + k), py = ey(A, f + k) - ey(B, f + k);
                }
                const float len = std::sqrt(px * px + py * py);
                if (len > 0.0f) px /= len, py /= len;
                // With d 0.1 both are pushed 0.2 m in opposite directions, then 0.15 and 0.10 and
                // so on in the frames to either side, so that nobody jumps sideways from one frame
                // to the next.
                float a = 0.3f - d;
                push(A, f + k, a * px, a * py);
                push(B, f + k, -a * px, -a * py);
                for (int32_t j = 1;; ++j) {
                    a -= 0.05f;
                    if (a < 0.0f) break;
                    for (int32_t g : {f + k + j, f + k - j})
                        if (g >= 0 && g < P) push(A, g, a * px, a * py), push(B, g, -a * px, -a * py);
                }
            }
}

void AniLoad_Free() {
    // next is read before its node is freed. Pointers and counts go back to null and 0, so a
    // repeated call, as on a failed load, finds no list left.
    for (Scene_Snapshot* n = head(); n;) {
        Scene_Snapshot* next = n->next;
        Scene_Free(n);
        n = next;
    }
    Scene_State.snapshots = nullptr;
    for (int a = 0; a < 23; ++a) {
        Scene_Free(Scene_State.segments[a]);
        Scene_State.segments[a] = nullptr;
        Scene_State.segment_counts[a] = 0;
    }
}

// Returns 1 with a finished track, or 0 when the recording cannot be read, holds just one snapshot
// or an allocation fails. The previous scene is released first, so it is gone even when the new
// one fails.
int32_t AniLoad(const uint8_t* recording, int32_t length) {
    trace("AniLoad 1");
    AniLoad_Free();
    Track_Release();
    Scene_State.rate = 1.8f;
    Scene_State.scene_marker = 0;
    Scene_State.near_miss = 1;
    Scene_Camera_Presets = 0;
    Scene_State.out_frame = Scene_State.target_frame = 99999;
    Scene_State.goal_line_frame = -1;
    Scene_State.cue_count = -1;
    Scene_State.next_cue = 0;
    Scene_State.cut_short = 0;
    Scene_State.end_marker = 0;
    Scene_State.commentary_wanted = 1;
    Scene_State.kicker_slot = Scene_State.second_slot = 255;
    Scene_State.playback_flags[0] = Scene_State.playback_flags[1] = 0;
    std::memset(Scene_State.present, 0, sizeof Scene_State.present);
    int32_t end_code = 0;
    if (!read_snapshots(recording, length, &end_code)) {
        AniLoad_Free();
        return 0;
    }
    Scene_State.goal = end_code == 3 ? 1 : 0;
    Scene_State.goal_copy = static_cast<uint8_t>(Scene_State.goal);
    if (end_code == 2 || end_code == 5) Scene_State.end_marker = 1;
    // q is -1 when slot 0 stands left of slot 11, so repair moves slots 0-10 to the left and 11-21
    // to the right, towards their own keepers.
    const float q = head()->x[0] <= head()->x[11] ? -1.0f : 1.0f;
    trace("AniLoad 10");
    repair(q);
    keepers_out();
    Scene_Snapshot* last = head();
    int32_t nodes = 1;
    for (; last->next; last = last->next) ++nodes;
    if (last->e[2] == 1 && last->x[22] > 45.0f) last->e[7] = 1;
    const bool with_shot = last->e[7] || Scene_State.goal;
    // write_ball has the ball kicked and lifted when event byte 1 is 1, so a play that ends in a
    // shot gets that value if it had 0.
    if (with_shot && last->e[1] == 0) last->e[1] = 1;
    trace("AniLoad 29");
    if (nodes < 2 || !build_segments(nodes - 1)) {
        AniLoad_Free();
        return 0;
    }
    trace("AniLoad 30");
    // timing creates the pauses that smooth_runs moves, so it comes first. The ball gets no
    // jitter: merge_ball adds up whole segments, so its contacts fall on multiples of 40 frames.
    timing();
    merge_ball();
    smooth_runs();
    // Counted on actor 0, because the ball may have fewer segments after merging. Six snapshots
    // make 5 segments and P 200; a shot adds another 200 frames, so F is 400.
    const int32_t P = kSeg * seg_count(0);
    const int32_t F = kSeg * (seg_count(0) + (with_shot ? 5 : 0));
    if (!Track_Allocate(F)) {
        AniLoad_Free();
        return 0;
    }
    Scene_State.last_frame = static_cast<int16_t>(F);
    trace("AniLoad 35");
    int32_t last_written[22];
    for (int a = 0; a < 22; ++a) last_written[a] = write_player(a);
    trace("AniLoad 36");
    Scene_State.cue_count = 0;
    Cues cues;
    write_ball(cues);
    if (cues.run > 0) Scene_State.cut_short = 1;
    trace("AniLoad 37");
    // Every player holds his last pose; a shot then rewrites those it moves.
    for (int a = 0; a < 22; ++a) {
        // The pose held is that of the frame before the last written one; the lower clamp keeps
        // that index from falling below 0.
        const int32_t lw = std::clamp(last_written[a], 1, F - 1);
        const Track_Entry hold = *at(a, lw - 1);
        for (int32_t f = lw; f < F; ++f) *at(a, f) = hold;
    }
    if (with_shot) Scene_State.last_frame = static_cast<int16_t>(shot(P) + 40);
    trace("AniLoad 38");
    // Both corrections follow the shot, which may rewrite players' frames, and end at P, so the
    // frames added for the shot are not gone through.
    Track_Limit_Turns(P);
    trace("AniLoad 39");
    Track_Spacing(P);
    trace("AniLoad 40");
    Scene_State.current_frame = -1;
    trace("Ani Load Ende");
    return 1;
}
