#pragma once
// The interface layer: panels, images, texts and buttons laid out on a canvas
// of 1080 x 1920 reference units that scales with the screen, keeping the
// whole reference area visible (the longer side of an odd screen gets more
// room). Elements are scene objects; showing a panel is activating its object.
//
// Input: the canvas looks at each new press before the game does; a press on
// a raycast target belongs to the interface until it ends, and a release over
// the button that was pressed clicks it.

#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/LineBreaks.h"
#include "host/Renderer.h"

namespace host::ui {

constexpr float REFERENCE_WIDTH = 1080;
constexpr float REFERENCE_HEIGHT = 1920;

class Canvas;
class ScrollRect;

// Where an element sits: anchors are fractions of the parent's rectangle
// (0 = left/bottom, 1 = right/top); position and size in reference units.
class RectTransform : public Cloneable<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;   // (reference units, y up)
    Vec2 sizeDelta{100, 100};  // (reference units, added to the anchored span)

    // The element's rectangle in screen pixels, before any scale.
    Rect ScreenRect() const;
    // The same, with the scales of the element and its parents applied about the pivots.
    Rect VisualRect() const;
    Canvas* canvas() const;
};

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& o) : Component(o), color(o.color), raycastTarget(o.raycastTarget) {}
    Color color;
    bool raycastTarget = true;
    // Alpha of the enclosing canvas groups, multiplied.
    float GroupAlpha() const;
    virtual void DrawUi(Renderer& r, Rect visual, Color tint) = 0;
};

enum class FillMethod { NONE, HORIZONTAL, RADIAL };

class Image : public Cloneable<Image, Graphic> {
public:
    TexturePtr texture;  // none: a plain rectangle of `color`
    bool preserveAspect = false;
    // Showing only part of the picture: HORIZONTAL from the left edge,
    // RADIAL as a pie from `fillOrigin` degrees (0 = right, 90 = top).
    FillMethod fillMethod = FillMethod::NONE;
    // Nine-slice: the picture's corners (this many of its pixels in from each
    // edge) keep their size while the middle stretches, so one rounded card
    // serves every height. 0: the whole picture is scaled.
    int sliceBorder = 0;
    float fillAmount = 1;
    float fillOrigin = 90;
    bool fillClockwise = true;
    void DrawUi(Renderer& r, Rect visual, Color tint) override;

private:
    void DrawRadial(Renderer& r, Rect v, Color c);
    void DrawSliced(Renderer& r, Rect v, Color c);
};

enum class Align { LEFT, CENTER, RIGHT };
enum class VAlign { MIDDLE, TOP };

class Text : public Cloneable<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    std::string text;
    // A localized text: the term's translation in the current language with
    // `args` filled in; `text` is shown when there is no term.
    std::string term;
    std::vector<std::string> args;
    void SetTerm(std::string t, std::vector<std::string> a = {}) {
        term = std::move(t);
        args = std::move(a);
    }
    // What is on screen now (translated and formatted).
    std::string Displayed() const;
    // The same with the offsets it may break at (host/LineBreaks.h).
    BreakableText Breakable() const;
    float fontSize = 60;  // (reference units)
    bool bold = true;
    float outline = 0;    // (reference units)
    Color outlineColor{0, 0, 0, 0.6f};
    Align align = Align::CENTER;
    VAlign valign = VAlign::MIDDLE;
    // A line too wide for the box breaks at offsets of Breakable()
    // (Partition), into as many lines as it takes up to this many; only then
    // is the text drawn smaller.
    int maxLines = 1;
    void DrawUi(Renderer& r, Rect visual, Color tint) override;
    // Where the drawn letters stand on screen (pixels, every line together)
    // and how far the text was shrunk to fit its box (1: its set size);
    // `lines`, when given, gets the lines as broken, each with the spaces it
    // ends with, so that together they are Displayed(). False when there is
    // nothing to draw.
    bool Measure(Renderer& r, Rect& ink, float& fit, std::vector<std::string>* lines = nullptr) const;

private:
    struct Layout {
        std::vector<std::string> lines;
        std::vector<size_t> starts;        // where each line begins in the text (bytes)
        std::vector<TexturePtr> textures;  // a line each; none for an empty line
        std::vector<Rect> rects;           // screen pixels
        float px = 0;                      // output pixels the letters are drawn at
        float fit = 1;
        int outlinePx = 0;
    };
    Layout LayOut(Renderer& r, Rect visual, Color tint) const;

public:
    // Where to cut a line at its break offsets into `count` lines: so that
    // each fits `fitColumns` (the box's width in half-widths of character; 0:
    // unknown), preferring cuts after a full stop or comma, then the most
    // even lines; when they cannot all fit, the narrowest widest line. Empty
    // when there are not breaks enough.
    static std::vector<uint32_t> Partition(const std::string& line, const BreakOffsets& breaks, int count,
                                           float fitColumns);
};

// Stacks the active children from the top down (their anchors and pivots
// set to the top centre), and fits its own height to them: a card grows and
// shrinks with what it shows today. Children of `skip` names keep their place.
class VerticalLayout : public Cloneable<VerticalLayout> {
public:
    float paddingTop = 0, paddingBottom = 0;  // (reference units)
    float spacing = 0;                        // (reference units between children)
    bool fitHeight = true;
    std::vector<std::string> skip;
    // Places the children now; also done every frame before drawing.
    void Apply();
    void LateUpdate() override { Apply(); }
    void OnEnable() override { Apply(); }
};

// Takes another element's place while it shows: that one hides on enable
// and comes back on disable (a passing tip over a status line).
class StandsIn : public Cloneable<StandsIn> {
public:
    Object* instead = nullptr;
    void OnEnable() override {
        if (instead) instead->SetActive(false);
    }
    void OnDisable() override {
        if (instead) instead->SetActive(true);
    }
};

// Fades and blocks a whole subtree.
class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Keeps what its subtree draws inside its own rectangle, and lets a tap
// reach the subtree only inside it: the window of a scrolling list, whose
// rows pass under its edges.
class RectMask : public Cloneable<RectMask> {};

class Button : public Cloneable<Button> {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    float pressedScale = 0.94f;
    Color pressedTint{0.82f, 0.82f, 0.82f, 1};
    Color disabledTint{0.7f, 0.7f, 0.7f, 0.75f};

    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    // Runs the click list, as a completed tap does.
    void Click();
    bool IsPressed() const { return pressed_; }
    // Visible, active and accepting taps now.
    bool Clickable() const;
    void OnDisable() override;

private:
    friend class Canvas;
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
};

class Canvas : public Component {
public:
    float ScaleFactor() const;     // screen pixels per reference unit
    Rect ScreenRect() const;       // the whole screen
    // Topmost raycast target under a screen point, or null.
    Graphic* Raycast(Vec2 screenPoint) const;
    // Called by the engine right after input is read.
    void ProcessInput();
    void DrawAll(Renderer& r);
    // Every button of the canvas that a tap could click now, in drawing order.
    std::vector<Button*> ClickableButtons() const;
    Button* FindButton(std::string_view name) const;
    int sortOrder = 0;
    bool raycastersEnabled = true;
    // Applied to everything drawn before this canvas, which then draws sharp on top.
    PostBlur blurBehind;
    // Whether a screen point lies inside every mask above this object.
    static bool InsideMasks(const Object& o, Vec2 screenPoint);

private:
    friend class ScrollRect;
    void Collect(Object& o, std::vector<Graphic*>& out, bool forRaycast) const;
    void DrawTree(Object& o, Renderer& r, bool clipped);
    // The pressed button lets go without clicking (the press became a drag).
    void CancelPress();
    void Forget(ScrollRect* s) {
        if (scroll_ == s) scroll_ = nullptr;
    }
    Button* pressed_ = nullptr;
    ScrollRect* scroll_ = nullptr;  // the list the press landed on, which a drag moves
    Vec2 pressAt_;
};

// Helpers for building interface trees in code.
Object& MakeElement(Object& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                    Vec2 pivot = {0.5f, 0.5f});
RectTransform& RectOf(Object& o);

}  // namespace host::ui
