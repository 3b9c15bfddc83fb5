#pragma once
// The wooden rack that lifts off the balls during the countdown; its
// "BreakExit" animation calls BreakDelete() at its end.
// Level data supplies: this component on the rack object, with its AnimPlayer.
#include "core/Component.h"

namespace cueless {

class StartBreak : public ComponentOf<StartBreak> {
 public:
  std::string_view typeName() const override { return "StartBreak"; }
  // Removes the rack object.
  void BreakDelete();
};

}  // namespace cueless
