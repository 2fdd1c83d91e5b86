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
};

// percent of the way from c to target, per channel, alpha kept.
Color32 Mix(Color32 c, Color32 target, int percent) {
    auto ch = [percent](int a, int b) { return static_cast<uint8_t>(a + (b - a) * percent / 100); };
    return {ch(c.r, target.r), ch(c.g, target.g), ch(c.b, target.b), c.a};
}
Color32 Lighter(Color32 c, int percent = 35) { return Mix(c, {255, 255, 255, 255}, percent); }
Color32 Darker(Color32 c, int percent = 30) { return Mix(c, {0, 0, 0, 255}, percent); }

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
            return true;
        case S::Panel: {
            // A rectangle over the whole cell with corners rounded by four pixels.
            const int ex = std::max(0, std::abs(dx) - (N - 1 - 8)), ey = std::max(0, std::abs(dy) - (N - 1 - 8));
            return ex * ex + ey * ey <= 8 * 8 + 4;
        }
        case S::Disc: return d2 <= 28 * 28;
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

// The shape's own markings inside the fill: mortar, board gaps, waves.
Color32 Pattern(SpritePainter::Shape shape, int x, int y, Color32 fill, Color32 outline, int frame, int frameCount) {
    using S = SpritePainter::Shape;
    switch (shape) {
        case S::Brick: {
            int row = y / 8;
            bool mortarRow = y % 8 == 7;
            bool joint = (x + (row % 2 ? 8 : 0)) % 16 == 15;
            return mortarRow || joint ? Darker(fill, 35) : fill;
        }
        case S::Plank:
            if (y % 8 == 7) return outline;
            return (x * 7 + y * 3) % 13 == 0 ? Darker(fill, 18) : fill;
        case S::Checker: return ((x / 8) + (y / 8)) % 2 ? Lighter(fill, 20) : fill;
        case S::Wave: {
            int phase = frameCount > 1 ? (frame % frameCount) * 8 / frameCount : 0;
            int bump = (x / 4) % 4;
            bump = bump > 1 ? 3 - bump : bump;  // 0 1 1 0: a little crest every 16 pixels
            return (y + phase + bump) % 8 == 0 ? Lighter(fill, 45) : fill;
        }
        default: return fill;
    }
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

SpritePainter::Cell SpritePainter::Paint(Shape shape, Color32 fill, Color32 outline, int frame, int frameCount) {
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
                c = Pattern(shape, x, y, fill, outline, frame, frameCount);
            cell[static_cast<size_t>(y * N + x)] = c;
        }
    }
    return cell;
}

} // namespace mireholt::content
