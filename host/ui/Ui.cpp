#include "host/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "host/Input.h"
#include "host/Localization.h"
#include "host/Scene.h"
#include "host/Screen.h"
#include "host/ui/ScrollRect.h"

namespace host::ui {

// ---- layout -----------------------------------------------------------------

Canvas* RectTransform::canvas() const {
    // The search starts at this object itself and the nearest canvas upwards wins.
    for (Object* o = &object(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

// Worked out afresh from the parents on each call, so a moved parent shows at once. Local scale is
// left out on purpose: VisualRect adds it. Outside a canvas the result is an empty rectangle.
Rect RectTransform::ScreenRect() const {
    Canvas* cv = canvas();
    if (!cv) return {};
    float k = cv->ScaleFactor();
    Rect parent = cv->ScreenRect();
    if (Object* p = object().Parent()) {
        // The recursion ends at the canvas, whose children are laid out in the whole screen
        // rectangle. A parent without a RectTransform gives its children the whole screen too.
        if (auto* prt = p->GetComponent<RectTransform>(); prt && !p->GetComponent<Canvas>()) parent = prt->ScreenRect();
    }
    // Work in a y-up frame inside the parent, then flip to screen pixels.
    float left = parent.w * anchorMin.x, right = parent.w * anchorMax.x;
    float bottom = parent.h * anchorMin.y, top = parent.h * anchorMax.y;
    // The size is the span between the anchors plus sizeDelta. With equal anchors sizeDelta is the
    // size itself; with anchors 0 and 1 it is the difference from the parent. Parent 400 wide, k
    // 1, sizeDelta.x -40, pivot 0.5, position 0: w is 360, ax 200 and x0 20.
    float w = right - left + sizeDelta.x * k;
    float h = top - bottom + sizeDelta.y * k;
    float ax = left + (right - left) * pivot.x + anchoredPosition.x * k;
    float ay = bottom + (top - bottom) * pivot.y + anchoredPosition.y * k;
    float x0 = ax - w * pivot.x;
    float y0 = ay - h * pivot.y;  // bottom edge, y up
    // y0 + h is the top edge measured up from the parent's bottom. In a parent 1000 high, a bottom
    // edge at 700 and a height of 100 give a y of 200 below the parent's top.
    return {parent.x + x0, parent.y + parent.h - (y0 + h), w, h};
}

Rect RectTransform::VisualRect() const {
    Rect r = ScreenRect();
    // Scale about this element's pivot, then about each parent's.
    auto scaleAbout = [](Rect in, Vec2 pivotPx, float sx, float sy) {
        // Both the corner and the size shrink towards the pivot: x 50, width 100, pivot at 100 and
        // scale 0.5 give x 75, width 50.
        return Rect{pivotPx.x + (in.x - pivotPx.x) * sx, pivotPx.y + (in.y - pivotPx.y) * sy, in.w * sx, in.h * sy};
    };
    // Goes from the inside out, so a parent's scale acts on a result that already holds its
    // child's. The pivots come from unscaled rectangles, which is right because the outer scales
    // are applied to the whole result afterwards.
    for (const Object* o = &object(); o && !o->GetComponent<Canvas>(); o = o->Parent()) {
        const Vec3& s = o->transform().localScale;
        if (s.x == 1 && s.y == 1) continue;
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        Rect pr = rt->ScreenRect();
        // The pivot counts y upwards and the screen downwards, hence 1 - pivot.y.
        Vec2 pivotPx{pr.x + pr.w * rt->pivot.x, pr.y + pr.h * (1 - rt->pivot.y)};
        // A negative scale mirrors an element; the absolute value keeps its width and height
        // positive.
        r = scaleAbout(r, pivotPx, std::abs(s.x), std::abs(s.y));
    }
    return r;
}

// Nested groups multiply: two groups at 0.5 leave 0.25. A group on this very object counts as
// well.
float Graphic::GroupAlpha() const {
    float a = 1;
    for (const Object* o = &object(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

Object& MakeElement(Object& parent, std::string name, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size, Vec2 pivot) {
    Object& o = parent.AddChild(std::move(name));
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = aMin;
    rt.anchorMax = aMax;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    rt.pivot = pivot;
    return o;
}

// Adds the component when the object has none, so the reference is always valid.
RectTransform& RectOf(Object& o) {
    auto* rt = o.GetComponent<RectTransform>();
    return rt ? *rt : o.AddComponent<RectTransform>();
}

// ---- graphics ---------------------------------------------------------------

void Image::DrawUi(Renderer& r, Rect v, Color tint) {
    // The tint handed in holds only the button's state, so the fading of the groups has to be
    // multiplied in here.
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * GroupAlpha()};
    if (!texture) {
        r.FillScreenRect(v, c);
        return;
    }
    if (preserveAspect && texture->height > 0) {
        float ta = static_cast<float>(texture->width) / texture->height;
        float ra = v.h > 0 ? v.w / v.h : ta;
        // Fits the picture inside the box and centres it along the side with room to spare. A
        // 200x100 texture in a 300x100 box has ta 2 and ra 3, so it is drawn 200 wide and moved 50
        // to the right.
        if (ra > ta) {
            float w = v.h * ta;
            v = {v.x + (v.w - w) / 2, v.y, w, v.h};
        } else {
            float h = v.w / ta;
            v = {v.x, v.y + (v.h - h) / 2, v.w, h};
        }
    }
    switch (fillMethod) {
        case FillMethod::NONE:
            if (sliceBorder > 0) DrawSliced(r, v, c);
            else r.DrawScreenTexture(*texture, v, c, object().Rotation());
            break;
        case FillMethod::HORIZONTAL: {
            float f = Clamp01(fillAmount);
            // The rectangle and the texture part are cut by the same share, so the picture is
            // uncovered from the left and not squeezed. At 0.25 a box 200 wide draws 50 pixels
            // showing the first quarter.
            r.DrawScreenTexturePart(*texture, {v.x, v.y, v.w * f, v.h}, {0, 0, f, 1}, c);
            break;
        }
        case FillMethod::RADIAL: DrawRadial(r, v, c); break;
    }
}

void Image::DrawSliced(Renderer& r, Rect v, Color c) {
    const Texture& t = *texture;
    // Both sizes are divisors in the scale below.
    if (t.width <= 0 || t.height <= 0) return;
    // Corners at the picture's own scale: the width it was drawn for.
    float s = std::min(v.w / t.width, v.h / t.height) * r.OutputScale();
    r.DrawScreenTextureSliced(t, v, sliceBorder, s, c);
}

// Stacks the children downwards in their order, with y as the next top edge, counted negative from
// this element's top. Hidden children, those named in `skip` and those without a RectTransform
// keep their place and take no room.
void VerticalLayout::Apply() {
    auto* self = object().GetComponent<RectTransform>();
    if (!self) return;
    float y = -paddingTop;
    bool any = false;
    for (Object* ch : object().Children()) {
        if (!ch->ActiveSelf()) continue;
        if (std::find(skip.begin(), skip.end(), ch->name) != skip.end()) continue;
        auto* rt = ch->GetComponent<RectTransform>();
        if (!rt) continue;
        // A text with nothing to say takes no room.
        auto* t = ch->GetComponent<Text>();
        // Only a bare text collapses: one with children or an Image on the same object still has
        // something to show and keeps its room.
        if (t && ch->Children().empty() && !ch->GetComponent<Image>() && t->Displayed().empty()) continue;
        // A nested stack knows its height only once it has placed its own children.
        if (auto* inner = ch->GetComponent<VerticalLayout>()) inner->Apply();
        // Pinning both anchors and the pivot to the top makes anchoredPosition.y the child's top
        // edge and sizeDelta.y its full height, which the sums below rely on. The horizontal
        // values stay as they were.
        rt->anchorMin = {rt->anchorMin.x, 1};
        rt->anchorMax = {rt->anchorMax.x, 1};
        rt->pivot = {rt->pivot.x, 1};
        rt->anchoredPosition.y = y;
        y -= rt->sizeDelta.y + spacing;
        any = true;
    }
    // The loop adds a spacing after the last child too, so one is taken off again. Paddings of 10,
    // two children of 40 and spacing 5 leave y at -100, and the height becomes 100 - 5 + 10 = 105.
    if (fitHeight) self->sizeDelta.y = -y - (any ? spacing : 0) + paddingBottom;
}

void Image::DrawRadial(Renderer& r, Rect v, Color c) {
    float f = Clamp01(fillAmount);
    if (f <= 0) return;
    // A full turn is simply the whole picture, so no fan is needed.
    if (f >= 1) {
        r.DrawScreenTexture(*texture, v, c);
        return;
    }
    // A fan from the centre to the rectangle's edge, with the corners as
    // extra points so none is cut off; texture coordinates follow positions.
    Vec2 centre = v.Center();
    float hw = v.w / 2, hh = v.h / 2;
    float dir = fillClockwise ? -1.0f : 1.0f;  // screen y points down, angles turn counter-clockwise
    float sweep = 360 * f;
    std::vector<float> angles;
    constexpr int STEPS = 72;
    // The rim is cut into 72 equal steps whatever the sweep: half a turn gives steps of 2.5
    // degrees.
    for (int i = 0; i <= STEPS; ++i) angles.push_back(sweep * i / STEPS);
    float cornerDeg = std::atan2(hh, hw) * RAD2DEG;
    for (float corner : {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg}) {
        // The corner's offset from the origin, measured in the fill's direction.
        float a = std::fmod((corner - fillOrigin) * -dir + 720, 360.0f);
        if (a > 0 && a < sweep) angles.push_back(a);
    }
    // The corners were added at the end. The triangles below join neighbouring points, so the
    // angles must be in order or the fan would fold over itself.
    std::sort(angles.begin(), angles.end());
    std::vector<Vertex> verts;
    std::vector<int> idx;
    auto vertexAt = [&](Vec2 p) {
        Vertex vx;
        vx.pos = p;
        vx.color = c;
        vx.uv = {(p.x - v.x) / v.w, (p.y - v.y) / v.h};
        return vx;
    };
    verts.push_back(vertexAt(centre));
    for (float a : angles) {
        float rad = (fillOrigin + dir * a) * DEG2RAD;
        float cx = std::cos(rad), sy = -std::sin(rad);  // y down on screen
        // The ray from the centre ends at whichever side it meets first. With hw 50 and hh 30 at 0
        // degrees the side is 50 away, and the sine of 0 takes the 1e9 branch instead of dividing
        // by zero.
        float t = std::min(std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e9f, std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e9f);
        verts.push_back(vertexAt({centre.x + cx * t, centre.y + sy * t}));
    }
    // Vertex 0 is the centre, and every two neighbouring rim points make a triangle with it.
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    r.DrawScreenGeometry(verts, idx, texture.get());
}

std::string Text::Displayed() const {
    if (term.empty()) return text;
    // The context is asked for only when the object is in a scene. Without localization the term
    // itself is formatted and shown.
    Localization* loc = object().scene() ? ctx().localization : nullptr;
    return loc ? FormatText(loc->Get(term), args) : FormatText(term, args);
}

BreakableText Text::Breakable() const {
    Localization* loc = object().scene() ? ctx().localization : nullptr;
    if (!term.empty() && loc) return loc->Translate(term, args);
    BreakableText out;
    out.text = term.empty() ? text : FormatText(term, args);
    out.breaks = RuntimeBreaks(out.text, loc ? loc->CurrentLanguage() : std::string());
    return out;
}

namespace {
// About how wide a character is drawn, in half-widths: the scripts of
// square characters take two, the rest one. Enough to weigh two halves of a
// line against each other without drawing them.
int Columns(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
                   (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                   (cp >= 0xFFE0 && cp <= 0xFFE6)
               ? 2
               : 1;
}
// The code point starting at byte `at` (0 for a broken sequence).
char32_t CodePointAt(const std::string& s, size_t at) {
    auto b = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    unsigned c = b(at);
    if (c < 0x80) return c;
    if ((c & 0xE0) == 0xC0) return ((c & 0x1F) << 6) | (b(at + 1) & 0x3F);
    if ((c & 0xF0) == 0xE0) return ((c & 0x0F) << 12) | ((b(at + 1) & 0x3F) << 6) | (b(at + 2) & 0x3F);
    if ((c & 0xF8) == 0xF0)
        return ((c & 0x07) << 18) | ((b(at + 1) & 0x3F) << 12) | ((b(at + 2) & 0x3F) << 6) | (b(at + 3) & 0x3F);
    return 0;
}
// The spaces a line ends with before a break: they are not drawn.
size_t TrimmedEnd(const std::string& s, size_t end) {
    for (;;) {
        if (end > 0 && s[end - 1] == ' ') end -= 1;
        else if (end >= 3 && s.compare(end - 3, 3, "\xE3\x80\x80") == 0) end -= 3;  // the ideographic space
        else return end;
    }
}
// Whether a cut at `end` (the spaces before a break already left out) comes
// right after the end of a sentence or clause, where a break reads best.
bool AfterMark(const std::string& line, size_t end) {
    size_t last = end - 1;
    while (last > 0 && (static_cast<unsigned char>(line[last]) & 0xC0) == 0x80) --last;
    static const std::string_view marks[] = {"\xE3\x80\x82", "\xE3\x80\x81", "\xEF\xBC\x8C", "\xEF\xBC\x81", "\xEF\xBC\x9F",
                                             "\xEF\xBC\x9A", "\xEF\xBC\x9B", "!", "?", ".", ",", ":", ";"};
    std::string_view ch = std::string_view(line).substr(last, end - last);
    for (std::string_view m : marks)
        if (ch == m) return true;
    return false;
}
}  // namespace

std::vector<uint32_t> Text::Partition(const std::string& line, const BreakOffsets& breaks, int count, float fitColumns) {
    // Columns up to each byte, so each line of a candidate costs nothing to weigh.
    std::vector<int> before(line.size() + 1, 0);
    int cols = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        before[i] = cols;
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) cols += Columns(CodePointAt(line, i));
    }
    before[line.size()] = cols;
    // Where lines may begin: the start, then every usable break.
    std::vector<uint32_t> at{0};
    for (uint32_t b : breaks)
        if (b > at.back() && b < line.size() && TrimmedEnd(line, b) > at.back()) at.push_back(b);
    const int n = static_cast<int>(at.size());
    if (count < 2 || count > n) return {};
    // Lines that all fit are as good as each other on width; among them a
    // cut after a full stop or comma is preferred, then the most even lines.
    // When they cannot all fit, the narrowest widest line comes first.
    struct Cost {
        int widest = 0, plainCuts = 0;
        long squares = 0;
        bool valid = false;
    };
    auto fits = [&](int widest) { return fitColumns > 0 && widest <= fitColumns; };
    auto better = [&](const Cost& a, const Cost& b) {
        if (!b.valid) return a.valid;
        if (!a.valid) return false;
        int wa = fits(a.widest) ? 0 : a.widest, wb = fits(b.widest) ? 0 : b.widest;
        if (wa != wb) return wa < wb;
        if (a.plainCuts != b.plainCuts) return a.plainCuts < b.plainCuts;
        if (a.widest != b.widest) return a.widest < b.widest;
        return a.squares < b.squares;
    };
    // best[m][j]: the text before at[j] (or all of it, j == n) in m lines.
    std::vector<std::vector<Cost>> best(count + 1, std::vector<Cost>(n + 1));
    std::vector<std::vector<int>> from(count + 1, std::vector<int>(n + 1, -1));
    best[0][0].valid = true;
    for (int m = 1; m <= count; ++m)
        for (int j = 1; j <= n; ++j) {
            size_t end = j == n ? line.size() : TrimmedEnd(line, at[j]);
            for (int i = 0; i < j; ++i) {
                if (!best[m - 1][i].valid || end <= at[i]) continue;
                int w = before[end] - before[at[i]];
                Cost c = best[m - 1][i];
                c.widest = std::max(c.widest, w);
                c.squares += static_cast<long>(w) * w;
                if (j < n && !AfterMark(line, end)) ++c.plainCuts;
                if (better(c, best[m][j])) {
                    best[m][j] = c;
                    from[m][j] = i;
                }
            }
        }
    if (!best[count][n].valid) return {};
    std::vector<uint32_t> cuts;
    for (int m = count, j = n; m > 1; --m) {
        j = from[m][j];
        cuts.insert(cuts.begin(), at[static_cast<size_t>(j)]);
    }
    return cuts;
}

Text::Layout Text::LayOut(Renderer& r, Rect v, Color tint) const {
    Layout out;
    BreakableText shown = Breakable();
    if (shown.text.empty()) return out;
    auto* rt = object().GetComponent<RectTransform>();
    Canvas* cv = rt ? rt->canvas() : nullptr;
    if (!cv) return out;
    Rect base = rt->ScreenRect();
    float scale = base.h > 0 ? v.h / base.h : 1;  // follows a pop or shrink of the element
    float toOutput = cv->ScaleFactor() * r.OutputScale() * scale;
    std::vector<std::string>& lines = out.lines;
    // The text's own lines ('\n'), each laid out in as many lines as it takes.
    struct Hard {
        size_t start;
        std::string text;
        BreakOffsets breaks;  // from its own start
        std::vector<uint32_t> cuts;
    };
    std::vector<Hard> hards;
    for (size_t at = 0;;) {
        size_t nl = shown.text.find('\n', at);
        size_t end = nl == std::string::npos ? shown.text.size() : nl;
        Hard& h = hards.emplace_back(Hard{at, shown.text.substr(at, end - at), {}, {}});
        for (uint32_t b : shown.breaks)
            if (b > at && b < end) h.breaks.push_back(static_cast<uint32_t>(b - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    std::vector<size_t> hardOf;  // each line's own line
    auto split = [&] {
        lines.clear();
        out.starts.clear();
        hardOf.clear();
        for (size_t h = 0; h < hards.size(); ++h) {
            const Hard& hd = hards[h];
            size_t from = 0;
            for (size_t c = 0; c <= hd.cuts.size(); ++c) {
                size_t to = c < hd.cuts.size() ? hd.cuts[c] : hd.text.size();
                lines.push_back(hd.text.substr(from, (c < hd.cuts.size() ? TrimmedEnd(hd.text, to) : to) - from));
                out.starts.push_back(hd.start + from);
                hardOf.push_back(h);
                from = to;
            }
        }
    };
    split();
    float k = r.OutputScale();
    float px = std::round(fontSize * toOutput);
    Color fillColor{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a};
    auto render = [&](float size) {
        std::vector<TexturePtr> ts;
        TextStyle fill{size, bold, 0, TextStyle::Pack(fillColor)};
        for (const std::string& l : lines) ts.push_back(l.empty() ? nullptr : r.Text(l, fill));
        return ts;
    };
    out.textures = render(px);
    auto widthOf = [&](size_t i) { return out.textures[i] ? out.textures[i]->width / k : 0.0f; };
    auto columnsOf = [&](const std::string& l) {
        int c = 0;
        for (size_t i = 0; i < l.size(); ++i)
            if ((static_cast<unsigned char>(l[i]) & 0xC0) != 0x80) c += Columns(CodePointAt(l, i));
        return c;
    };
    // Too wide: the own line of the widest line takes one line more, its
    // breaks chosen afresh over the whole of it, while lines are left and the
    // box is tall enough for one more at this size.
    while (v.w > 0 && static_cast<int>(lines.size()) < maxLines &&
           (v.h <= 0 || (lines.size() + 1) * px * 1.15f / k <= v.h * 1.02f)) {
        size_t widest = 0;
        for (size_t i = 1; i < lines.size(); ++i)
            if (widthOf(i) > widthOf(widest)) widest = i;
        if (widthOf(widest) <= v.w) break;
        Hard& h = hards[hardOf[widest]];
        // The box's width in the columns Partition weighs, from the widest line's own.
        int cols = columnsOf(lines[widest]);
        float fitColumns = widthOf(widest) > 0 && cols > 0 ? v.w / widthOf(widest) * static_cast<float>(cols) : 0;
        std::vector<uint32_t> cuts = Partition(h.text, h.breaks, static_cast<int>(h.cuts.size()) + 2, fitColumns);
        if (cuts.empty()) break;
        h.cuts = std::move(cuts);
        split();
        out.textures = render(px);
    }
    // A translation longer than the label's box is drawn smaller rather than
    // spilling over its neighbours.
    float widest = 0, total = 0;
    for (size_t i = 0; i < out.textures.size(); ++i) widest = std::max(widest, widthOf(i));
    total = lines.size() * px * 1.15f / k;
    float fit = 1;
    if (v.w > 0 && widest > v.w) fit = v.w / widest;
    if (v.h > 0 && lines.size() > 1 && total * fit > v.h) fit = std::min(fit, v.h / total);
    float setPx = px;
    if (fit < 0.98f) {
        px = std::max(6.0f, std::floor(px * fit));
        out.textures = render(px);
    }
    out.px = px;
    out.fit = setPx > 0 ? px / setPx : 1;
    out.outlinePx = static_cast<int>(std::lround(outline * toOutput * std::min(1.0f, fit)));
    float lineH = px * 1.15f / k;
    float y0 = valign == VAlign::TOP ? v.y : v.y + (v.h - lineH * lines.size()) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TexturePtr& t = out.textures[i];
        float w = t ? t->width / k : 0, h = t ? t->height / k : 0;
        float x = align == Align::LEFT ? v.x : align == Align::RIGHT ? v.x + v.w - w : v.x + (v.w - w) / 2;
        out.rects.push_back({x, y0 + lineH * i + (lineH - h) / 2, w, h});
    }
    return out;
}

bool Text::Measure(Renderer& r, Rect& ink, float& fit, std::vector<std::string>* lines) const {
    auto* rt = object().GetComponent<RectTransform>();
    if (!rt) return false;
    Layout l = LayOut(r, rt->VisualRect(), {1, 1, 1, 1});
    bool any = false;
    for (size_t i = 0; i < l.rects.size(); ++i) {
        if (!l.textures[i]) continue;
        const Rect& q = l.rects[i];
        if (!any) ink = q;
        float x0 = std::min(ink.x, q.x), y0 = std::min(ink.y, q.y);
        float x1 = std::max(ink.x + ink.w, q.x + q.w), y1 = std::max(ink.y + ink.h, q.y + q.h);
        ink = {x0, y0, x1 - x0, y1 - y0};
        any = true;
    }
    fit = l.fit;
    if (lines) {
        // Exactly as the text reads, the spaces before each break included.
        std::string shown = Displayed();
        lines->clear();
        for (size_t i = 0; i < l.starts.size(); ++i) {
            size_t end = i + 1 < l.starts.size() ? l.starts[i + 1] : shown.size();
            lines->push_back(shown.substr(l.starts[i], end - l.starts[i]));
        }
    }
    return any;
}

void Text::DrawUi(Renderer& r, Rect v, Color tint) {
    Layout l = LayOut(r, v, tint);
    if (l.lines.empty()) return;
    float alpha = tint.a * GroupAlpha();
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const TexturePtr& t = l.textures[i];
        if (!t || !t->sdl()) continue;
        const Rect& fr = l.rects[i];
        if (l.outlinePx > 0) {
            // Uses the size after shrinking, so that the outline matches the fill.
            TextStyle os{l.px, bold, l.outlinePx, TextStyle::Pack(outlineColor)};
            TexturePtr o = r.Text(l.lines[i], os);
            if (o && o->sdl()) {
                // The outlined picture is larger by the outline on every side: centre it on the fill.
                float ow = o->width / r.OutputScale(), oh = o->height / r.OutputScale();
                r.DrawScreenTexture(*o, {fr.x + (fr.w - ow) / 2, fr.y + (fr.h - oh) / 2, ow, oh}, {1, 1, 1, alpha});
            }
        }
        // The colour is already in the picture, so only the alpha is applied here. The fill comes
        // after its outline and covers the inner part of it.
        r.DrawScreenTexture(*t, fr, {1, 1, 1, alpha});
    }
}

// ---- buttons ------------------------------------------------------------------

void Button::Click() {
    auto list = onClick;  // a handler may change the list (or hide this button)
    for (auto& fn : list)
        if (fn) fn();
}

// A single group upwards that is not interactable, does not block raycasts or is fully faded is
// enough to refuse the click.
bool Button::Clickable() const {
    if (!interactable || !ActiveAndEnabled()) return false;
    for (const Object* o = &object(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && (!g->interactable || !g->blocksRaycasts || g->alpha <= 0))
            return false;
    return true;
}

// A button hidden while held would otherwise keep its pressed scale. The canvas may still point to
// it, and the cleared flag tells ProcessInput not to click it.
void Button::OnDisable() {
    if (pressed_) {
        pressed_ = false;
        object().transform().localScale = restScale_;
    }
}

// ---- canvas -----------------------------------------------------------------

float Canvas::ScaleFactor() const {
    const Screen* s = ctx().screen;
    if (!s) return 1;
    // The smaller ratio wins so that the reference area fits both ways: a screen of the reference
    // width but half its height gives 0.5.
    return std::min(s->width / REFERENCE_WIDTH, s->height / REFERENCE_HEIGHT);
}

Rect Canvas::ScreenRect() const {
    const Screen* s = ctx().screen;
    return s ? Rect{0, 0, static_cast<float>(s->width), static_cast<float>(s->height)} : Rect{0, 0, 1080, 1920};
}

// Lists graphics in painting order, a parent before its children. An inactive object drops its
// whole subtree, and for a raycast so does a group that does not block.
void Canvas::Collect(Object& o, std::vector<Graphic*>& out, bool forRaycast) const {
    if (!o.ActiveSelf()) return;
    if (forRaycast)
        if (auto* g = o.GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return;
    for (auto& c : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
    for (Object* ch : o.Children()) Collect(*ch, out, forRaycast);
}

Graphic* Canvas::Raycast(Vec2 p) const {
    if (!raycastersEnabled || !ActiveAndEnabled()) return nullptr;
    std::vector<Graphic*> gs;
    Collect(object(), gs, true);
    // Backwards, because the last one painted lies on top.
    for (auto it = gs.rbegin(); it != gs.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        // The unscaled rectangle is tested, so a button that shrinks while pressed does not slip
        // away from a finger near its edge. Masks are tested at the size they are drawn.
        auto* rt = g->object().GetComponent<RectTransform>();
        if (rt && rt->ScreenRect().Contains(p) && InsideMasks(g->object(), p)) return g;
    }
    return nullptr;
}

// The point must lie inside every enabled mask from the element itself up to, but not including,
// the canvas object.
bool Canvas::InsideMasks(const Object& o, Vec2 p) {
    for (const Object* a = &o; a; a = a->Parent()) {
        if (a->GetComponent<Canvas>()) break;
        auto* m = a->GetComponent<RectMask>();
        if (!m || !m->enabled()) continue;
        auto* rt = a->GetComponent<RectTransform>();
        if (rt && !rt->VisualRect().Contains(p)) return false;
    }
    return true;
}

// The list a press on this element would drag: the nearest one above it.
static ScrollRect* ScrollOf(Graphic* g) {
    // A disabled list is passed over and the search goes on. The canvas object itself is looked at
    // before the walk ends.
    for (Object* o = g ? &g->object() : nullptr; o; o = o->Parent()) {
        if (auto* s = o->GetComponent<ScrollRect>(); s && s->ActiveAndEnabled()) return s;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

static Button* ButtonOf(Graphic* g) {
    // The first button found ends the search even if it cannot be clicked, so a press on a
    // disabled button never reaches another one above it.
    for (Object* o = g ? &g->object() : nullptr; o; o = o->Parent()) {
        if (auto* b = o->GetComponent<Button>()) return b;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void Canvas::CancelPress() {
    Button* b = pressed_;
    pressed_ = nullptr;
    // A button disabled in the meantime has already restored its own scale, so it is left alone.
    if (b && b->pressed_) {
        b->pressed_ = false;
        b->object().transform().localScale = b->restScale_;
    }
}

// Follows one press over several frames: touch, travel, release. The order matters: travel is
// handled before release, so a press that passes the threshold in its very last frame still counts
// as a drag and does not click.
void Canvas::ProcessInput() {
    Input& in = *ctx().input;
    // A canvas above this one (processed first) took the press.
    if (in.RawPointerDown() && !in.Claimed()) {
        Graphic* hit = Raycast(in.PointerPosition());
        if (hit) {
            // Any hit claims the press, button or not, so a plain panel keeps taps from canvases
            // processed later.
            in.ClaimPress();
            Button* b = ButtonOf(hit);
            if (b && b->Clickable()) {
                pressed_ = b;
                b->pressed_ = true;
                // The scale is saved before it is changed, so that the release can put back
                // exactly what was there.
                b->restScale_ = b->object().transform().localScale;
                b->object().transform().localScale = b->restScale_ * b->pressedScale;
            }
            // Replaces the list of an earlier press, also with null. Catch below passes this
            // canvas to the list, which asks it to forget the list when it is disabled.
            scroll_ = ScrollOf(hit);
            pressAt_ = in.PointerPosition();
            // A touch that catches a gliding list only stops it: the row
            // under the finger was passing by, not chosen.
            if (scroll_ && scroll_->Catch(this)) CancelPress();
        }
    }
    // A press on a list that travels past the threshold becomes a drag, and
    // the button under it lets go without clicking. The release frame still
    // carries the last move.
    if (scroll_ && !in.RawPointerDown() && (in.RawPointer() || in.RawPointerUp())) {
        Vec2 at = in.PointerPosition();
        // The threshold is in reference units and the travel in pixels: 24 at a scale factor of
        // 0.5 is 12 pixels.
        if (!scroll_->Dragging() && (at - pressAt_).Length() > scroll_->dragThreshold * ScaleFactor()) {
            CancelPress();
            // Starts from the point of the press, not the present one, so the first Drag makes up
            // for the travel below the threshold.
            scroll_->BeginDrag(pressAt_);
        }
        if (scroll_->Dragging()) scroll_->Drag(at);
    }
    if (scroll_ && in.RawPointerUp()) {
        ScrollRect* s = scroll_;
        // Cleared before Release, which runs the onEndDrag listeners: by then the canvas has let
        // go of the list.
        scroll_ = nullptr;
        s->Release();
    }
    if (pressed_ && in.RawPointerUp()) {
        Button* b = pressed_;
        // Cleared before the click for the same reason, as a handler may do anything to the button
        // or the canvas.
        pressed_ = nullptr;
        if (b->pressed_) {
            b->pressed_ = false;
            b->object().transform().localScale = b->restScale_;
            Graphic* hit = Raycast(in.PointerPosition());
            // The finger must lift over the button it pressed. Sliding off and back still clicks,
            // and the button is asked again because it may have been disabled meanwhile.
            if (hit && ButtonOf(hit) == b && b->Clickable()) b->Click();
        }
    }
}

void Canvas::DrawAll(Renderer& r) { DrawTree(object(), r, false); }

namespace {
bool Intersects(const Rect& a, const Rect& b) {
    // Rectangles that only share an edge do not intersect.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

// In the order Collect lists them: an object's graphics, then its children.
void Canvas::DrawTree(Object& o, Renderer& r, bool clipped) {
    if (!o.ActiveSelf()) return;
    auto* mask = o.GetComponent<RectMask>();
    bool masks = mask && mask->enabled();
    if (masks) {
        auto* rt = o.GetComponent<RectTransform>();
        Rect m = rt ? rt->VisualRect() : Rect{};
        // Returns before the clip is pushed, so pushes and pops stay in pairs. A return added
        // further down would have to pop first.
        if (m.w <= 0 || m.h <= 0) return;  // a closed window shows nothing
        r.PushClip(m);
        clipped = true;
    }
    // Read after the push, so that the mask cuts its own object's graphics as well as its
    // children.
    Rect clip = clipped ? r.ClipRect() : Rect{};
    for (auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) continue;
        Rect v = rt->VisualRect();
        // A row scrolled out of the window costs nothing to draw.
        if (clipped && !Intersects(v, clip)) continue;
        Color tint{1, 1, 1, 1};
        // The button may sit on a parent, so icons and labels inside it take on its tint too.
        if (Button* b = ButtonOf(g)) {
            if (b->IsPressed()) tint = b->pressedTint;
            else if (!b->interactable) tint = b->disabledTint;  // greyed: it cannot be pressed now
        }
        g->DrawUi(r, v, tint);
    }
    // Later children paint over earlier ones, which is the order Raycast relies on.
    for (Object* ch : o.Children()) DrawTree(*ch, r, clipped);
    if (masks) r.PopClip();
}

// Lists the buttons a tap at their centre would really reach.
std::vector<Button*> Canvas::ClickableButtons() const {
    std::vector<Button*> out;
    if (!ActiveAndEnabled() || !raycastersEnabled) return out;
    std::vector<Button*> all;
    object().GetComponentsInChildren(all);
    for (Button* b : all) {
        if (!b->Clickable()) continue;
        // Covered by another element (a dimmed panel above it): a tap would not reach it.
        auto* rt = b->object().GetComponent<RectTransform>();
        // A hit on a label or icon inside the button counts as the button. One whose centre is
        // scrolled out of a mask is left out, since the raycast misses it.
        if (!rt || ButtonOf(Raycast(rt->ScreenRect().Center())) != b) continue;
        out.push_back(b);
    }
    return out;
}

// The first match wins when names repeat, and it may be a button that cannot be clicked now. Null
// when no name matches.
Button* Canvas::FindButton(std::string_view name) const {
    std::vector<Button*> all;
    object().GetComponentsInChildren(all, true);
    for (Button* b : all)
        if (b->object().name == name) return b;
    return nullptr;
}

}  // namespace host::ui
