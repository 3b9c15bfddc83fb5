#pragma once
// The look shared by every screen (colours, type sizes, spacing) and small
// helpers that place named UI elements under a parent. Sizes are reference
// pixels of the 1920x1080 canvas; positions are offsets from the anchor.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Scene.h"
#include "core/Ui.h"

namespace cueless::ui {

namespace style {
inline constexpr Rgba kScreen = Rgba::bytes(14, 18, 28, 232);  // a screen's card
inline constexpr Rgba kScrim = Rgba::bytes(0, 0, 0, 110);      // dims the game behind a screen
inline constexpr Rgba kCard = Rgba::bytes(34, 40, 56, 200);    // a row or group inside a screen
// Small HUD backdrops over the table: dark enough that white and muted text
// read at 4.5:1 even over the white ice or a bright sky.
inline constexpr Rgba kHudPill = Rgba::bytes(10, 14, 22, 200);
inline constexpr Rgba kButton = Rgba::bytes(44, 52, 72, 240);
inline constexpr Rgba kPrimary = Rgba::bytes(44, 132, 235, 250);
inline constexpr Rgba kDanger = Rgba::bytes(200, 52, 52, 250);
inline constexpr Rgba kText = Rgba::bytes(255, 255, 255);
inline constexpr Rgba kMuted = Rgba::bytes(178, 190, 210);
inline constexpr Rgba kGold = Rgba::bytes(255, 196, 64);
inline constexpr float kScreenRadius = 32;
inline constexpr float kButtonRadius = 22;
inline constexpr float kTitleSize = 64;
inline constexpr float kHeadingSize = 44;
inline constexpr float kBodySize = 34;
inline constexpr float kButtonTextSize = 40;
// The words of a row of choices and of a toggle beside them: the longest
// choice ("Sideways") fits its quarter of a settings row at this size.
inline constexpr float kChoiceTextSize = 26;
inline constexpr float kButtonHeight = 104;  // well above the 48 px a finger needs
inline constexpr float kGap = 24;
// The top edge of the HUD's top-left displays below the screen's top: clear
// of the frame-rate pill in that corner.
inline constexpr float kHudTop = 56;
inline constexpr float kUprightHudTop = 100;  // upright the pill reaches lower
// The reference width a phone held upright spans: every card of a screen fits
// it, and a 104 px button stays near 90 px on a 1080 px wide screen.
inline constexpr float kPortraitWidth = 1280;
}  // namespace style

// An anchor, pivot and offset all at one point of the parent (0..1 each way).
UiRect at(Vec2 anchor, Vec2 position, Vec2 size);
inline UiRect centred(Vec2 position, Vec2 size) { return at({0.5f, 0.5f}, position, size); }
// Fills the parent, less `margin` on every side.
UiRect fill(float margin = 0);
// A level's side place: a card centred on the place of the record panel,
// at the right edge between the round buttons and the balls-left pill, where
// the rack at the table's far end stays in view; `fromEdge` further in.
inline constexpr Vec2 kSideCard{620, 540};
inline constexpr float kCardGap = 40;  // between cards that stand together (pause, records, runs)
UiRect sidePlace(Vec2 size, float fromEdge = 0);
// Held upright, the play view frames the rack just under the clock, so the
// side place moves to the cloth between the player's ball mid-screen and the
// joystick at the foot: a card centred there, `raise` higher.
UiRect uprightPlace(Vec2 size, float raise = 0);

template <class T>
T& element(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect) {
  SceneObject& o = scene.create(name, &parent);
  T& e = o.setUi(std::make_unique<T>());
  e.rect = rect;
  return e;
}

// A group or screen; transparent unless given a colour.
UiPanel& panel(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect,
               Rgba colour = {0, 0, 0, 0}, float cornerRadius = style::kScreenRadius);
TextLabel& label(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect,
                 const std::string& text, float fontSize = style::kBodySize, bool bold = false,
                 TextAlign align = TextAlign::Centre, Rgba colour = style::kText);
UiButton& button(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect,
                 const std::string& text, std::function<void()> onClick, Rgba colour = style::kButton);
UiButton& iconButton(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect,
                     const std::string& icon, std::function<void()> onClick);
UiDropdown& dropdown(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect,
                     std::vector<std::string> options, std::function<void()> onChange);

// A rounded backdrop `name` centred at `position` with its title across the
// top 130 reference pixels.
UiPanel& card(Scene& scene, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
              const std::string& title);
// A screen: the panel `name` dims the whole game, and its card, a rounded
// backdrop centred at `position`, holds the title across its top and the
// screen's contents.
struct Screen {
  UiPanel* panel = nullptr;
  SceneObject* card = nullptr;
};
Screen screen(Scene& scene, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
              const std::string& title);
// A column of equal buttons down a screen, starting `top` below its top edge.
struct ButtonDesc {
  std::string name, text;
  std::function<void()> onClick;
  Rgba colour = style::kButton;
};
void buttonColumn(Scene& scene, SceneObject& parent, float top, float width,
                  const std::vector<ButtonDesc>& buttons);
// The rows of a controls screen, each an action in gold and how to do it,
// from `top` below the card's top edge; row k is named `prefix` + k.
struct ControlRow {
  std::string action, how;
  std::string mouseHow = {};  // how, said for a mouse, where it differs
  std::string padHow = {};    // how, said for a gamepad, where it differs
};
void controlRows(Scene& scene, SceneObject& card, const std::string& prefix, float top, float width,
                 const std::vector<ControlRow>& rows);

}  // namespace cueless::ui
