#pragma once
// The running mode (the record of the scene's build index in the mode table),
// the level data's tag strings (valued from flow/Rules.h), the cloth palette
// and the cloth painting, and small UI actions.
// Level data supplies: `tableBed`, the renderer of the table bed (its shared
// surface is the cloth). One per scene; it starts before every other component.
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TimedSequence.h"
#include "flow/GameMode.h"
#include "flow/Rules.h"

namespace cueless {

class Scene;
class Settings;
struct MeshRenderer;
class Surface;

class GameController : public ComponentOf<GameController> {
 public:
  std::string_view typeName() const override { return "GameController"; }
  // Every other component reads the running mode at its start.
  int startPriority() const override { return startOrder::kFirst; }
  void onCreate() override;
  void onFirstFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  // Paints the cloth in the chosen colour; never in Ice.
  void TableClothSwitch();
  void FPSToggle30();
  void FPSToggle60();
  // Deletes every stored key (records, settings, unlocks, the menu music flag)
  // and saves the emptied store.
  void ResetPlayerPrefs();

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

  std::string Table{rules::tag::kTable};
  std::string Floor{rules::tag::kFloor};
  std::string Pocket{rules::tag::kPocket};
  std::string Wood{rules::tag::kWood};
  std::string Metal{rules::tag::kMetal};
  std::string YellowBall{rules::tag::kYellowBall};
  std::string RedBall{rules::tag::kRedBall};
  std::string BlackBall{rules::tag::kBlackBall};
  std::string US1Ball{rules::tag::kNumbered[0]};
  std::string US2Ball{rules::tag::kNumbered[1]};
  std::string US3Ball{rules::tag::kNumbered[2]};
  std::string US4Ball{rules::tag::kNumbered[3]};
  std::string US5Ball{rules::tag::kNumbered[4]};
  std::string US6Ball{rules::tag::kNumbered[5]};
  std::string US7Ball{rules::tag::kNumbered[6]};
  std::string US8Ball{rules::tag::kNumbered[7]};
  std::string US9Ball{rules::tag::kNumbered[8]};

  Wait wait1Second{1.0f};

 private:
  void fillPalette();
  // The colour for a cloth setting; false when the setting changes nothing.
  bool clothColour(int setting, Rgba& colour) const;
};

}  // namespace cueless
