#pragma once
// The retained UI model. Each UI element sits on a scene object; its rectangle
// is laid out inside its parent's rectangle, under a canvas that scales its
// reference resolution to the screen. Screen points: pixels, origin bottom left.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Input.h"
#include "core/Math.h"

namespace cueless {

class SceneObject;
class UiCanvas;

struct UiRect {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100, 100};  // reference pixels beyond the anchors' span
};

// A rectangle in screen pixels.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 centre() const { return {x + width / 2, y + height / 2}; }
};

// The contrast ratio of two colours' relative luminances, 1 to 21 (their
// alphas aside).
float contrastRatio(const Rgba& a, const Rgba& b);

class UiElement {
 public:
  virtual ~UiElement() = default;
  virtual std::unique_ptr<UiElement> clone() const = 0;
  virtual std::string_view kind() const = 0;
  // Whether a pointer that lands on it stops there.
  virtual bool takesPointer() const { return raycastTarget; }

  UiRect rect;
  // The rectangle on a screen taller than wide, where it differs: a screen
  // laid out for a phone held upright.
  std::optional<UiRect> portraitRect;
  bool enabled = true;
  bool raycastTarget = false;
  // Drawn states the UI router keeps: the mouse rests on it; the keyboard's
  // focus is on it.
  bool hovered = false;
  bool focused = false;

  SceneObject& object() const { return *object_; }
  // Enabled, with every parent element enabled and every object active.
  bool shown() const;
  // Where the element lies on a screen of this size.
  ScreenRect screenRect(Vec2 screenSize) const;
  // The rectangle it is laid out by on a screen of this size.
  const UiRect& rectFor(Vec2 screenSize) const;
  // The point in the element's local frame (origin at its pivot, reference
  // pixels); false when the point cannot be mapped.
  bool screenPointToLocalPoint(Vec2 screenPoint, Vec2 screenSize, Vec2& local) const;
  // Reference pixels to screen pixels for the canvas this element is under.
  float canvasScale(Vec2 screenSize) const;
  // The product of the group alphas of every fader above and at this element.
  float groupAlpha() const;
  // The element of the nearest ancestor object that has one; null at the root.
  UiElement* parentElement() const;
  // The nearest canvas at or above this element; null when it is under none.
  const UiCanvas* canvas() const;
  // Expires with this element, so a holder of a pointer to it can tell whether
  // it still lives (a finger may outlast the scene it pressed).
  std::weak_ptr<const int> lifetime() const { return life_.token; }

 private:
  friend class SceneObject;
  // A copy of an element is a new element with a life of its own.
  struct Life {
    std::shared_ptr<const int> token = std::make_shared<const int>(0);
    Life() = default;
    Life(const Life&) {}
    Life& operator=(const Life&) { return *this; }
  };
  SceneObject* object_ = nullptr;
  Life life_;
};

template <class Derived>
class UiElementOf : public UiElement {
 public:
  std::unique_ptr<UiElement> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// The root of a UI tree: scales its reference resolution to the screen.
class UiCanvas : public UiElementOf<UiCanvas> {
 public:
  std::string_view kind() const override { return "canvas"; }
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;  // 0 width, 1 height, between: geometric blend
  // Scale so the whole reference area fits the screen (a portrait phone keeps
  // every landscape-sized card on screen); overrides matchWidthOrHeight.
  bool fitInside = false;
  // On a screen taller than wide: the reference width that spans the screen
  // (the height spans referenceResolution.x), so a phone held upright gets
  // controls sized for a thumb rather than a landscape layout shrunk to fit.
  // 0 keeps the landscape scale.
  float portraitWidth = 0;
  int sortOrder = 0;  // higher draws on top and is hit first
};

// A screen or a group that is switched on and off; may draw a backdrop.
class UiPanel : public UiElementOf<UiPanel> {
 public:
  std::string_view kind() const override { return "panel"; }
  Rgba colour{0, 0, 0, 0};  // backdrop; fully transparent draws nothing
  float cornerRadius = 0;
  // A screen over the game: while it is shown (the topmost such), the keys
  // move the focus among its controls only and its shortcuts alone answer.
  bool modal = false;
};

enum class TextAlign { Left, Centre, Right };

class TextLabel : public UiElementOf<TextLabel> {
 public:
  std::string_view kind() const override { return "text"; }
  std::string text;
  // Drawn in place of text when the player has no touch screen ("Click"
  // where text says "Tap"); empty draws text.
  std::string mouseText;
  // Drawn in place of text while the player plays with a gamepad ("Press A"
  // where text says "Tap"); empty draws text or mouseText.
  std::string padText;
  float fontSize = 36;      // reference pixels
  Rgba colour{1, 1, 1, 1};  // the face colour
  float alpha = 1;          // multiplies the face colour's alpha
  TextAlign align = TextAlign::Centre;
  bool bold = false;
  // A pill under the text, as wide as the text and as high as the label,
  // for a colour chosen elsewhere that must read on any sky: of the two, the
  // one the face colour stands out from more. Transparent draws none.
  Rgba backing{0, 0, 0, 0};
  Rgba lightBacking{0, 0, 0, 0};
  // The pill drawn: backing or lightBacking, whichever sets the face colour
  // off at the higher contrast ratio (lightBacking only when it is given).
  Rgba backingFor() const;
};

enum class ImageShape { Rect, RoundedRect, Circle, Ring, Icon };
enum class FillMethod { Horizontal, Vertical, Radial };

class UiImage : public UiElementOf<UiImage> {
 public:
  std::string_view kind() const override { return "image"; }
  Rgba colour{1, 1, 1, 1};
  float fillAmount = 1;  // 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
  ImageShape shape = ImageShape::Rect;
  std::string icon;  // for ImageShape::Icon: the name of a drawn icon
  float cornerRadius = 0;
};

// A line chart of one value over the runs, oldest at the left, evenly spaced, on horizontal bands
// (the medal thresholds). Values and bands are in the value's own units; the box spans low..high.
class UiChart : public UiElementOf<UiChart> {
 public:
  struct Band {
    float from = 0, to = 0;
    Rgba colour{1, 1, 1, 0.2f};
  };
  std::string_view kind() const override { return "chart"; }
  std::vector<float> values;
  // Drawn over a line too dense to follow, one per value: where the runs are heading. Empty: none.
  std::vector<float> trend;
  std::vector<Band> bands;
  float low = 0, high = 1;
  int marked = -1;  // the run drawn with a dot (the best); -1 for none
  Rgba lineColour{1, 1, 1, 1};
  Rgba markColour{1, 1, 1, 1};
  Rgba trendColour{1, 1, 1, 1};
  float lineWidth = 4;  // reference pixels, thinner where the runs stand closer
};

class UiButton : public UiElementOf<UiButton> {
 public:
  UiButton() { raycastTarget = true; }
  std::string_view kind() const override { return "button"; }
  std::function<void()> onClick;
  bool interactable = true;
  std::string label;
  std::string mouseLabel;  // as TextLabel::mouseText
  std::string padLabel;    // as TextLabel::padText
  float fontSize = 36;
  Rgba colour{0.15f, 0.15f, 0.18f, 0.9f};
  Rgba labelColour{1, 1, 1, 1};
  std::string icon;
  float cornerRadius = 16;
  // A key that clicks the button while it is shown (the topmost such button).
  std::optional<Key> shortcut;
  // Drawn over every screen (the menu's hide button): the keys reach it while
  // a screen is up, after that screen's own controls and shortcuts.
  bool aboveScreens = false;
  bool held = false;  // a pointer went down on it and is still over it: drawn pressed
  void click() const {
    if (interactable && onClick) onClick();
  }
};

class UiToggle : public UiElementOf<UiToggle> {
 public:
  UiToggle() { raycastTarget = true; }
  std::string_view kind() const override { return "toggle"; }
  bool isOn() const { return on_; }
  void setIsOn(bool on);  // notifies when the value changes
  void setIsOnWithoutNotify(bool on) { on_ = on; }
  std::function<void(bool)> onValueChanged;
  bool interactable = true;
  std::string label;
  float fontSize = 30;  // reference pixels, the label's; shrinks only where it would not fit
  Rgba colour{1, 1, 1, 1};

 private:
  bool on_ = false;
};

class UiDropdown : public UiElementOf<UiDropdown> {
 public:
  UiDropdown() { raycastTarget = true; }
  std::string_view kind() const override { return "dropdown"; }
  int value() const { return value_; }
  void setValue(int v);  // notifies when the value changes
  void setValueWithoutNotify(int v) { value_ = v; }
  std::vector<std::string> options;
  // The choice drawn under a screen point (choices sit in a row, left to
  // right, of equal widths); -1 when there are none.
  int choiceAt(Vec2 screenPoint, Vec2 screenSize) const;
  int hoveredChoice = -1;  // the choice under the resting mouse, lit; -1 for none
  std::function<void(int)> onValueChanged;
  bool interactable = true;
  std::string label;
  // Reference pixels, of every choice alike; the row's type shrinks where
  // its longest choice would not fit a cell.
  float fontSize = 30;

 private:
  int value_ = 0;
};

// A group alpha over the element's subtree.
class UiFader : public UiElementOf<UiFader> {
 public:
  std::string_view kind() const override { return "fader"; }
  float alpha = 1;
  bool interactable = true;
  bool blocksPointer = true;
};

}  // namespace cueless

namespace cueless {

class Scene;
class InputState;

// Routes the frame's touches to the UI: marks the touches that are over an
// element and sends press, move and release to the element hit.
class UiRouter {
 public:
  virtual ~UiRouter() = default;
  virtual void route(Scene& scene, InputState& input) = 0;
};

}  // namespace cueless
