/*
 * Keeps the editor's list of controls, finds the one under the mouse, and draws shapes and text
 * into a back buffer. Marked controls gather in marked_; MarkedArea gives the rectangle around
 * them, and PaintDirtyControls paints those that meet an update rectangle, then has the window
 * present it. During that pass painting_ and covers_ tell FillRectOutsideCovers what later
 * controls will paint over. An attached window reads the back buffer's own memory, so
 * CreateBackBuffer and the destructor detach it before that memory goes away.
 */
#include "framework/IGraphics.h"

#include "framework/FontCache.h"
#include "framework/ImagingKit.h"
#include "platform/Paths.h"
#include "platform/PlatformWindow.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

// Sections:
//   construction and size
//   control list, bindings and look-up
//   the paint pass
//   drawing primitives: rounded boxes, anti-aliased circles, rings and arcs, bordered boxes, frames
//   text
//   resources
//   answers without a window

namespace {

// ControlsForParam returns this by reference for an index outside the table, so it has to outlive
// the call.
const std::vector<IControl*> kNoControls;

// The paint pass's overlap test of a draw rectangle D with an update rectangle U.
bool Overlaps(const IRECT& u, const IRECT& d) {
    return u.right >= d.left && u.left < d.right && u.bottom >= d.top && u.top < d.bottom;
}

IRECT UnionOf(const IRECT& a, const IRECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// `from` moved toward `to` by t (0..1): each of R, G, B rounded to the nearest; alpha given.
uint32_t MoveToward(IArgb from, IArgb to, double t, uint8_t alpha) {
    t = std::clamp(t, 0.0, 1.0);
    // Adding 0.5 before the floor rounds to the nearest: from 0 to 255 at t = 0.5 gives
    // floor(128.0) = 128. With t clamped, the result stays within a byte.
    auto channel = [t](uint8_t a, uint8_t b) { return uint8_t(std::floor(a + (double(b) - a) * t + 0.5)); };
    return IArgb{alpha, channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)}.Pixel();
}

// The pixel at distance d from a centre, for a band between an inner radius q and an outer radius
// r: `outside` beyond r, `band` between, each edge blended over one pixel toward `inside` within
// q. Within q (and for a NaN distance) there is none: each caller has its own rule there.
std::optional<uint32_t> BandPixel(double d, double r, double q, IArgb band, IArgb outside, IArgb inside) {
    // The tests run from the outside in. With r = 10 and q = 8, d = 10.25 is three quarters of the
    // way from band to outside, d = 9 is pure band, d = 8.25 is three quarters of the way from
    // inside to band, and d = 7 gives nothing. A NaN fails each comparison and also reaches the
    // end.
    if (d > r + 0.5) return outside.Pixel();
    if (d > r - 0.5) return MoveToward(band, outside, d - r + 0.5, band.a);
    if (d > q + 0.5) return band.Pixel();
    if (d > q - 0.5) return MoveToward(inside, band, d - q + 0.5, inside.a);
    return std::nullopt;
}

// A radius from a skin or a layout, made safe: NaN and negatives give 0, and it is capped at
// `cap` and at a size no window reaches, so corner loops stay short.
double SafeRadius(double radius, double cap) {
    if (!(radius > 0.0)) return 0.0;
    return std::min({radius, cap, 4096.0});
}

// The angle of (dx, dy) in degrees, clockwise from straight up.
double ArcAngle(double dx, double dy) {
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    // Rows grow downward, so a negative dy points up. Results run from -180 to 180: right is 90,
    // left is -90, straight down is 180, and (1, 1) gives 180 - 45 = 135. The centre itself counts
    // as -90.
    if (dy < 0.0) return -std::atan(dx / dy) * kDegrees;
    if (dy > 0.0) return (dx >= 0.0 ? 180.0 : -180.0) - std::atan(dx / dy) * kDegrees;
    return dx > 0.0 ? 90.0 : -90.0;
}

// The columns or rows first..last of a square around a centre, clipped to 0..limit-1.
struct Span {
    // A first greater than last, as in {0, -1}, makes the callers' loops run zero times.
    int first;
    int last;
};
Span SquareSpan(float centre, float radius, int limit) {
    // Centre 10 with radius 3.2 gives 6 to 14, which leaves room for the blended edge. The
    // clipping is done in double, before the conversion to int, so a huge radius cannot overflow.
    double lo = std::floor(double(centre) - radius), hi = std::ceil(double(centre) + radius);
    lo = std::max(lo, 0.0);
    hi = std::min(hi, double(limit) - 1.0);
    // Negated so that a NaN centre, which fails the comparison, gives the empty span too.
    if (!(lo <= hi)) return {0, -1};
    return {int(lo), int(hi)};
}

} // namespace

// ---- construction and size

IGraphics::IGraphics(IPlugBase* plugIn, int width, int height, PlatformWindow* window)
    : plug(plugIn), window_(window), paramControls_(kBindableParamCount), width_(std::max(width, 0)),
      height_(std::max(height, 0)) {
    // The design size is the size with the scale taken out, cut to whole units: 900 at a scale of
    // 2 is 450. The back buffer gets its size later, from SetSize or CreateBackBuffer.
    designWidth = int(float(width_) / scaleFactor);
    designHeight = int(float(height_) / scaleFactor);
}

IGraphics::~IGraphics() {
    // The body of a destructor runs before the members are destroyed, so the window lets go of the
    // pixels while backBuffer_ still holds them.
    if (window_ != nullptr) window_->ShowBuffer({});
}

void IGraphics::SetSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    designWidth = int(float(width_) / scaleFactor);
    designHeight = int(float(height_) / scaleFactor);
    // Ends any mouse capture; FindControlAt would otherwise go on returning the captured control.
    capturedControl = -1;
    lastMouseX = -1;
    CreateBackBuffer();
}

void IGraphics::CreateBackBuffer() {
    // The window reads the buffer's own pixels whenever it draws: it lets go of the old one
    // before that is freed, and the new one is laid out as the window needs to show it.
    if (window_ == nullptr) {
        backBuffer_.Resize(width_, height_);
        return;
    }
    window_->ShowBuffer({});
    backBuffer_.Resize(width_, height_, window_->RowSpanFor(width_));
    window_->ShowBuffer(backBuffer_.View());
}

// ---- control list, bindings and look-up

int IGraphics::RegisterControl(IControl* control) {
    // The list takes ownership of the control. The index returned is also its place in the paint
    // order, and FindControlAt searches from the highest index down.
    if (control == nullptr) return -1;
    const ParamBinding& binding = control->binding;
    for (int64_t i = 0; binding.paramIdx >= 0 && i < binding.count; ++i) {
        // With paramIdx 10, count 3 and stride 20 the indices are 10, 30 and 50. They are computed
        // in 64 bits so that a large count or stride cannot overflow.
        const int64_t k = int64_t{binding.paramIdx} + i * binding.stride;
        // An index outside the table is not entered; the indices only move away from it.
        if (k < 0 || k >= kBindableParamCount) break;
        std::vector<IControl*>& chain = paramControls_[size_t(k)];
        if (chain.empty() || chain.back() != control) chain.push_back(control);
        // With a stride of 0 each further step would give the same index.
        if (binding.stride == 0) break;
    }
    controls_.emplace_back(control);
    // This must be set before ListMarked, which ignores a control registered elsewhere. A control
    // marked before its registration had no graphics to tell, so it is listed now.
    control->registeredIn_ = this;
    if (control->NeedsRedraw()) ListMarked(*control);
    return int(controls_.size()) - 1;
}

IControl* IGraphics::GetControl(int index) const {
    if (index < 0 || index >= NControls()) return nullptr;
    return controls_[size_t(index)].get();
}

const std::vector<IControl*>& IGraphics::ControlsForParam(int paramIdx) const {
    if (paramIdx < 0 || paramIdx >= kBindableParamCount) return kNoControls;
    return paramControls_[size_t(paramIdx)];
}

bool IGraphics::MasksMatch(const IControl& control) const {
    // One common bit in each pair is enough: a control's page mask of 3 meets a graphics page mask
    // of 2, while a page mask of 1 does not.
    return (control.pageMask & pageMask) != 0 && (control.modeMask & modeMask) != 0;
}

void IGraphics::EndBatch() {
    // While the count is above 0, PaintDirtyControls draws nothing and the marks wait. A surplus
    // call leaves the count at 0.
    if (batchCounter_ > 0) --batchCounter_;
}

int IGraphics::FindControlAt(int x, int y) {
    // A captured control gets the mouse wherever the pointer is, so a drag goes on after leaving
    // its rectangle.
    if (capturedControl >= 0 && capturedControl < NControls()) return capturedControl;
    // Later controls paint over earlier ones, so searching from the end finds the topmost.
    for (int i = NControls() - 1; i >= 0; --i) {
        IControl& c = *controls_[size_t(i)];
        if (c.visible && (!c.greyed || c.clickableWhenGreyed) && c.HitTest(x, y) && c.takesMouse &&
            MasksMatch(c))
            return i;
    }
    return -1;
}

void IGraphics::DirtyOverlappingControls(IControl* control, bool includeSelf) {
    if (control == nullptr) return;
    // The batch holds back paint passes until each overlapping control has been marked.
    BeginBatch();
    const IRECT& g = control->drawRect;
    // The loop starts at 1: control 0 is not marked here, even when it is the control passed in
    // and includeSelf is set.
    for (size_t i = 1; i < controls_.size(); ++i) {
        IControl& c = *controls_[i];
        if ((&c != control || includeSelf) && c.visible && !g.IsEmpty() && !c.drawRect.IsEmpty() &&
            Overlaps(g, c.drawRect) && MasksMatch(c))
            c.MarkDirty();
    }
    EndBatch();
}

void IGraphics::ListMarked(IControl& control) {
    // The listed_ flag keeps a control in marked_ just once, however often it is marked before it
    // is drawn.
    if (control.registeredIn_ != this || control.listed_) return;
    control.listed_ = true;
    marked_.push_back(&control);
}

// Gives the union of the draw rectangles of the marked controls that can show now. The area is
// written only when the result is true. Entries that no longer need drawing are dropped from
// marked_ on the way.
bool IGraphics::MarkedArea(IRECT& area) {
    // Controls marked while the masks hid them may show now.
    if (pageMask != listedPageMask_ || modeMask != listedModeMask_) {
        listedPageMask_ = pageMask;
        listedModeMask_ = modeMask;
        for (const std::unique_ptr<IControl>& c : controls_)
            if (c->NeedsRedraw()) ListMarked(*c);
    }
    bool found = false;
    size_t kept = 0;
    for (IControl* c : marked_) {
        // Drawn since it was marked, or hidden: it is listed again as it is marked or shows.
        if (!c->NeedsRedraw() || !c->visible || !MasksMatch(*c)) {
            c->listed_ = false;
            continue;
        }
        // Packs the kept entries toward the front of the same vector; kept never passes the
        // reading position, so no unread entry is overwritten.
        marked_[kept++] = c;
        // A control with an empty rectangle stays listed but adds nothing to the area.
        if (c->drawRect.IsEmpty()) continue;
        area = found ? UnionOf(area, c->drawRect) : c->drawRect;
        found = true;
    }
    marked_.resize(kept);
    return found;
}

// ---- the paint pass

bool IGraphics::PaintDirtyControls(const IRECT& update) {
    // The marks are left alone here, so what was due is drawn by a later pass.
    if (controls_.empty() || !drawingEnabled || batchCounter_ > 0) return true;
    taken_.clear();
    covers_.clear();
    // The whole selection is made before the first Paint, so that a control low in the order can
    // already see which covers above it are going to paint. The test reads i before it is
    // decremented, so the body runs down to index 0 without wrapping.
    for (size_t i = controls_.size(); i-- > 0;) {
        IControl& c = *controls_[i];
        if (c.NeedsRedraw() && c.visible && !update.IsEmpty() && !c.drawRect.IsEmpty() &&
            Overlaps(update, c.drawRect) && MasksMatch(c)) {
            c.BeginDraw();
            taken_.push_back(&c);
            // A cover starts as not relied on; FillRectOutsideCovers changes that when it leaves
            // pixels out for it.
            if (c.IsPainting() && c.CoversDrawRect()) covers_.push_back({int(i), false});
        }
    }
    for (size_t i = 0; i < controls_.size(); ++i) {
        IControl& c = *controls_[i];
        // Tells FillRectOutsideCovers which control is painting, so that it counts only covers
        // that come later.
        painting_ = int(i);
        // A cover that an earlier control relied on paints even when it was marked again
        // meanwhile, so its rectangle is never left unpainted.
        if (c.IsPainting() || (c.CoversDrawRect() && ReliedOn(int(i)))) c.Paint(this);
    }
    // With painting_ at -1 and covers_ emptied below, a FillRectOutsideCovers call between passes
    // fills its whole rectangle. Only the controls taken at the start are cleaned; another one
    // marked by somebody's Paint keeps its mark.
    painting_ = -1;
    // taken_ runs from the last control to the first.
    for (IControl* c : taken_) c->MarkClean();
    taken_.clear();
    covers_.clear();
    return BlitBackBuffer(&update);
}

bool IGraphics::ReliedOn(int index) const {
    for (const Cover& cover : covers_)
        if (cover.index == index) return cover.relied;
    return false;
}

// Fills the rectangle except where a later cover of this pass will set the pixels anyway. Each
// cover that pixels are left out for is noted as relied on, which binds the pass to paint it.
void IGraphics::FillRectOutsideCovers(const IRECT& rect, uint32_t color, float opacity, int mode) {
    // Half-open bounds: [left, right) and [top, bottom).
    struct Box {
        int64_t left, top, right, bottom;
    };
    // The right and bottom of an IRECT belong to it, so 0 to 9 becomes [0, 10). The 1 is added in
    // 64 bits because the edge may be the largest int.
    const Box whole{rect.left, rect.top, int64_t{rect.right} + 1, int64_t{rect.bottom} + 1};
    if (whole.left >= whole.right || whole.top >= whole.bottom) return;
    std::vector<Box> over;
    for (Cover& cover : covers_) {
        IControl& c = *controls_[size_t(cover.index)];
        // An earlier cover has already painted and would be drawn over, and one that was marked
        // again may not paint in this pass, so neither may be left out.
        if (cover.index <= painting_ || !c.IsPainting()) continue;
        const Box b{std::max<int64_t>(c.drawRect.left, whole.left),
                    std::max<int64_t>(c.drawRect.top, whole.top),
                    std::min<int64_t>(int64_t{c.drawRect.right} + 1, whole.right),
                    std::min<int64_t>(int64_t{c.drawRect.bottom} + 1, whole.bottom)};
        if (b.left >= b.right || b.top >= b.bottom) continue;
        cover.relied = true;
        over.push_back(b);
    }
    auto fill = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        if (x0 < x1 && y0 < y1)
            KitFillRect(backBuffer_, int(x0), int(y0), int(x1 - x0), int(y1 - y0), color, opacity, mode);
    };
    if (over.empty()) {
        fill(whole.left, whole.top, whole.right, whole.bottom);
        return;
    }
    // Bands of rows between the covers' top and bottom edges; in each band, the gaps between
    // the covers that span it.
    std::vector<int64_t> edges{whole.top, whole.bottom};
    // A rectangle with rows [0, 10) and one cover on rows [3, 6) give the edges 0, 3, 6 and 10,
    // hence three bands.
    for (const Box& b : over) {
        edges.push_back(b.top);
        edges.push_back(b.bottom);
    }
    std::sort(edges.begin(), edges.end());
    // Covers that share an edge would otherwise produce bands without rows.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int64_t y0 = edges[e], y1 = edges[e + 1];
        // The edges of each cover are among the band edges, so within a band a cover spans all of
        // its rows or none.
        spans.clear();
        for (const Box& b : over)
            if (b.top <= y0 && b.bottom >= y1) spans.emplace_back(b.left, b.right);
        std::sort(spans.begin(), spans.end());
        // Here x is the first column not yet dealt with. For columns 0 to 100 and spans 10-40 and
        // 30-60, the fills are 0-10, then 40-30, which fill ignores, and finally 60-100. Taking
        // the maximum keeps x from moving back when one span lies inside another.
        int64_t x = whole.left;
        for (const auto& [from, to] : spans) {
            fill(x, y0, from, y1);
            x = std::max(x, to);
        }
        fill(x, y0, whole.right, y1);
    }
}

// ---- drawing primitives

void IGraphics::FillRoundedBox(IArgb color, const IRECT& rect, const IBlend* blend, int radius,
                               bool antiAlias) {
    // Made of a middle strip of full height, a strip on each side between the corners, and four
    // circles. A box of 21 by 11 with radius 8 gets r = 5, as the shorter side allows (11 - 1) /
    // 2.
    const int l = rect.left, t = rect.top, w = rect.DrawWidth(), h = rect.DrawHeight();
    if (w <= 0 || h <= 0) return;
    // A corner circle reaches 2r from its box edge, so r stays within (side - 1) / 2.
    const int r = int(SafeRadius(radius, (std::min(w, h) - 1) / 2.0));
    const int mode = blend ? KitModeForBlend(blend->method) : kKitCopyAlpha;
    const float weight = blend ? blend->weight : 1.0f;
    const uint32_t pixel = color.Pixel();
    KitFillRect(backBuffer_, l + r, t, w - 2 * r, h, pixel, weight, mode);
    if (r == 0) return;
    KitFillRect(backBuffer_, l, t + r, r, h - 2 * r, pixel, weight, mode);
    KitFillRect(backBuffer_, l + w - r, t + r, r, h - 2 * r, pixel, weight, mode);
    const float fr = float(r);
    KitFillCircle(backBuffer_, float(l + r), float(t + r), fr, pixel, weight, mode, antiAlias);
    // The last column is l + w - 1, hence the extra 1: with l = 0, w = 20 and r = 4 the centre is
    // at 15 and the circle reaches 19.
    KitFillCircle(backBuffer_, float(l + w - r - 1), float(t + h - r - 1), fr, pixel, weight, mode,
                  antiAlias);
    KitFillCircle(backBuffer_, float(l + w - r - 1), float(t + r), fr, pixel, weight, mode, antiAlias);
    KitFillCircle(backBuffer_, float(l + r), float(t + h - r - 1), fr, pixel, weight, mode, antiAlias);
}

void IGraphics::WriteDirect(int x, int y, uint32_t pixel) {
    // Replaces the pixel without blending, which is why the anti-aliased shapes need to be told
    // their background colour. Coordinates outside the buffer are dropped.
    if (backBuffer_.Contains(x, y)) backBuffer_.At(x, y) = pixel;
}

// Writes the whole square around the circle: pixels beyond the edge become the background colour,
// whatever was there before.
void IGraphics::FillAntialiasedCircle(IArgb fill, IArgb background, float cx, float cy, float radius) {
    if (!(radius >= 0.0f)) return;
    const double r = radius;
    const Span cols = SquareSpan(cx, radius, backBuffer_.Width());
    const Span rows = SquareSpan(cy, radius, backBuffer_.Height());
    for (int i = rows.first; i <= rows.last; ++i) {
        for (int j = cols.first; j <= cols.last; ++j) {
            const double d = std::hypot(j - double(cx), i - double(cy));
            // An inner radius of -1 turns the inner edge off, since a distance of 0 or more is
            // above q + 0.5.
            WriteDirect(j, i, BandPixel(d, r, -1.0, fill, background, fill).value_or(fill.Pixel()));
        }
    }
}

void IGraphics::DrawAntialiasedRing(IArgb ring, IArgb background, float cx, float cy, float radius,
                                    float width) {
    if (!(radius >= 0.0f) || std::isnan(width)) return;
    // Radius 10 and width 3 give q = 7, so the pure ring colour lies between 7.5 and 9.5. A width
    // larger than the radius stops at q = 0.
    const double r = radius, q = std::max(0.0, r - double(width));
    const Span cols = SquareSpan(cx, radius, backBuffer_.Width());
    const Span rows = SquareSpan(cy, radius, backBuffer_.Height());
    for (int i = rows.first; i <= rows.last; ++i) {
        for (int j = cols.first; j <= cols.last; ++j) {
            const double d = std::hypot(j - double(cx), i - double(cy));
            // The hole is painted with the background colour too, so the ring erases what was
            // inside it.
            WriteDirect(j, i, BandPixel(d, r, q, ring, background, background).value_or(background.Pixel()));
        }
    }
}

bool IGraphics::DrawAntialiasedArc(IArgb arc, IArgb background, float cx, float cy, float radius, float width,
                                   float startAngle, float endAngle) {
    // False means an empty or reversed range, or a NaN angle. Later exits return true even when no
    // pixel was written.
    if (!(startAngle < endAngle)) return false;
    if (!(radius >= 0.0f) || std::isnan(width)) return true;
    const double r = radius, q = std::max(0.0, r - double(width));
    const Span cols = SquareSpan(cx, radius, backBuffer_.Width());
    const Span rows = SquareSpan(cy, radius, backBuffer_.Height());
    for (int i = rows.first; i <= rows.last; ++i) {
        for (int j = cols.first; j <= cols.last; ++j) {
            const double dx = j - double(cx), dy = i - double(cy);
            const double angle = ArcAngle(dx, dy);
            // The angles are on ArcAngle's scale, so -135 to 135 is an arc open at the bottom.
            // Pixels outside the range keep their content.
            if (angle < startAngle || angle > endAngle) continue;
            // Unlike the ring, the arc leaves the pixels within its inner radius as they are,
            // because BandPixel gives none there.
            if (const auto p = BandPixel(std::hypot(dx, dy), r, q, arc, background, background))
                WriteDirect(j, i, *p);
        }
    }
    return true;
}

void IGraphics::FillBoxWithBorder(IArgb border, const IArgb* fill, IArgb corner, const IRECT& rect,
                                  int borderWidth, float radius) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int w = rect.DrawWidth(), h = rect.DrawHeight();
    if (w <= 0 || h <= 0) return;
    // Without a fill colour the interior keeps its pixels, and the inner edge of each corner is
    // blended toward the corner colour instead.
    if (fill) KitFillRect(backBuffer_, l, t, w, h, fill->Pixel(), 1.0f, kKitCopy);
    const double a = SafeRadius(radius, std::min(w, h) / 2.0);
    const int n = std::clamp(borderWidth, 0, std::min(w, h));
    // The straight sides stop where the corners begin, and never before the box's own edge.
    const int c = std::max(0, int(std::floor(a - 0.5)));
    const uint32_t p = border.Pixel();
    // Each turn draws the four sides one pixel further in, so n turns give a border n pixels
    // thick.
    for (int k = 0; k < n; ++k) {
        KitLine(backBuffer_, l + c, t + k, r - c, t + k, p, 1.0f, kKitCopy, false);
        KitLine(backBuffer_, l + c, b - k, r - c, b - k, p, 1.0f, kKitCopy, false);
        KitLine(backBuffer_, l + k, t + c, l + k, b - c, p, 1.0f, kKitCopy, false);
        KitLine(backBuffer_, r - k, t + c, r - k, b - c, p, 1.0f, kKitCopy, false);
    }
    // Below this radius the corners are square and the sides already meet.
    if (a < 0.5) return;
    const double q = std::max(0.0, a - n);
    const IArgb inner = fill ? *fill : corner;
    // One quarter is computed from pixel centres and mirrored to the four corners. For a = 8, c is
    // 7 and dx runs from 7.5 down to 0.5, so fx runs from 7 to 0 and covers the columns l to l +
    // 7.
    for (double dy = a - 0.5; dy >= 0.0; dy -= 1.0) {
        for (double dx = a - 0.5; dx >= 0.0; dx -= 1.0) {
            const uint32_t px = BandPixel(std::hypot(dx, dy), a, q, border, corner, inner)
                                    .value_or(fill ? fill->Pixel() : 0u);
            // A pixel with zero alpha is not written. This keeps the interior when there is no
            // fill, and the area outside the corners when the corner colour is fully transparent.
            if ((px >> 24) == 0) continue;
            const int fx = int(std::floor(dx)), fy = int(std::floor(dy));
            WriteDirect(c + l - fx, c + t - fy, px);
            WriteDirect(c + l - fx, fy + b - c, px);
            WriteDirect(fx + r - c, c + t - fy, px);
            WriteDirect(fx + r - c, fy + b - c, px);
        }
    }
}

void IGraphics::DrawPixelFrame(IArgb color, const IRECT& rect, int n) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (rect.DrawWidth() <= 0 || rect.DrawHeight() <= 0) return;
    // Limits the frame to the shorter side: a 3 by 3 box with n = 5 gets three turns, which fill
    // it.
    n = std::clamp(n, 0, std::min(rect.DrawWidth(), rect.DrawHeight()));
    const uint32_t p = color.Pixel();
    for (int k = 0; k < n; ++k) {
        KitLine(backBuffer_, l, t + k, r, t + k, p, 1.0f, kKitCopy, false);
        KitLine(backBuffer_, l, b - k, r, b - k, p, 1.0f, kKitCopy, false);
        KitLine(backBuffer_, l + k, t, l + k, b, p, 1.0f, kKitCopy, false);
        KitLine(backBuffer_, r - k, t, r - k, b, p, 1.0f, kKitCopy, false);
    }
}

void IGraphics::FillBoxWithPixelFrame(IArgb frame, IArgb fill, const IRECT& rect, int n) {
    const int w = rect.DrawWidth(), h = rect.DrawHeight();
    if (w <= 0 || h <= 0) return;
    const int m = std::clamp(n, 0, std::min(w, h));
    // The fill stays inside the frame: a width of 20 with n = 2 leaves 16 columns, starting at
    // left + 2.
    KitFillRect(backBuffer_, rect.left + m, rect.top + m, w - 2 * m, h - 2 * m, fill.Pixel(), 1.0f, kKitCopy);
    DrawPixelFrame(frame, rect, n);
}

void IGraphics::ReadPixelRGBA(uint8_t out[4], int x, int y) const {
    // The four bytes are written as alpha, red, green, blue. A position outside the buffer gives
    // four zeros.
    const IArgb c = backBuffer_.Contains(x, y) ? IArgb::FromPixel(backBuffer_.At(x, y)) : IArgb{0, 0, 0, 0};
    out[0] = c.a;
    out[1] = c.r;
    out[2] = c.g;
    out[3] = c.b;
}

// ---- text

bool IGraphics::DrawTextInRect(ITextStyle* style, const char* text, IRECT* rect, bool measure) {
    // Empty text counts as success before the pointers are looked at, and leaves the rectangle
    // unchanged even when measuring.
    if (text == nullptr || text[0] == '\0') return true;
    if (style == nullptr || rect == nullptr) return false;
    // A font already stored in the style is used without comparing it with the style, so a changed
    // size or face takes effect only once cachedFont is reset.
    LICE_CachedFont* font = style->cachedFont ? style->cachedFont : GetCachedFont(style);
    if (font == nullptr) return false;
    // Set on each call because FontCache shares one font among styles that differ only in colour.
    font->SetTextColor(style->color.Pixel());
    const int align = style->align == 0 ? kTextLeft : style->align == 1 ? kTextCenter : kTextRight;
    int flags = align | kTextNoClip;
    if (style->color.a != 255) flags |= kTextUseAlpha;
    if (!measure) {
        font->DrawText(&backBuffer_, text, -1, rect, flags);
        return true;
    }
    IRECT extent{};
    font->DrawText(nullptr, text, -1, &extent, flags | kTextCalcRect);
    // The extent starts at 0, so its right and bottom are the text's width and height. The
    // rectangle then shrinks or grows around its alignment edge: centred text 30 wide in 100 to
    // 200 gets 150 - 15 = 135 to 165. The top stays where it was.
    const int w = extent.right, h = extent.bottom;
    if (align == kTextLeft) {
        rect->right = rect->left + w;
    } else if (align == kTextCenter) {
        rect->left = int((double(rect->left) + rect->right) * 0.5) - w / 2;
        rect->right = rect->left + w;
    } else {
        rect->left = rect->right - w;
    }
    rect->bottom = rect->top + h;
    return true;
}

bool IGraphics::MeasureText(ITextStyle* style, const char* text, IRECT* rect) {
    return DrawTextInRect(style, text, rect, true);
}

LICE_CachedFont* IGraphics::GetCachedFont(ITextStyle* style) {
    if (style == nullptr) return nullptr;
    std::string folder = window_ ? window_->FontsFolder() : std::string();
    // The window's own fonts folder comes first; the one beside the program is used when there is
    // no window or it names none.
    if (folder.empty()) AppendResourceFolder(1, folder);
    LICE_CachedFont* font = FontCache_Get(*style, folder);
    // A failure is not stored, so the next call looks for the font again.
    if (font) style->cachedFont = font;
    return font;
}

// ---- resources

void IGraphics::AppendResourceFolder(int type, std::string& path) {
    // GetProgramPath assigns the path, so what it held before is replaced, not extended. The names
    // are added without a separator, so the program folder has to end with one. A type outside 0
    // to 2 gives the bare program folder.
    GetProgramPath(path);
    static const char* const kNames[] = {"skins/", "fonts/", "Korvel_Manual_v287_EN.pdf"};
    if (type >= 0 && type < 3) path += kNames[type];
}

void IGraphics::InstallGuiFonts() {
    // With this class's own IsFontInstalled and AddFontFile the loop installs nothing; text
    // drawing gets its fonts through FontCache_Get, which goes by file path.
    std::string folder;
    AppendResourceFolder(1, folder);
    for (const GuiFontFace& face : kGuiFontFaces)
        if (!IsFontInstalled(face.face)) AddFontFile(folder + face.file);
}

void IGraphics::RemoveGuiFonts() {
    std::string folder;
    AppendResourceFolder(1, folder);
    for (const GuiFontFace& face : kGuiFontFaces) RemoveFontFile(folder + face.file);
}

void IGraphics::UnscaleRect(IRECT* rect) const {
    if (rect == nullptr) return;
    // The conversion cuts toward zero: 100 at a scale of 1.5 becomes 66.
    rect->left = int(float(rect->left) / scaleFactor);
    rect->top = int(float(rect->top) / scaleFactor);
    rect->right = int(float(rect->right) / scaleFactor);
    rect->bottom = int(float(rect->bottom) / scaleFactor);
}

// ---- answers without a window

void IGraphics::RequestRepaint(const IRECT*) {}
bool IGraphics::PrepareFolder(const std::string&) {
    return true;
}
float IGraphics::GetWindowDpiScale() {
    return 1.0f;
}

bool IGraphics::BlitBackBuffer(const IRECT* rect) {
    // Having no window to show the pixels counts as success, so painting works on the buffer
    // alone.
    if (window_ == nullptr || rect == nullptr) return true;
    // Both edges belong to the rectangle, hence the 1. The size is taken in 64 bits because
    // extreme edges can lie further apart than an int can hold.
    const int64_t w = int64_t{rect->right} - rect->left + 1, h = int64_t{rect->bottom} - rect->top + 1;
    if (w <= 0 || h <= 0) return true;
    PixelRect area{rect->left, rect->top, int(std::min<int64_t>(w, INT32_MAX)),
                   int(std::min<int64_t>(h, INT32_MAX))};
    // The window is asked for no pixels beyond the back buffer, even when the update rectangle is
    // larger.
    window_->Present(area.ClippedTo(backBuffer_.Width(), backBuffer_.Height()));
    return true;
}

void IGraphics::ResizeWindowOnly(int, int) {}
bool IGraphics::HasWindow() {
    return window_ != nullptr && window_->IsOpen();
}
const char* IGraphics::DrawingApiName() {
    return "";
}

void IGraphics::GetProgramPath(std::string& path) {
    path = window_ ? window_->ProgramFolder() : ExecutableFolder();
}

bool IGraphics::AddFontFile(const std::string&) {
    return false;
}
bool IGraphics::RemoveFontFile(const std::string&) {
    return false;
}
bool IGraphics::IsFontInstalled(const std::string&) {
    return false;
}
// A count of 0 tells the caller that no names were written to the array.
int IGraphics::ListFilesMatching(const char*, char (*)[64], int) {
    return 0;
}
void IGraphics::CancelTextEntry() {}
void IGraphics::ResizeGraphicsWindow(int width, int height) {
    // An unchanged size returns without touching the back buffer or the mouse capture.
    if (width != width_ || height != height_) SetSize(width, height);
}
int IGraphics::ShowMessageBox(const char*, const char*, int) {
    return 0;
}
PopupMenu* IGraphics::ShowPopupMenu(PopupMenu*, const IRECT*) {
    return nullptr;
}
void IGraphics::OpenTextEntry(IControl*, const ITextStyle*, const IRECT*, const char*) {}
void IGraphics::GetHostPath(std::string& path) {
    path = ExecutableFolder();
}
void IGraphics::GetDesktopPath(std::string& path) {
    path.clear();
}
// Clears the path so that the caller is not left with an earlier folder.
void IGraphics::GetAppDataPath(std::string& path, bool) {
    path.clear();
}
void IGraphics::GetUserAppDataPath(std::string& path) {
    GetAppDataPath(path, false);
}
void IGraphics::PromptForFilePath(std::string& path, int, std::string&, const char*) {
    path.clear();
}
bool IGraphics::OpenWebLink(const char*, const char*, const char*, const char*) {
    return false;
}
