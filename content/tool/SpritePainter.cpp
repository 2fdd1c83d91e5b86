#include "content/tool/SpritePainter.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace mireholt::content {
namespace {

using engine::Color32;
constexpr int N = SpritePainter::CellSize;

struct NamedShape {
    std::string_view name;
    SpritePainter::Shape shape;
};
constexpr NamedShape kShapes[] = {
    {"block", SpritePainter::Shape::Block},     {"brick", SpritePainter::Shape::Brick},
    {"plank", SpritePainter::Shape::Plank},     {"disc", SpritePainter::Shape::Disc},
    {"ring", SpritePainter::Shape::Ring},       {"diamond", SpritePainter::Shape::Diamond},
    {"triangle", SpritePainter::Shape::Triangle}, {"cross", SpritePainter::Shape::Cross},
    {"frame", SpritePainter::Shape::Frame},     {"checker", SpritePainter::Shape::Checker},
    {"wave", SpritePainter::Shape::Wave},       {"spark", SpritePainter::Shape::Spark},
    {"flat", SpritePainter::Shape::Flat},       {"panel", SpritePainter::Shape::Panel},
    {"grain", SpritePainter::Shape::Grain},     {"speckle", SpritePainter::Shape::Speckle},
    {"grass", SpritePainter::Shape::Grass},     {"ore", SpritePainter::Shape::Ore},
    {"capsule", SpritePainter::Shape::Capsule}, {"twin", SpritePainter::Shape::Twin},
    {"dots", SpritePainter::Shape::Dots},       {"dome", SpritePainter::Shape::Dome},
    {"trapezoid", SpritePainter::Shape::Trapezoid}, {"leaf", SpritePainter::Shape::Leaf},
};

// percent of the way from c to target, per channel, alpha kept.
Color32 Mix(Color32 c, Color32 target, int percent) {
    auto ch = [percent](int a, int b) { return static_cast<uint8_t>(a + (b - a) * percent / 100); };
    return {ch(c.r, target.r), ch(c.g, target.g), ch(c.b, target.b), c.a};
}
Color32 Lighter(Color32 c, int percent = 35) { return Mix(c, {255, 255, 255, 255}, percent); }
Color32 Darker(Color32 c, int percent = 30) { return Mix(c, {0, 0, 0, 255}, percent); }

// The same three numbers always give the same well-mixed 32 bits.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

// Each item's fill colour seeds its texture, so two items of one shape still differ.
uint32_t SeedOf(Color32 fill) {
    return static_cast<uint32_t>(fill.r) << 16 | static_cast<uint32_t>(fill.g) << 8 | fill.b;
}

// The colour lightened (amount > 0) or darkened by |amount| percent.
Color32 Shade(Color32 c, int amount) { return amount >= 0 ? Lighter(c, amount) : Darker(c, -amount); }

// -range..range, fine grain mixed with a coarser mottle.
int Mottle(int x, int y, uint32_t seed, int range) {
    if (range <= 0) return 0;
    const int fine = static_cast<int>(Hash(x, y, seed) % static_cast<uint32_t>(2 * range + 1)) - range;
    const int coarse = static_cast<int>(Hash(x / 4, y / 4, seed + 1) % static_cast<uint32_t>(2 * range + 1)) - range;
    return (fine + coarse) / 2;
}

// Doubled coordinates centred on the cell: -31..31 in odd steps, so the cell's middle is 0.
int Cx(int x) { return 2 * x - (N - 1); }

bool InMask(SpritePainter::Shape shape, int x, int y, int frame, int frameCount) {
    using S = SpritePainter::Shape;
    int dx = Cx(x), dy = Cx(y);
    int d2 = dx * dx + dy * dy;
    switch (shape) {
        case S::Block:
        case S::Brick:
        case S::Plank:
        case S::Checker:
        case S::Wave:
        case S::Flat:
        case S::Grain:
        case S::Speckle:
        case S::Grass:
        case S::Ore:
            return true;
        case S::Panel: {
            // A rectangle over the whole cell with corners rounded by four pixels.
            const int ex = std::max(0, std::abs(dx) - (N - 1 - 8)), ey = std::max(0, std::abs(dy) - (N - 1 - 8));
            return ex * ex + ey * ey <= 8 * 8 + 4;
        }
        case S::Disc: return d2 <= 28 * 28;
        case S::Capsule: {
            const int ey = std::max(0, std::abs(dy) - 4);
            return std::abs(dx) <= 26 && dx * dx + ey * ey <= 26 * 26;
        }
        case S::Twin: {
            const int ax = std::abs(std::abs(dx) - 20), ey = std::max(0, std::abs(dy) - 20);
            return ax <= 10 && ax * ax + ey * ey <= 10 * 10;
        }
        case S::Dots: {
            const int ax = std::abs(dx) - 18;
            return ax * ax + dy * dy <= 11 * 11;
        }
        case S::Dome: return dy <= 0 ? d2 <= 30 * 30 : (std::abs(dx) <= 30 && dy <= 26);
        case S::Trapezoid: return std::abs(dy) <= 30 && std::abs(dx) <= 12 + (dy + 31) * 18 / 62;
        case S::Leaf: return 31 * 31 * std::abs(dx) + 15 * dy * dy <= 15 * 31 * 31;
        case S::Ring: return d2 <= 28 * 28 && d2 >= 16 * 16;
        case S::Diamond: return std::abs(dx) + std::abs(dy) <= 30;
        case S::Triangle: {
            if (y < 3 || y > 28) return false;
            int half = (y - 3) * 28 / 25;  // 0 at the apex, 28 at the base (doubled units)
            return std::abs(dx) <= half + 1;
        }
        case S::Cross: return (std::abs(dx) <= 9 || std::abs(dy) <= 9) && std::abs(dx) <= 27 && std::abs(dy) <= 27;
        case S::Frame: return std::abs(dx) > 19 || std::abs(dy) > 19;
        case S::Spark: {
            // A four-pointed star that grows and shrinks over the frames.
            int reach = 26;
            if (frameCount > 1) {
                int step = frame % frameCount, half = frameCount / 2;
                reach = 14 + 12 * (step <= half ? step : frameCount - step) / half;
            }
            int ax = std::abs(dx), ay = std::abs(dy);
            return (ax <= 3 && ay <= reach) || (ay <= 3 && ax <= reach) || ax + ay <= 10;
        }
    }
    return false;
}

// How deep the grass reaches at column x, in rows from the top: uneven, with blades.
int GrassDepth(int x, uint32_t seed) { return 9 + static_cast<int>(Hash(x / 3, 0, seed) % 4u) + (x % 3 == 1 ? 2 : 0); }

// The shape's own markings inside the fill: mortar, board gaps, waves, pebbles, ore, grass.
Color32 Pattern(SpritePainter::Shape shape, int x, int y, Color32 fill, Color32 outline, Color32 accent, int frame,
                int frameCount) {
    using S = SpritePainter::Shape;
    const uint32_t seed = SeedOf(fill);
    switch (shape) {
        case S::Block: {
            // Stone and earth: mottled, with a few pebbles lit on top and shaded below.
            const Color32 base = Shade(fill, Mottle(x, y, seed, 9));
            const uint32_t pebble = Hash(x / 5, y / 5, seed + 7);
            const int px = 5 * (x / 5) + 2 + static_cast<int>(pebble % 2u), py = 5 * (y / 5) + 2;
            if (pebble % 5u == 0 && std::abs(x - px) + std::abs(y - py) <= 1) return y < py ? Lighter(fill, 18) : Darker(fill, 22);
            return base;
        }
        case S::Speckle: {
            const uint32_t h = Hash(x, y, seed + 3);
            if (h % 23u == 0) return Lighter(fill, 25);
            if (h % 19u == 0) return Darker(fill, 25);
            return Shade(fill, Mottle(x, y, seed, 6));
        }
        case S::Grass: {
            const int depth = GrassDepth(x, seed);
            if (y < depth) return y < 3 && x % 3 == 1 ? Lighter(fill, 30) : Shade(fill, Mottle(x, y, seed, 8));
            if (y == depth) return Darker(fill, 35);
            const uint32_t h = Hash(x, y, seed + 5);
            return h % 17u == 0 ? Lighter(accent, 20) : Shade(accent, Mottle(x, y, seed + 9, 8));
        }
        case S::Ore: {
            // Crystals of the fill set in rock of the accent colour.
            const uint32_t cluster = Hash(x / 8, y / 8, seed);
            const int cx = 8 * (x / 8) + 2 + static_cast<int>(cluster % 4u), cy = 8 * (y / 8) + 2 + static_cast<int>((cluster >> 4) % 4u);
            const int d = std::abs(x - cx) + std::abs(y - cy);
            if (cluster % 3u != 0 && d <= 2) return d == 0 ? Lighter(fill, 45) : (y <= cy ? Lighter(fill, 10) : fill);
            if (cluster % 3u != 0 && d == 3) return Darker(accent, 30);
            return Shade(accent, Mottle(x, y, seed + 2, 8));
        }
        case S::Brick: {
            int row = y / 8;
            bool mortarRow = y % 8 == 7;
            bool joint = (x + (row % 2 ? 8 : 0)) % 16 == 15;
            if (mortarRow || joint) return Darker(fill, 35);
            // Each brick its own shade, lit along its top.
            const int brick = static_cast<int>(Hash((x + (row % 2 ? 8 : 0)) / 16, row, seed) % 13u) - 6;
            return y % 8 == 0 ? Lighter(fill, 14) : Shade(fill, brick + Mottle(x, y, seed, 3));
        }
        case S::Plank: {
            if (y % 8 == 7) return outline;
            // Grain runs along each board; a knot here and there.
            const int board = y / 8;
            const uint32_t knot = Hash(board, 0, seed);
            const int kx = static_cast<int>(knot % 24u) + 4, ky = board * 8 + 3;
            if (std::abs(x - kx) <= 1 && std::abs(y - ky) <= 1) return Darker(fill, 30);
            const int grain = static_cast<int>(Hash(0, y, seed + board) % 7u) - 3;
            return (x * 7 + y * 3) % 13 == 0 ? Darker(fill, 18) : Shade(fill, grain * 2 + Mottle(x, y, seed, 2));
        }
        case S::Checker: {
            // Tiles, each bevelled: lit on its top-left rows, shaded on its bottom-right ones.
            const Color32 tile = ((x / 8) + (y / 8)) % 2 ? Lighter(fill, 20) : fill;
            if (x % 8 == 0 || y % 8 == 0) return Lighter(tile, 10);
            if (x % 8 == 7 || y % 8 == 7) return Darker(tile, 12);
            return Shade(tile, Mottle(x, y, seed, 3));
        }
        case S::Wave: {
            int phase = frameCount > 1 ? (frame % frameCount) * 8 / frameCount : 0;
            int bump = (x / 4) % 4;
            bump = bump > 1 ? 3 - bump : bump;  // 0 1 1 0: a little crest every 16 pixels
            return (y + phase + bump) % 8 == 0 ? Lighter(fill, 45) : fill;
        }
        case S::Disc:
        case S::Capsule:
        case S::Twin:
        case S::Dots:
        case S::Dome:
        case S::Trapezoid:
        case S::Leaf:
        case S::Ring:
        case S::Diamond:
        case S::Triangle:
        case S::Cross:
        case S::Frame: return Shade(fill, Mottle(x, y, seed, 4));
        default: return fill;
    }
}

// Surfaces whose mean colour is checked: grain that averages to the fill exactly. Pixels pair up
// point-symmetrically across the cell, one lighter and one darker by the same amount, and the
// amount never passes a channel's room, so nothing clips.
Color32 MeanKeepingGrain(int x, int y, Color32 fill) {
    const bool firstOfPair = y * N + x < (N - 1 - y) * N + (N - 1 - x);
    const int px = firstOfPair ? x : N - 1 - x, py = firstOfPair ? y : N - 1 - y;
    const int step = static_cast<int>(Hash(px, py, SeedOf(fill)) % 9u) - 4;
    const int signedStep = firstOfPair ? step : -step;
    auto ch = [signedStep](uint8_t c) {
        const int room = std::min<int>(c, 255 - c);
        const int d = std::clamp(signedStep * 3, -room, room);
        return static_cast<uint8_t>(c + d);
    };
    return {ch(fill.r), ch(fill.g), ch(fill.b), fill.a};
}

} // namespace

std::optional<SpritePainter::Shape> SpritePainter::ShapeFromName(std::string_view name) {
    for (const NamedShape& s : kShapes)
        if (s.name == name) return s.shape;
    return std::nullopt;
}

std::string_view SpritePainter::ShapeNames() {
    static const std::string names = [] {
        std::string out;
        for (const NamedShape& s : kShapes) out += (out.empty() ? "" : ", ") + std::string(s.name);
        return out;
    }();
    return names;
}

Color32 SpritePainter::DefaultOutline(Color32 fill) { return Darker(fill, 55); }

SpritePainter::Cell SpritePainter::Paint(Shape shape, Color32 fill, Color32 outline, Color32 accent, int frame,
                                         int frameCount) {
    if (frameCount < 1) frameCount = 1;
    // Still shapes pulse a little over a sequence, so that every frame differs.
    if (frameCount > 1 && shape != Shape::Wave && shape != Shape::Spark)
        fill = Lighter(fill, 30 * (frame % frameCount) / frameCount);
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < N && y < N && InMask(shape, x, y, frame, frameCount);
    };
    Cell cell{};
    if (shape == Shape::Flat) {
        cell.fill(fill);
        return cell;
    }
    if (shape == Shape::Grain) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) cell[static_cast<size_t>(y * N + x)] = MeanKeepingGrain(x, y, fill);
        return cell;
    }
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            if (!in(x, y)) continue;  // stays transparent
            Color32 c;
            // Panels are stretched over large rects: their light and shade stay faint.
            const bool panel = shape == Shape::Panel;
            if (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))
                c = outline;
            else if (!in(x - 2, y) || !in(x, y - 2))
                c = Lighter(fill, panel ? 8 : 35);
            else if (!in(x + 2, y) || !in(x, y + 2))
                c = Darker(fill, panel ? 12 : 30);
            else
                c = Pattern(shape, x, y, fill, outline, accent, frame, frameCount);
            cell[static_cast<size_t>(y * N + x)] = c;
        }
    }
    return cell;
}

} // namespace mireholt::content
