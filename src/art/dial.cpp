// Drawing one round instrument of the artwork.

#include "art/dial.h"

#include <cmath>
#include <numbers>

namespace dialvane {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr Rgb White{255, 255, 255};
constexpr Rgb TickRed{222, 24, 24};
constexpr Rgb ZeroRed{128, 8, 10};

double Rad(double deg) {
    return deg * Pi / 180;
}

// Clockwise angle of (dx, dy) past the 0 % direction, in degrees, 0..360.
double PastZero(const Dial& d, double dx, double dy) {
    double deg = std::atan2(dy, dx) * 180 / Pi - d.zeroDeg;
    deg = std::fmod(deg, 360.0);
    return deg < 0 ? deg + 360 : deg;
}

Rgb Rim(const Dial& d, double r, double ux, double uy) {
    const double t = (r - d.Face()) / d.rim;  // 0 inner edge, 1 outer edge
    Rgb c = Chrome(TiltedNormal(ux, uy, 0.95 * (2 * t - 1)));
    // A dark lip where the rim meets the face, and a dark outer edge.
    const double lip = 1 - SmoothStep(0, 0.7 / d.rim, t);
    const double edge = SmoothStep(1 - 0.8 / d.rim, 1, t);
    return c * (1 - 0.55 * lip - 0.35 * edge);
}

Rgb FaceWhite(const Dial& d, double r, double dx, double dy) {
    const double rf = d.Face();
    const double rel = r / rf;
    Rgb c = White * (1 - 0.06 * rel * rel);
    // The rim shades the face most at the upper left.
    const double towardsLight = r > 0 ? -(dx + dy) / (r * std::numbers::sqrt2) : 0;
    const double inner = std::exp(-(rf - r) / 2.2);
    c = c * (1 - inner * (0.10 + 0.16 * (0.5 + 0.5 * towardsLight)));
    return c;
}

// A warm band under the high end of the scale, widening towards 100 %.
void Band(const Dial& d, double r, double past, Sample& s) {
    const double sweep = 10 * d.stepDeg;
    const double from = d.warmFrom * sweep;
    if (past < from || past > sweep + 0.5 * d.stepDeg) return;
    const double edge = Rad(past - sweep) * r;  // arc length past the 100 % tick
    if (edge > d.tickHalf + 0.3) return;
    const double f = Clamp01((past - from) / (sweep - from));
    const double width = (d.bandOut - d.bandIn) * (0.35 + 0.65 * f);
    if (r > d.bandOut || r < d.bandOut - width) return;
    static constexpr Rgb Yellow{255, 214, 0}, Orange{255, 138, 0}, Red{222, 28, 22};
    const Rgb c = f < 0.5 ? Mix(Yellow, Orange, f * 2) : Mix(Orange, Red, f * 2 - 1);
    s.Blend(c, SmoothStep(0, 0.18, f));
}

void Ticks(const Dial& d, double dx, double dy, Sample& s) {
    for (int k = 0; k <= 10; k += d.tickEvery) {
        const double a = Rad(d.zeroDeg + k * d.stepDeg);
        const double along = dx * std::cos(a) + dy * std::sin(a);
        const double across = std::abs(-dx * std::sin(a) + dy * std::cos(a));
        const double half = k == 0 ? d.zeroHalf : d.tickHalf;
        const double in = k == 0 ? d.tickIn - 1 : d.tickIn;
        if (along >= in && along <= d.tickOut && across <= half)
            s.Paint(k == 0 ? ZeroRed : TickRed);
    }
}

// A thin grey arc joins the inner ends of the ticks.
void ScaleArc(const Dial& d, double r, double past, Sample& s) {
    if (past > 10 * d.stepDeg) return;
    const double w = 0.35 + 0.1 * d.tickHalf;
    if (std::abs(r - d.tickIn) <= w) s.Paint({150, 152, 158});
}

void Hub(const Dial& d, double r, double dx, double dy, Sample& s) {
    if (d.hub <= 0) return;
    // Soft shadow below and right of the disc.
    const double sr = std::hypot(dx - 0.8, dy - 1.3);
    s.Blend({70, 72, 80}, 0.28 * (1 - SmoothStep(d.hub - 0.5, d.hub + 2.5, sr)));
    if (r > d.hub) return;
    const double t = r / d.hub;
    const double ux = r > 0 ? dx / r : 0, uy = r > 0 ? dy / r : 0;
    // Nearly flat with a rounded edge.
    const double slope = 0.9 * SmoothStep(0.82, 1.0, t);
    Rgb c = Satin(TiltedNormal(ux, uy, slope), {232, 233, 236});
    c = c * (1 - 0.05 * std::cos(t * 9));  // faint turned rings
    c = c * (1 - 0.35 * SmoothStep(d.hub - 0.7, d.hub, r));
    s.Paint(c);
}

void ProcessorChip(double qx, double qy, Sample& s) {
    const double ax = std::abs(qx), ay = std::abs(qy);
    static constexpr Rgb Gold{222, 178, 62}, GoldDark{168, 124, 36};
    // Five pins along each side.
    auto pin = [&](double along, double across) {
        if (along < 6.5 || along > 8.5) return false;
        const double off = std::abs(across - 2 * std::round(across / 2));
        return std::abs(across) <= 4.5 && off <= 0.5;
    };
    if (pin(ax, qy) || pin(ay, qx)) {
        s.Paint(Mix(Gold, GoldDark, std::max(ax, ay) > 7.5 ? 0.45 : 0));
        return;
    }
    const double m = std::max(ax, ay);
    if (m > 6.5 || std::hypot(std::max(ax - 5.5, 0.0), std::max(ay - 5.5, 0.0)) > 1) return;
    // Body: dark with a lighter upper-left edge.
    Rgb body = Mix(Rgb{74, 78, 92}, Rgb{42, 44, 52}, Clamp01((qx + qy + 13) / 26));
    if (qx < -5.5 || qy < -5.5) body = body * 1.35;
    s.Paint(body);
    if (std::hypot(qx + 4.3, qy + 4.3) <= 0.9) s.Paint(Gold);  // pin-one mark
    if (m <= 3.5) {
        const Rgb lid = Mix(Rgb{214, 218, 226}, Rgb{150, 154, 164}, Clamp01((qx + qy + 7) / 14));
        s.Paint(m > 2.6 ? lid * 0.8 : lid);
    }
}

void MemoryChip(double qx, double qy, Sample& s) {
    const double ax = std::abs(qx);
    if (ax > 6.5 || qy < -4.5 || qy > 6.5) return;
    static constexpr Rgb Board{24, 132, 74}, BoardDark{14, 84, 46};
    if (qy > 4.5) {
        // Gold contacts, one per column with a gap between.
        const bool finger = int(std::floor(qx + 0.5)) % 2 == 0 && qy < 6.5;
        s.Paint(finger ? Rgb{226, 182, 64} : BoardDark);
        return;
    }
    s.Paint(Mix(Board, BoardDark, Clamp01((qy + 4.5) / 9)));
    for (double left : {-5.5, -1.5, 2.5}) {
        if (qx >= left && qx <= left + 3 && qy >= -3.5 && qy <= 2.5)
            s.Paint(qy < -2.5 ? Rgb{92, 94, 104} : Rgb{38, 39, 46});
    }
}

void Knob(const Dial& d, double dx, double dy, Sample& s) {
    if (d.knobSize <= 0) return;
    const double kx = dx - d.knobAt * std::cos(Rad(d.knobDeg));
    const double ky = dy - d.knobAt * std::sin(Rad(d.knobDeg));
    const double r = std::hypot(kx, ky);
    s.Blend({60, 60, 66},
            0.3 * (1 - SmoothStep(d.knobSize, d.knobSize + 1.5, std::hypot(kx - 0.7, ky - 1.0))));
    if (r > d.knobSize) return;
    const double t = r / d.knobSize;
    const Vec3 n{kx / d.knobSize, ky / d.knobSize, std::sqrt(std::max(0.0, 1 - t * t))};
    Rgb c = Satin(n, {150, 153, 160});
    c = c * (1 - 0.4 * SmoothStep(0.8, 1.0, t));
    s.Paint(c);
}

bool Readout(const Dial& d, double x, double y, double r, Sample& s) {
    const Box& b = d.readout;
    const double f = d.frame * d.scale;
    // Frame: dark at the top and left, light at the bottom and right, like
    // a window set into the face.
    const bool inFrame = x >= b.left - f && x <= b.right + f && y >= b.top - f && y <= b.bottom + f;
    if (!inFrame) return false;
    if (b.Contains(x, y)) {
        const double t = Clamp01((y - b.top) / (b.bottom - b.top));
        Rgb c = Mix(Rgb{26, 28, 32}, Rgb{54, 57, 62}, t);
        // A faint glassy sheen across the upper half.
        if (t < 0.45) c = c + Rgb{8, 8, 10} * (1 - t / 0.45);
        s.Paint(c);
        return true;
    }
    if (r > d.Face()) return false;
    const double below = y - b.bottom, right = x - b.right;
    s.Paint(below > 0 || right > 0 ? Rgb{176, 178, 184} : Rgb{92, 94, 100});
    return true;
}

}  // namespace

bool PaintDial(const Dial& d, double x, double y, Sample& s) {
    const double dx = d.LocalX(x), dy = d.LocalY(y);
    const double r = std::hypot(dx, dy);
    if (r > d.outer) return false;
    if (!d.readout.Empty() && Readout(d, x, y, r, s)) return true;
    const double ux = r > 0 ? dx / r : 1, uy = r > 0 ? dy / r : 0;
    if (r > d.Face()) {
        s.Paint(Rim(d, r, ux, uy));
        return true;
    }
    s.Paint(FaceWhite(d, r, dx, dy));
    const double past = PastZero(d, dx, dy);
    Band(d, r, past, s);
    ScaleArc(d, r, past, s);
    Ticks(d, dx, dy, s);
    Knob(d, dx, dy, s);
    Hub(d, r, dx, dy, s);
    if (r <= d.hub) {
        if (d.chip == Chip::Processor) ProcessorChip(dx, dy, s);
        if (d.chip == Chip::Memory) MemoryChip(dx, dy, s);
    }
    return true;
}

}  // namespace dialvane
