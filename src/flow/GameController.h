#pragma once
// The running mode (the record of the scene's build index in the mode table),
// the tag strings every component compares, the cloth palette and the cloth
// painting, and small UI actions.
// Level data supplies: `tableBed`, the renderer of the table bed (its shared
// surface is the cloth). One per scene; it starts before every other component.
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TimedSequence.h"
#include "flow/GameMode.h"

namespace cueless {

class Scene;
class Settings;
struct MeshRenderer;
class Surface;

class GameController : public ComponentOf<GameController> {
 public:
  std::string_view typeName() const override { return "GameController"; }
  int startPriority() const override { return startOrder::kGameController; }
  void onCreate() override;
  void onFirstFrame() override;
  void writeFields(FieldWriter& out) const override;
  void checkWiring(WiringCheck& check) const override;

  // Paints the cloth in the chosen colour; never in Ice.
  void TableClothSwitch();
  void FPSToggle30();
  void FPSToggle60();
  // Deletes every stored key (records, settings, unlocks, the menu music flag)
  // and saves the emptied store.
  void ResetPlayerPrefs();

  // The number of a numbered ball's tag ("US1Ball" … "US9Ball" give 1 … 9); 0 for any other tag.
  int ballNumber(const std::string& tag) const;
  // The tag field of ball number n (1 to 9).
  const std::string& numberedTag(int n) const;

  GameController* gameController = nullptr;
  Settings* settings = nullptr;
  Scene* currentScene = nullptr;
  int buildIndex = 0;
  // The running mode's record; game code asks it, never buildIndex.
  const GameMode* mode = &gameMode(-1);
  MeshRenderer* tableBed = nullptr;
  Surface* tableCloth = nullptr;

  // The palette stays empty until the first frame.
  Rgba tableGreen, tableTeal, tableBlue, tableYellow, tableOrange, tableRed, tablePink, tablePurple,
      tableDarkBlue, tableBlack;
  Rgba alphaFull = Rgba::bytes(255, 255, 255, 255);
  Rgba alpha100 = Rgba::bytes(255, 255, 255, 100);

  std::string Table = "Table";
  std::string Floor = "Floor";
  std::string Pocket = "Pocket";
  std::string Wood = "Wood";
  std::string Metal = "Metal";
  std::string YellowBall = "YellowBall";
  std::string RedBall = "RedBall";
  std::string BlackBall = "BlackBall";
  std::string US1Ball = "US1Ball";
  std::string US2Ball = "US2Ball";
  std::string US3Ball = "US3Ball";
  std::string US4Ball = "US4Ball";
  std::string US5Ball = "US5Ball";
  std::string US6Ball = "US6Ball";
  std::string US7Ball = "US7Ball";
  std::string US8Ball = "US8Ball";
  std::string US9Ball = "US9Ball";

  Wait wait1Second{1.0f};

 private:
  void fillPalette();
  // The colour for a cloth setting; false when the setting changes nothing.
  bool clothColour(int setting, Rgba& colour) const;
};

}  // namespace cueless
