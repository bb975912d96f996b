// The people sprite files and the shadow of the default installation, drawn by code.
//
// A figure is modelled on the ground plane (x east on screen, y towards the viewer, halved on
// screen) with heights above the feet: hips, shoulders and head as joints, legs and arms as
// shaded capsules. Each part (legs, body with arms, head with hair and face, hat, weapon) is
// drawn on its own canvas and cropped, so the map's blitter can put a person together from
// any look. Facings follow the people's direction numbering: 0 towards the viewer, then
// clockwise on screen (1 down-left, 2 left, 4 away, 6 right).
#include "datakit/quellatro/people_sprites.h"

#include <algorithm>
#include <cmath>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/canvas.h"
#include "datakit/quellatro/palette.h"

namespace datakit::quellatro {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Part canvases: wide enough for a lying figure, the feet at the reference point.
constexpr int kCanvasW = 128, kCanvasH = 72;
// The feet stand on column 64, half the canvas width, and row 66. The police helmet is the tallest
// shape: height 60 plus radius 5 lands on row 1, while six rows remain from the feet down for toes
// and forward steps. A taller figure or hat needs more canvas rows and a larger kRefY.
constexpr int kRefX = 64, kRefY = 66;

// makeAnimation takes the family as number % 4, so these values are tied to the animation
// numbering and cannot be reordered on their own.
enum Family { kStand = 0, kWalk = 1, kShoot = 2, kFall = 3 };

struct Tone {
    int ramp;
    int level;
};

// Clamping lets callers stack light and rim changes without leaving the ramp: level 1 with a delta
// of -5 gives level 0.
uint8_t shade(Tone t, int delta) { return pal::ramp(t.ramp, std::clamp(t.level + delta, 0, 15)); }

// A position in one of the colour lists is the variant number stored in a look. The last coat and
// the last hat belong to the police, and hatShape, appendBlock and defaultPeopleSprites rely on
// that.
struct Style {
    int walkFrames;
    bool blood;
    std::vector<Tone> legs, coats, hats;
    std::vector<std::pair<Tone, Tone>> heads;  // skin, hair
    int civilianGroups;
};

// Hat shapes by variant; the police helmet is always the last hat.
enum HatShape { kFedora, kCap, kBowler, kHelmet };

const Tone kSkinLight{7, 12}, kSkinMid{7, 9}, kSkinDark{4, 6};
const Tone kHairBlack{15, 1}, kHairBrown{14, 5}, kHairBlond{3, 12};
const Tone kPoliceCoat{12, 4}, kPoliceHat{1, 3};

// The set decides two independent things: the size of the wardrobe with the number of walk frames,
// and whether the lying figure has a pool of blood. Legs variant 2 is the same tone in both
// wardrobes because the police uniform picks it by number.
Style styleOf(PeopleSet set) {
    Style s;
    const bool small = set == PeopleSet::Small || set == PeopleSet::SmallGerman;
    s.blood = set == PeopleSet::Full || set == PeopleSet::Small;
    if (small) {
        s.walkFrames = 4;
        s.legs = {{15, 3}, {14, 4}, {1, 3}};
        s.coats = {{14, 6}, {15, 5}, {15, 2}, {4, 8}, kPoliceCoat};
        s.hats = {{15, 4}, {14, 6}, kPoliceHat};
        s.heads = {{kSkinLight, kHairBlack}, {kSkinMid, kHairBrown}, {kSkinDark, kHairBlack}, {kSkinLight, kHairBlond}};
        s.civilianGroups = 10;
    } else {
        s.walkFrames = 6;
        s.legs = {{15, 3}, {14, 4}, {1, 3}, {7, 7}};
        s.coats = {{14, 6}, {15, 5}, {1, 4}, {8, 5}, {15, 2}, {4, 8}, {5, 5}, kPoliceCoat};
        s.hats = {{15, 4}, {14, 6}, {15, 1}, kPoliceHat};
        s.heads = {{kSkinLight, kHairBlack}, {kSkinLight, kHairBlond}, {kSkinMid, kHairBrown},
                   {kSkinMid, kHairBlack},   {kSkinDark, kHairBlack},  {kSkinLight, kHairBrown}};
        s.civilianGroups = 22;
    }
    return s;
}

// With three hats there are two civilian ones, so the remainder by 2 gives fedora and cap; with
// four hats the bowler joins as variant 2.
HatShape hatShape(const Style& s, int variant) {
    if (variant == static_cast<int>(s.hats.size()) - 1) return kHelmet;
    static const HatShape civil[] = {kFedora, kCap, kBowler};
    return civil[variant % (s.hats.size() == 3 ? 2 : 3)];
}

// Serves both for points on the ground plane and for canvas pixels; Pose::screen turns the first
// into the second.
struct Vec {
    double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }

// One picture's pose: where the joints are, already on screen.
struct Pose {
    // Unit vectors. Facing 0 gives d = (0, 1) and l = (1, 0); facing 2 of 8 gives d = (-1, 0) and
    // l = (0, 1).
    Vec d, l;              // facing and lateral direction on the ground plane
    double rot = 0;        // falling: rotation about the feet (radians, signed)
    double shiftX = 0;     // falling: keeps the lying figure centred on the point
    // Index 0 is the side at +l and index 1 the side at -l, so side 0 is on the right of the
    // screen when the figure faces the viewer.
    Vec hip[2], knee[2], foot[2], toe[2], shoulder[2], hand[2];
    // makePose replaces this default: 5.5 seen from the front or back, 3.5 seen from the side.
    double torsoRadius = 5;
    bool shooting = false;
    bool lying = false;
    int nearSide = 0;  // the side (0 or 1) nearer the viewer, drawn last

    // Ground point (x, y) at height h to canvas pixels.
    Vec screen(Vec g, double h) const {
        // Depth is halved and height counts upwards, so it is subtracted: ground point (0, 8) at
        // height 24 becomes (0, -20), which is canvas pixel (64, 46) for an upright figure.
        const Vec p{g.x, g.y * 0.5 - h};
        // The rotation follows the projection, so a falling figure turns as a flat picture about
        // the feet. At a quarter turn, height becomes horizontal distance from the feet.
        const double c = std::cos(rot), s = std::sin(rot);
        return {kRefX + shiftX + p.x * c - p.y * s, kRefY + p.x * s + p.y * c};
    }
};

// Builds the joints on the ground plane and projects them at once, so the part painters work with
// pixels. The angle is a share of the full circle, which lets 8 and 16 facings use the same code:
// facing 3 of 8 and facing 6 of 16 are the same direction.
Pose makePose(Family family, int facing, int facings, int frame, int frames) {
    Pose p;
    const double phi = 2 * kPi * facing / facings;
    p.d = {-std::sin(phi), std::cos(phi)};
    p.l = {std::cos(phi), std::sin(phi)};
    // A larger ground y is closer to the viewer, so side 0 is near when l points down the screen
    // or straight across it.
    p.nearSide = p.l.y >= 0 ? 0 : 1;
    double stride = 0;
    // One sine wave covers the cycle: four frames give 0, 6, 0 and -6, six frames give about 0,
    // 5.2, 5.2, 0, -5.2 and -5.2. The last frame therefore leads back into the first.
    if (family == kWalk) stride = 6.0 * std::sin(2 * kPi * frame / frames);
    if (family == kFall) {
        static const double angles[] = {0.45, 1.0, kPi / 2};
        const double dir = -p.d.x >= 0 ? 1 : -1;  // falls backwards
        p.rot = -dir * angles[std::min(frame, 2)];
        // The feet move against the lean, by 26 pixels in the last frame. A head at height 50 then
        // lies 24 pixels to one side of the reference column and the feet 26 to the other, which
        // keeps the figure on the canvas.
        p.shiftX = dir * std::sin(angles[std::min(frame, 2)]) * 26;
        p.lying = frame == 2;
    }
    p.shooting = family == kShoot;
    for (int side = 0; side < 2; ++side) {
        const double sgn = side == 0 ? 1 : -1;
        // The two legs are half a cycle apart, so one goes forward by as much as the other goes
        // back.
        const double step = side == 0 ? stride : -stride;
        const Vec hipG = p.l * (3.2 * sgn);
        const Vec footG = p.l * (2.8 * sgn) + p.d * step;
        // The knee is halfway between hip and foot, pushed 1.5 units forward so the leg bends the
        // right way in every facing.
        const Vec kneeG = (hipG + footG) * 0.5 + p.d * 1.5;
        p.hip[side] = p.screen(hipG, 24);
        p.knee[side] = p.screen(kneeG, 12);
        p.foot[side] = p.screen(footG, 1.5);
        p.toe[side] = p.screen(footG + p.d * 2.5, 1);
        const Vec shoulderG = p.l * (5.2 * sgn);
        p.shoulder[side] = p.screen(shoulderG, 41);
        if (p.shooting) {
            // Both hands meet in front of the chest, 3.2 units apart. drawWeapon takes its grip
            // from their midpoint, so moving them moves the weapon too.
            p.hand[side] = p.screen(p.l * (1.6 * sgn) + p.d * 9, 36);
        } else if (family == kFall) {
            p.hand[side] = p.screen(p.l * (8.5 * sgn) + p.d * -2, 33);
        } else {
            // The arm swings against the leg of its own side, at 0.8 of the step.
            p.hand[side] = p.screen(p.l * (6.2 * sgn) - p.d * (step * 0.8), 27);
        }
    }
    // The torso is an ellipse on the ground plane, 5 across and 3 deep.
    p.torsoRadius = std::sqrt(25 * p.l.x * p.l.x + 9 * p.d.x * p.d.x) + 0.5;
    return p;
}

// Draws shapes straight into a canvas it only refers to, so the canvas must outlive the painter.
// Later shapes cover earlier ones, which makes the order of calls the depth order.
class Painter {
public:
    explicit Painter(Canvas& c) : m_c(c) {}

    // A shaded capsule: lit from the left, a darker rim.
    void capsule(Vec a, Vec b, double r, Tone t) {
        // The loops cover the box around both end circles with a pixel to spare, and the distance
        // test below picks out the shape.
        const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r)) - 1;
        const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r)) + 1;
        const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r)) - 1;
        const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r)) + 1;
        const Vec ab = b - a;
        const double len2 = ab.x * ab.x + ab.y * ab.y;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec p{x + 0.5, y + 0.5};
                // u is the position along the axis of the point nearest to this pixel. A disc has
                // both ends in one place, so the zero length is caught before the division.
                double u = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
                u = std::clamp(u, 0.0, 1.0);
                const Vec q = a + ab * u;
                const double dx = p.x - q.x, dy = p.y - q.y;
                const double dist = std::sqrt(dx * dx + dy * dy);
                if (dist > r) continue;
                // Light depends on the canvas offset from the axis and so stays on the left when
                // the figure is turned. With radius 6, pixels more than 2 left of the axis gain
                // two levels and those more than 2 right lose two.
                int delta = dx < -r / 3 ? 2 : (dx > r / 3 ? -2 : 0);
                // The rim takes three more levels, down to -5 on the shaded side. Shapes of radius
                // 1.2 or less skip it, since the rim would swallow nearly the whole shape.
                if (dist > r - 0.8 && r > 1.2) delta -= 3;
                m_c.put(x, y, shade(t, delta));
            }
    }
    void disc(Vec c, double r, Tone t) { capsule(c, c, r, t); }
    // Rounding down instead of towards zero keeps a point just left of or above the canvas from
    // landing on its first column or row.
    void dot(Vec c, uint8_t colour) {
        m_c.put(static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)), colour);
    }

private:
    Canvas& m_c;
};

void drawLegs(Canvas& c, const Pose& p, Tone trousers) {
    Painter paint(c);
    const Tone shoe{15, 1};
    // The far leg comes first so that the near one covers it where they cross.
    for (int side : {1 - p.nearSide, p.nearSide}) {
        paint.capsule(p.hip[side], p.knee[side], 2.3, trousers);
        paint.capsule(p.knee[side], p.foot[side], 2.1, trousers);
        paint.capsule(p.foot[side], p.toe[side], 1.6, shoe);
    }
}

// Paints from back to front: blood, far arm, torso, coat front, near arm. Changing the order would
// put the far arm over the coat or hide the near one.
void drawBody(Canvas& c, const Pose& p, Tone coat, bool police, bool blood) {
    Painter paint(c);
    if (p.lying && blood) {
        const Vec centre = p.screen({0, 0}, 30);
        // Seven overlapping discs, 2.2 pixels apart, form a pool 3.5 pixels below the middle of
        // the body. The odd ones sit a pixel lower to roughen the edge. The offsets are canvas
        // pixels, so the pool stays level although the body is turned.
        for (int i = -3; i <= 3; ++i) paint.disc(centre + Vec{i * 2.2, 3.5 + (i & 1)}, 3.2, Tone{0, 5});
    }
    // One level darker than the coat, so the arms stand out against the torso.
    const Tone sleeve{coat.ramp, coat.level - 1};
    // The hands have one fixed tone because a body picture is combined with any head and cannot
    // know its skin.
    const Tone hand{7, 9};
    const int far = 1 - p.nearSide;
    paint.capsule(p.shoulder[far], p.hand[far], 1.7, sleeve);
    paint.disc(p.hand[far], 1.5, hand);
    const Vec waist = p.screen({0, 0}, 26), chest = p.screen({0, 0}, 40);
    paint.capsule(waist, chest, p.torsoRadius, coat);
    // True for facings 0, 1 and 7 of 8, and for seven of the 16 shooting facings.
    if (p.d.y > 0.3) {
        // Front of the coat: lapels or the police buttons.
        const Vec front = p.d * 2.0;
        // Police get four buttons, at heights 29, 32, 35 and 38; other coats get eleven dots one
        // unit apart, which join into a line on an upright figure.
        for (double h = 29; h <= 39; h += police ? 3.0 : 1.0) {
            const Vec at = p.screen(front, h);
            paint.dot(at, police ? pal::kGold : shade(coat, 4));
        }
    }
    paint.capsule(p.shoulder[p.nearSide], p.hand[p.nearSide], 1.7, sleeve);
    paint.disc(p.hand[p.nearSide], 1.5, hand);
}

void drawHead(Canvas& c, const Pose& p, Tone skin, Tone hair) {
    Painter paint(c);
    const Vec centre = p.screen({0, 0}, 50);
    const double r = 5.4;
    paint.disc(centre, r, skin);
    // Hair: the back of the head and the crown.
    const Vec back = p.screen(p.d * -1.6, 51.5);
    // The hair goes on its own canvas first, so it can be copied pixel by pixel and only where the
    // head already has skin. Colour 0 counts as empty on both canvases.
    Canvas hairMask(c.width, c.height);
    Painter(hairMask).disc(back, r - 0.4, hair);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            if (!hairMask.at(x, y) || !c.at(x, y)) continue;
            // In the turned frame of a falling figure, "above" follows the body.
            const double up = (x + 0.5 - centre.x) * std::sin(p.rot) - (y + 0.5 - centre.y) * std::cos(p.rot);
            // Seen from behind, the whole hair disc shows; otherwise just the crown, more than 1.2
            // pixels above the head's centre, leaving the face free.
            if (p.d.y < -0.3 || up > 1.2) c.put(x, y, hairMask.at(x, y));
        }
    if (p.d.y > -0.2) {
        const uint8_t eye = pal::ramp(15, 0);
        for (int side = 0; side < 2; ++side) {
            const Vec at = p.screen(p.d * 4.6 + p.l * (side ? 2.0 : -2.0), 51);
            if ((p.l * (side ? 2.0 : -2.0)).y > -2.5 || p.d.y > 0.5) paint.dot(at, eye);
        }
        paint.dot(p.screen(p.d * 4.0, 47.5), shade(skin, -4));  // mouth
    }
    // At 5.8 units the dot lies outside the head's radius of 5.4, so a figure in profile gets a
    // nose on its outline.
    if (std::fabs(p.d.x) > 0.5) paint.dot(p.screen(p.d * 5.8, 49.5), shade(skin, -2));
}

// The crown of the head is at height 55.4, and the shapes start around there. Brims run along l
// and the cap's peak along d, so they turn and foreshorten with the facing.
void drawHat(Canvas& c, const Pose& p, HatShape shape, Tone t) {
    Painter paint(c);
    switch (shape) {
    case kFedora:
        paint.capsule(p.screen(p.l * -7.0, 54.5), p.screen(p.l * 7.0, 54.5), 1.2, t);
        paint.capsule(p.screen({0, 0}, 56), p.screen({0, 0}, 59), 3.8, t);
        // Painted last, so the dark band lies over both the brim and the crown.
        paint.capsule(p.screen(p.l * -3.6, 55.6), p.screen(p.l * 3.6, 55.6), 0.8, Tone{15, 1});
        break;
    case kCap:
        paint.capsule(p.screen(p.l * -3.2, 56), p.screen(p.l * 3.2, 56), 2.4, t);
        paint.capsule(p.screen(p.d * 3.0, 54.5), p.screen(p.d * 6.0, 54.5), 1.3, Tone{t.ramp, t.level - 2});
        break;
    case kBowler:
        paint.capsule(p.screen(p.l * -6.0, 54.5), p.screen(p.l * 6.0, 54.5), 0.9, t);
        paint.disc(p.screen({0, 0}, 57.5), 4.3, t);
        break;
    case kHelmet:
        paint.capsule(p.screen({0, 0}, 55.5), p.screen({0, 0}, 60), 5.0, t);
        if (p.d.y > 0) paint.disc(p.screen(p.d * 4.2, 57), 1.0, Tone{3, 12});
        break;
    }
}

// Called for shooting poses, where both hands are held in front; the weapon's block contains no
// others.
void drawWeapon(Canvas& c, const Pose& p, int variant) {
    Painter paint(c);
    const Tone metal{15, 3};
    const Vec hands = (p.hand[0] + p.hand[1]) * 0.5;
    // The difference of two projected points removes the canvas origin and leaves the facing's
    // direction on screen, with depth already halved.
    const Vec ahead = p.screen(p.d * 9, 36) - p.screen({0, 0}, 36);
    // The projected length runs from 4.5 towards or away from the viewer to 9 sideways. Dividing
    // by it gives the weapon the same length in pixels in every facing.
    const double k = 1.0 / std::max(1.0, std::sqrt(ahead.x * ahead.x + ahead.y * ahead.y));
    const Vec unit = ahead * k;
    if (variant == 0) {
        paint.capsule(hands, hands + unit * 5.5, 1.0, metal);
    } else {
        paint.capsule(hands - unit * 4, hands + unit * 12, 1.3, metal);
        // The disc is moved down in canvas pixels, so it hangs below the barrel whatever the
        // facing.
        paint.disc(hands + unit * 2.5 + Vec{0, 2}, 2.2, Tone{14, 3});
    }
}

// A part canvas cropped to its pixels; the anchor keeps the reference point.
PeopleImage cropped(const Canvas& c) {
    // The bounds start inside out, so the first pixel found sets all four, and x1 still at -1
    // means an empty canvas.
    int x0 = c.width, y0 = c.height, x1 = -1, y1 = -1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.at(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    PeopleImage img;
    // The anchors describe the full canvas, not the cropped picture: half of 128 is kRefX, and the
    // height is the row of the feet. Being equal for all parts, they let the offsets line the
    // parts up.
    img.anchorWidth = kCanvasW;
    img.anchorHeight = kRefY;
    // An empty part still becomes an entry in the image list; dropping it would shift the pictures
    // after it in the block.
    if (x1 < 0) return img;
    img.width = static_cast<int16_t>(x1 - x0 + 1);
    img.height = static_cast<int16_t>(y1 - y0 + 1);
    img.xOffset = static_cast<int16_t>(x0);
    img.yOffset = static_cast<int16_t>(y0);
    img.pixels.reserve(static_cast<size_t>(img.width) * img.height);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) img.pixels.push_back(c.at(x, y));
    return img;
}

// The pictures of one variant block, in block order: standing (8 facings), walking (8 x W),
// shooting (16 x 2), falling (8 x 3); the weapon's block holds the shooting pictures only.
struct PoseKey {
    Family family;
    int facing, facings, frame, frames;
};

// The order here and the arithmetic in poseOffset describe the same layout and must change
// together. A block has 112 pictures with six walk frames, 96 with four, and 32 for a weapon.
std::vector<PoseKey> blockPoses(const Style& s, bool weaponOnly) {
    std::vector<PoseKey> keys;
    if (!weaponOnly) {
        for (int f = 0; f < 8; ++f) keys.push_back({kStand, f, 8, 0, 1});
        for (int f = 0; f < 8; ++f)
            for (int k = 0; k < s.walkFrames; ++k) keys.push_back({kWalk, f, 8, k, s.walkFrames});
    }
    for (int f = 0; f < 16; ++f)
        for (int k = 0; k < 2; ++k) keys.push_back({kShoot, f, 16, k, 2});
    if (!weaponOnly)
        for (int f = 0; f < 8; ++f)
            for (int k = 0; k < 3; ++k) keys.push_back({kFall, f, 8, k, 3});
    return keys;
}

// Gives a picture's place within its variant block. With six walk frames shooting starts at 56 and
// falling at 88, so falling facing 2, frame 1 is 88 + 6 + 1 = 95.
int16_t poseOffset(const Style& s, Family family, int facing, int frame, bool weapon) {
    const int walk = 8, shoot = 8 + 8 * s.walkFrames, fall = shoot + 32;
    switch (family) {
    case kStand: return static_cast<int16_t>(facing);
    case kWalk: return static_cast<int16_t>(walk + facing * s.walkFrames + frame);
    // A weapon block has nothing before its shooting pictures, so it counts from 0.
    case kShoot: return static_cast<int16_t>((weapon ? 0 : shoot) + facing * 2 + frame);
    case kFall: return static_cast<int16_t>(fall + facing * 3 + frame);
    }
    return 0;
}

PeopleAnimation makeAnimation(const Style& s, int number) {
    const auto family = static_cast<Family>(number % 4);
    const int facings = family == kShoot ? 16 : 8;
    const int frames = family == kWalk ? s.walkFrames : family == kShoot ? 2 : family == kFall ? 3 : 1;
    // Animations 1 and 5 of each eight are both walks with the same pictures; they differ in this
    // byte, 4 for the first and 8 for the second. Other families store 0.
    const uint8_t step = family == kWalk ? (number % 8 == 5 ? 8 : 4) : 0;
    PeopleAnimation a;
    a.facings.resize(static_cast<size_t>(facings));
    for (int f = 0; f < facings; ++f) {
        // The small margin keeps the exactly sideways facings, 4 and 12 of 16, out of the away
        // group despite rounding in the cosine.
        const bool away = std::cos(2 * kPi * f / facings) < -0.01;
        for (int k = 0; k < frames; ++k) {
            PeopleFrame frame;
            frame.frameByte = step;
            auto add = [&](PeopleSlot slot) {
                frame.parts.slots.push_back(slot);
                // The number is relative to a variant block, whose start appendBlock records in
                // the layer table. One animation therefore serves every combination of clothes.
                frame.parts.images.push_back(poseOffset(s, family, f, k, slot == kSlotWeapon));
            };
            // Drawn from the last part to the first, each only where nothing is yet: the last
            // part is the frontmost.
            if (family == kShoot && away) add(kSlotWeapon);
            add(kSlotLegs);
            add(kSlotBody);
            add(kSlotHead);
            add(kSlotHat);
            if (family == kShoot && !away) add(kSlotWeapon);
            a.facings[static_cast<size_t>(f)].push_back(std::move(frame));
        }
    }
    return a;
}

// Notes where the block begins, then appends one picture per pose. The table position comes from
// the order of the calls, so the variants of a slot must be appended from 0 upwards without gaps.
void appendBlock(PeopleSpriteFile& file, const Style& s, PeopleSlot slot, int variant) {
    file.layers[slot].push_back(static_cast<int32_t>(file.images.size()));
    for (const PoseKey& key : blockPoses(s, slot == kSlotWeapon)) {
        const Pose p = makePose(key.family, key.facing, key.facings, key.frame, key.frames);
        Canvas c(kCanvasW, kCanvasH);
        switch (slot) {
        case kSlotLegs: drawLegs(c, p, s.legs[static_cast<size_t>(variant)]); break;
        case kSlotBody: {
            const bool police = variant == static_cast<int>(s.coats.size()) - 1;
            drawBody(c, p, s.coats[static_cast<size_t>(variant)], police, s.blood);
            break;
        }
        case kSlotHead:
            drawHead(c, p, s.heads[static_cast<size_t>(variant)].first, s.heads[static_cast<size_t>(variant)].second);
            break;
        case kSlotHat: drawHat(c, p, hatShape(s, variant), s.hats[static_cast<size_t>(variant)]); break;
        case kSlotWeapon: drawWeapon(c, p, variant); break;
        }
        file.images.push_back(cropped(c));
    }
}

}  // namespace

// Writes the five sections in a fixed order and notes the byte position at which each begins.
// Counts have different widths per section, so a longer list must still fit its field, for example
// 255 for animations.
std::vector<uint8_t> buildPeopleSpriteFile(const PeopleSpriteFile& file, PeopleSpriteOffsets* offsets) {
    ByteWriter w;
    PeopleSpriteOffsets at;
    at.looks = w.size();
    w.i16(static_cast<int16_t>(file.looks.size()));
    for (const auto& look : file.looks) w.bytes(look.data(), look.size());
    at.lookLists = w.size();
    w.i16(static_cast<int16_t>(file.lookLists.size()));
    // Both lists of an entry are written in turn, each with its own count: citizens, then police.
    for (const PeopleLookList& list : file.lookLists)
        for (const auto* values : {&list.first, &list.second}) {
            w.i32(static_cast<int32_t>(values->size()));
            for (int16_t v : *values) w.i16(v);
        }
    at.animations = w.size();
    w.u8(static_cast<uint8_t>(file.animations.size()));
    for (const PeopleAnimation& a : file.animations) {
        w.u8(static_cast<uint8_t>(a.facings.size()));
        for (const auto& frames : a.facings) {
            w.u8(static_cast<uint8_t>(frames.size()));
            for (const PeopleFrame& f : frames) {
                // One count stands for images and slots alike, so the two vectors must have equal
                // length. All image numbers come first, then all slots.
                w.u8(static_cast<uint8_t>(f.parts.images.size()));
                for (int16_t n : f.parts.images) w.i16(n);
                for (uint8_t slot : f.parts.slots) w.u8(slot);
                w.u8(f.frameByte);
            }
        }
    }
    at.images = w.size();
    w.i32(static_cast<int32_t>(file.images.size()));
    for (const PeopleImage& img : file.images) {
        w.i16(img.width);
        w.i16(img.height);
        w.i16(img.xOffset);
        w.i16(img.yOffset);
        w.i16(img.anchorWidth);
        w.i16(img.anchorHeight);
        w.u32(img.value);
        // No pixel count is written; the size follows from width times height, which cropped()
        // guarantees for its pictures.
        w.bytes(img.pixels);
    }
    at.layers = w.size();
    // The number of tables is not stored, just the length of each, so a reader has to know how
    // many layers there are.
    for (const auto& table : file.layers) {
        w.u8(static_cast<uint8_t>(table.size()));
        for (int32_t n : table) w.i32(n);
    }
    if (offsets) *offsets = at;
    return std::move(w.data());
}

bool writePeopleSpriteFile(const std::filesystem::path& path, const PeopleSpriteFile& file) {
    return writeFile(path, buildPeopleSpriteFile(file));
}

// Animations come first, then the part blocks, then the looks that pick variants from them. The
// full wardrobe gives 22 clothing blocks of 112 pictures and two weapon blocks of 32, 2528 in all.
PeopleSpriteFile defaultPeopleSprites(PeopleSet set) {
    const Style s = styleOf(set);
    PeopleSpriteFile file;
    for (int a = 0; a < kPeopleAnimations; ++a) file.animations.push_back(makeAnimation(s, a));
    for (int v = 0; v < static_cast<int>(s.legs.size()); ++v) appendBlock(file, s, kSlotLegs, v);
    for (int v = 0; v < static_cast<int>(s.coats.size()); ++v) appendBlock(file, s, kSlotBody, v);
    for (int v = 0; v < static_cast<int>(s.heads.size()); ++v) appendBlock(file, s, kSlotHead, v);
    for (int v = 0; v < static_cast<int>(s.hats.size()); ++v) appendBlock(file, s, kSlotHat, v);
    for (int v = 0; v < 2; ++v) appendBlock(file, s, kSlotWeapon, v);

    // Looks come in groups of four (a person's sprite index is 4 x a look-list entry plus its
    // sprite variant): plain, with a hat, armed, armed with a hat. The last two groups wear
    // the police uniform and always their helmet.
    const int legs = static_cast<int>(s.legs.size()), coats = static_cast<int>(s.coats.size());
    const int heads = static_cast<int>(s.heads.size()), hats = static_cast<int>(s.hats.size());
    const int groups = s.civilianGroups + 2;
    // The seed depends on the set alone. Adding, removing or reordering draws in the loop changes
    // the looks of the groups that follow.
    DetRandom rnd(0x50E0u + static_cast<uint32_t>(set));
    for (int g = 0; g < groups; ++g) {
        const bool police = g >= s.civilianGroups;
        const int leg = police ? std::min(2, legs - 1) : rnd.range(0, legs - 1);
        // Ending at coats - 2 keeps the police coat, the last one, away from civilians; the hat
        // below works the same way.
        const int coat = police ? coats - 1 : rnd.range(0, coats - 2);
        const int head = rnd.range(0, heads - 1);
        const int hat = police ? hats - 1 : rnd.range(0, hats - 2);
        const int weapon = rnd.range(0, 1);
        for (int v = 0; v < 4; ++v) {
            std::array<uint8_t, kPeopleLayers> look;
            // 0xFF marks a slot with nothing in it and is replaced below for the parts this look
            // has.
            look.fill(0xFF);
            look[kSlotLegs] = static_cast<uint8_t>(leg);
            look[kSlotBody] = static_cast<uint8_t>(coat);
            look[kSlotHead] = static_cast<uint8_t>(head);
            // Bit 0 of v adds the hat and bit 1 the weapon: look 4 x 3 + 2 = 14 is group 3, armed
            // and bareheaded. Police have the hat in all four looks, so their looks come in equal
            // pairs.
            if (police || (v & 1)) look[kSlotHat] = static_cast<uint8_t>(hat);
            if (v & 2) look[kSlotWeapon] = static_cast<uint8_t>(weapon);
            file.looks.push_back(look);
        }
    }
    // Eight animation sets; each draws its citizens from most civilian groups and its police
    // from the uniformed ones.
    for (int set8 = 0; set8 < 8; ++set8) {
        PeopleLookList list;
        // Leaves out every third group, shifted by the set number. Of 22 groups set 0 omits 2, 5,
        // 8 and so on up to 20, keeping 15; sets 0, 3 and 6 are alike. The entries are group
        // numbers, not look numbers.
        for (int g = 0; g < s.civilianGroups; ++g)
            if ((g + set8) % 3 != 2) list.first.push_back(static_cast<int16_t>(g));
        for (int g = s.civilianGroups; g < groups; ++g) list.second.push_back(static_cast<int16_t>(g));
        file.lookLists.push_back(std::move(list));
    }
    return file;
}

SprSprite peopleShadowSprite() {
    SprSprite s = SprSprite::filled(24, 9, 0);
    const uint8_t dark = pal::ramp(15, 1);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Measuring from pixel centres makes the ellipse symmetrical in its 24 by 9 box; the
            // corners keep colour 0.
            const double dx = (x + 0.5 - 12) / 12.0, dy = (y + 0.5 - 4.5) / 4.5;
            if (dx * dx + dy * dy <= 1.0) s.at(x, y) = dark;
        }
    s.spare1 = 24;  // anchor width: centred on the feet
    s.spare2 = 5;   // anchor height
    return s;
}

bool writePeopleSprites(const std::filesystem::path& installDir) {
    static const std::pair<const char*, PeopleSet> kFiles[] = {
        {"graphics\\PeopleSprites.dat", PeopleSet::Full},
        {"graphics\\PeopleSprites2.dat", PeopleSet::FullGerman},
        {"graphics\\PeopleSprites3.dat", PeopleSet::Small},
        {"graphics\\PeopleSprites4.dat", PeopleSet::SmallGerman},
    };
    // Stops at the first file that fails. Files already written stay, and the shadow is not
    // attempted.
    for (const auto& [name, set] : kFiles)
        if (!writePeopleSpriteFile(installPath(installDir, name), defaultPeopleSprites(set))) return false;
    return writeSpriteFile(installPath(installDir, "graphics\\shadow.spr"), {peopleShadowSprite()});
}

}  // namespace datakit::quellatro

// The result of the last write, or of the first one that failed, is the generator's success or
// failure.
DATAKIT_GENERATOR(quellatro, people_sprites) { return datakit::quellatro::writePeopleSprites(dir); }
