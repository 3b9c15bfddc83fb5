#pragma once
// The countdown between the level's opening and play. Its animation calls
// SetCountdownStart() and SetCountdownEnd(); the end allows play.
// Level data supplies: an AnimPlayer with the state "Countdown" and a
// SoundSource on this object, `startBreak` (the break object's AnimPlayer with
// "BreakExit"), `countdownCanvas`, `countdownAudio`.
#include <string>

#include "core/Component.h"

namespace cueless {

class AnimPlayer;
class LevelManager;
class Settings;
class SoundSource;
class UiPanel;
struct SoundClip;

class StartCountdown : public ComponentOf<StartCountdown> {
 public:
  std::string_view typeName() const override { return "StartCountdown"; }
  void onCreate() override;
  void onFirstFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  void SetCountdownStart();
  void SetCountdownEnd();

  LevelManager* levelManager = nullptr;
  Settings* settings = nullptr;
  AnimPlayer* animator = nullptr;
  AnimPlayer* startBreak = nullptr;
  UiPanel* countdownCanvas = nullptr;
  SoundSource* source = nullptr;
  const SoundClip* countdownAudio = nullptr;
  std::string breakExit = "BreakExit";
};

}  // namespace cueless
