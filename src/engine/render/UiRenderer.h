#pragma once
// Draws the scene's shown UI after the 3D pass: canvases by sort order, then
// scene order; inside a canvas, each parent under its children.
#include <string>
#include <vector>

#include "core/Ui.h"
#include "engine/render/UiPainter.h"

namespace cueless {

class Scene;
class SceneObject;

class UiRenderer {
 public:
  explicit UiRenderer(UiPainter& painter) : painter_(painter) {}
  void draw(const Scene& scene, Vec2 screenSize);

 private:
  void drawTree(const SceneObject& object, Vec2 screen);
  void drawElement(const UiElement& element, Vec2 screen);
  void focusRing(const UiElement& element, const ScreenRect& r, float scale, float alpha);
  void panel(const UiPanel& panel, const ScreenRect& r, float scale, float alpha);
  void label(const TextLabel& label, const ScreenRect& r, float scale, float alpha);
  void image(const UiImage& image, const ScreenRect& r, float scale, float alpha);
  void chart(const UiChart& chart, const ScreenRect& r, float scale, float alpha);
  void button(const UiButton& button, const ScreenRect& r, float scale, float alpha);
  void backing(const TextLabel& label, std::string_view text, const ScreenRect& r, float size, float alpha);
  void toggle(const UiToggle& toggle, const ScreenRect& r, float scale, float alpha);
  void dropdown(const UiDropdown& dropdown, const ScreenRect& r, float scale, float alpha);
  // The text for the player's pointer: the pad wording while a pad is played,
  // the mouse wording without a touch screen.
  std::string_view wording(const std::string& touch, const std::string& mouse, const std::string& pad) const;
  UiPainter& painter_;
  const InputState* input_ = nullptr;         // the drawn scene's, during draw()
  std::vector<const SceneObject*> canvases_;  // this frame's, in drawing order; kept for the next
};

}  // namespace cueless
