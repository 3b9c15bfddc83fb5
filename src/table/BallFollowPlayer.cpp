#include "table/BallFollowPlayer.h"

#include <optional>

#include "core/FieldVisitor.h"
#include "core/Physics.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "flow/GameController.h"
#include "player/PlayerController.h"

namespace cueless {

namespace {
constexpr float kPaceInterval = 5.0f;  // seconds between pace draws
constexpr float kPaceMin = 0.25f;
constexpr float kPaceMax = 2.5f;
constexpr float kNear = 5.0f;   // world units
constexpr float kClose = 2.5f;  // world units

// Strengths in units/s², before the pace factor.
constexpr float kChaseFar = 50, kChaseNear = 150, kChaseClose = 200;
constexpr float kBlackFar = 10, kBlackNear = 25, kBlackClose = 5;

struct Push {
  float strength = 0;
  bool towardsBlack = false;
};

// The push for a player's ball `player` units away and, where there is a
// black, the black `black` units away.
Push chasePush(float player, std::optional<float> black, float minDist) {
  if (player < minDist && player > kNear) return {kChaseFar, false};
  if (player > kClose && player <= kNear) return {kChaseNear, false};
  if (player <= kClose) return {kChaseClose, false};
  if (!black) return {};
  if (*black >= kNear) return {kBlackFar, true};
  if (*black >= kClose) return {kBlackNear, true};
  return {kBlackClose, true};
}
}  // namespace

// Taken here rather than at the first frame so that the wiring check sees them.
void BallFollowPlayer::onCreate() {
  playerController = scene().findObjectOfType<PlayerController>();
  rb = object().body();
  player = playerController ? &playerController->object() : nullptr;
}

// The black is looked up here: it may be racked after this ball.
void BallFollowPlayer::onFirstFrame() {
  if (const auto* game = scene().findObjectOfType<GameController>())
    blackBall = scene().findWithTag(game->BlackBall);
  scene().invokeRepeating(
      *this, [this] { SpeedRandomiser(); }, 0.0f, kPaceInterval);
}

void BallFollowPlayer::SpeedRandomiser() { speedRandomiser = services().random.range(kPaceMin, kPaceMax); }

void BallFollowPlayer::onFrame() {
  if (player) dir = normalised(player->position() - object().position());
  if (hasBlack()) dirBlack = normalised(blackBall->position() - object().position());
}

void BallFollowPlayer::onPhysicsStep() {
  if (!playerController || !playerController->breakDone || !player || !rb) return;
  const Vec3 here = object().position();
  std::optional<float> black;
  if (hasBlack()) black = magnitude(blackBall->position() - here);
  const Push push = chasePush(magnitude(player->position() - here), black, minDist);
  if (push.strength == 0) return;
  const Vec3 heading = push.towardsBlack ? dirBlack : dir;
  rb->addForce(heading * push.strength * speedRandomiser * services().clock.deltaTime(),
               ForceMode::Acceleration);
}

bool BallFollowPlayer::hasBlack() const { return blackBall && !blackBall->destroyed(); }

void BallFollowPlayer::visitFields(FieldVisitor& fields) const {
  fields.field("dir", dir);
  fields.field("dirBlack", dirBlack);
  fields.field("minDist", minDist);
  fields.field("speedRandomiser", speedRandomiser);
  fields.require("playerController", playerController);
  fields.require("rb", rb);
  fields.require("player", player);
}

}  // namespace cueless
