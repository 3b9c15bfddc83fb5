#pragma once
// Wiring checks: after onCreate, the scene walks each component's fields and
// logs one line for each reference it requires that is unset:
//
//   void ScoreManager::visitFields(FieldVisitor& fields) const {
//     fields.require("scoreText", scoreText);
//   }
//   -> wiring: ScoreManager on "ScoreManager": scoreText is not set
#include <string>
#include <string_view>
#include <vector>

#include "core/FieldVisitor.h"

namespace cueless {

class Component;

class WiringCheck : public FieldVisitor {
 public:
  // Notes the field as missing when the pointer is null; a field named twice counts once.
  // The name is used while the check lasts: pass a literal, as the state dump names it.
  void require(std::string_view field, const void* reference) override;
  const std::vector<std::string_view>& missing() const { return missing_; }

 private:
  std::vector<std::string_view> missing_;
};

// The log line for one missing reference; every one starts with "wiring: ".
std::string wiringLine(const Component& component, std::string_view field);

}  // namespace cueless
