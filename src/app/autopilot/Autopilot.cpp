#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/Physics.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "flow/GameController.h"
#include "flow/GameMode.h"
#include "flow/Rules.h"
#include "player/PlayerController.h"
#include "scoring/ScoreManager.h"

namespace cueless {

namespace {

constexpr float kBallRadius = 0.28575f;  // every ball of the table
constexpr float kOnTableBelow = -1.3f;   // a ball centre lower than this has left the bed
// Off the line by more than this plus a share of the run-up: line up again.
constexpr float kLineTolerance = 0.2f;
constexpr float kSteerGain = 1.5f;  // input per unit/s of velocity error
constexpr float kLinePull = 3.0f;   // units/s back towards the line per unit off it
constexpr float kAirborne = 0.1f;   // units over the bed: off it
constexpr float kGravity = 9.81f;   // core/Physics.h
// The push's drag takes about 1 unit/s off the ball's speed every second
// (PlayerController::applySpeedDrag), most of it off the rise in a jump.
constexpr float kDragSlowing = 1.0f;
constexpr float kApproachSpeed = 4.0f;  // units/s, most
constexpr float kNoPotPatience = 8.0f;  // seconds without a pot before the pot is given up
constexpr float kBanLength = 20.0f;     // seconds a given-up pot is left alone
constexpr float kBackOffLength = 0.8f;
constexpr float kSidestepRange = 1.0f;  // units from the ball's centre
constexpr float kSidestepSpeed = 3.0f;  // units/s away, at contact
// The player's ball stays this far from a pocket's centre: the corner holes' radius (0.8),
// the slope of their rims and a margin.
constexpr float kPocketReach = 1.2f;
// The push and the drag take about 6 units/s off the ball every second; half of it is planned
// on, so the ball stops short of a pocket even as it lags behind the push it is given.
constexpr float kBraking = 3.0f;

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

bool onTable(const SceneObject* o) { return o->position().y > kOnTableBelow; }

std::vector<SceneObject*> onTableWithTag(const Scene& scene, std::string_view tag) {
  std::vector<SceneObject*> found = scene.findAllWithTag(std::string(tag));
  found.erase(std::remove_if(found.begin(), found.end(), [](SceneObject* o) { return !onTable(o); }),
              found.end());
  return found;
}

Vec2 velocityOf(const SceneObject* o) { return o->body() ? flat(o->body()->velocity()) : Vec2(0); }

// The player's jump as a player learns it: the impulse on its ball's mass.
std::optional<JumpFlight> jumpOf(const SceneObject& player) {
  const auto* controller = player.get<PlayerController>();
  const Body* body = player.body();
  if (!controller || !body || body->mass() <= 0) return std::nullopt;
  return JumpFlight(controller->jump.y / body->mass(), kGravity + kDragSlowing, kBallRadius);
}

// No faster towards any pocket than the ball can brake in before it reaches the hole.
Vec2 stoppingShortOfPockets(Vec2 at, Vec2 wanted, const std::vector<Vec2>& pockets) {
  for (Vec2 pocket : pockets) {
    const Vec2 toPocket = pocket - at;
    const float distance = glm::length(toPocket);
    if (distance < 1e-4f) continue;
    const Vec2 towards = toPocket / distance;
    const float room = std::max(0.0f, distance - kPocketReach);
    const float excess = glm::dot(wanted, towards) - std::sqrt(2 * kBraking * room);
    if (excess > 0) wanted -= towards * excess;
  }
  return wanted;
}

Vec2 clampedToOne(Vec2 v) {
  const float m = glm::length(v);
  return m > 1 ? v / m : v;
}

}  // namespace

std::vector<SceneObject*> Autopilot::legalBalls(const Scene& scene) {
  const auto* score = scene.findObjectOfType<ScoreManager>();
  const auto* controller = scene.findObjectOfType<GameController>();
  if (!score || !controller || !controller->mode->isLevel()) return {};
  if (controller->mode->rules == RuleFamily::NineBall) {
    // The HUD's icon: the ball that is on, the 9 once it is the last.
    if (score->onBlack) return onTableWithTag(scene, rules::numberedTag(rules::kNineBall));
    if (score->ballCurrentTag.empty()) return onTableWithTag(scene, rules::numberedTag(1));
    return onTableWithTag(scene, score->ballCurrentTag);
  }
  return onTableWithTag(scene, score->onBlack ? rules::tag::kBlackBall : rules::tag::kYellowBall);
}

std::vector<SceneObject*> Autopilot::objectBalls(const Scene& scene) {
  std::vector<SceneObject*> all;
  const auto add = [&](std::string_view tag) {
    const auto found = onTableWithTag(scene, tag);
    all.insert(all.end(), found.begin(), found.end());
  };
  for (std::string_view tag : {rules::tag::kYellowBall, rules::tag::kRedBall, rules::tag::kBlackBall})
    add(tag);
  for (std::string_view tag : rules::tag::kNumbered) add(tag);
  return all;
}

void Autopilot::drive(const Scene& scene, InputState& input, float dt) {
  time_ += dt;
  input.setAxes(0, 0);
  input.setKey(Key::Space, false, false);
  const SceneObject* player = scene.find("PlayerBall");
  if (!player || !scene.find("MainCamera")) return;
  Mover me{flat(player->position()), velocityOf(player)};
  const std::vector<SceneObject*> targets = legalBalls(scene);
  const std::vector<SceneObject*> all = objectBalls(scene);
  TableView view;
  view.player = me.at;
  view.ballRadius = kBallRadius;
  view.jump = flight_ = jumpOf(*player);
  for (const SceneObject* t : targets) view.targets.push_back(flat(t->position()));
  for (const SceneObject* o : all)
    if (std::find(targets.begin(), targets.end(), o) == targets.end())
      view.others.push_back(flat(o->position()));
  Vec2 middle(0);
  for (const SceneObject* p : scene.findAllWithTag("Pocket")) {
    view.pockets.push_back(flat(p->position()));
    middle += view.pockets.back();
  }
  if (!view.pockets.empty()) middle /= static_cast<float>(view.pockets.size());
  checkProgress(all.size(), me.at, me.velocity, middle, input);
  if (time_ < backOffUntil_) return setPush(scene, input, backOffDirection_);
  std::optional<ShotBan> kept;
  const auto keptAt = std::find(targets.begin(), targets.end(), keptBall_);
  if (keptAt != targets.end()) kept = ShotBan{static_cast<int>(keptAt - targets.begin()), keptPocket_};
  const std::optional<Shot> shot = chooseShot(view, activeBans(targets), kept);
  if (!shot) return;
  keptBall_ = targets[shot->target];
  keptPocket_ = shot->pocket;
  // The ball that is on rests on the bed: the player's height over it is its height off the bed.
  me.lift = player->position().y - keptBall_->position().y;
  const Push push = steer(*shot, me, view);
  setPush(scene, input, push.world);
  if (push.jump) input.setKey(Key::Space, true, true);
}

Autopilot::Push Autopilot::steer(const Shot& shot, const Mover& me, const TableView& view) const {
  Push push;
  const Vec2 target = view.targets[shot.target];
  Vec2 wanted = shot.jumpOver ? jumpRun(shot, me, target, push) : potRun(shot, me, target);
  // In the air it holds its line: the jump is planned for a straight flight.
  for (Vec2 other : push.flying ? std::vector<Vec2>{} : view.others) {
    if (push.committed && other == *shot.jumpOver) continue;
    // Every ball that is not on costs a foul when touched: sidestep the close ones.
    const Vec2 away = me.at - other;
    const float distance = glm::length(away);
    if (distance < kSidestepRange && distance > 1e-4f)
      wanted += away / distance * (kSidestepSpeed * (kSidestepRange - distance) / kSidestepRange);
  }
  // The player's ball in a pocket is a foul: after a pot too, it stops short of the pocket.
  wanted = stoppingShortOfPockets(me.at, wanted, view.pockets);
  push.world = clampedToOne((wanted - me.velocity) * kSteerGain);
  return push;
}

Vec2 Autopilot::potRun(const Shot& shot, const Mover& me, Vec2 target) const {
  const Vec2 fromGhost = me.at - shot.ghost;
  const float along = glm::dot(fromGhost, shot.aim);
  const Vec2 off = fromGhost - shot.aim * along;
  // On the line behind the ghost: drive through it, pulling back onto the line.
  if (along < -0.1f && glm::length(off) < kLineTolerance + 0.15f * -along)
    return shot.aim * kApproachSpeed - off * kLinePull;
  return toward(me.at, shot.ghost - shot.aim * kRunUp, target, shot.aim);
}

Vec2 Autopilot::jumpRun(const Shot& shot, const Mover& me, Vec2 target, Push& push) const {
  const Vec2 fromBlocker = me.at - *shot.jumpOver;
  const float along = glm::dot(fromBlocker, shot.aim);  // below 0: short of the jumped ball
  const Vec2 off = fromBlocker - shot.aim * along;
  const float takeOff = flight_->takeOff(shot.jumpSpeed);
  const bool flying =
      me.lift > kAirborne && along > -takeOff - kRunUp && along < flight_->landingPast(shot.jumpSpeed);
  const bool onRunUp =
      along < -flight_->latestTakeOff(shot.jumpSpeed) && glm::length(off) < kLineTolerance + 0.15f * -along;
  if (!flying && !onRunUp)
    return toward(me.at, *shot.jumpOver - shot.aim * (takeOff + kRunUp), target, shot.aim);
  push.committed = true;
  push.flying = flying;
  // The take-off follows from the speed the ball has, not the one it was meant to have.
  const float speed = glm::dot(me.velocity, shot.aim);
  push.jump = !flying && speed >= flight_->slowestSpeed() && -along <= flight_->takeOff(speed) &&
              -along > flight_->latestTakeOff(speed);
  return shot.aim * shot.jumpSpeed - off * kLinePull;
}

Vec2 Autopilot::toward(Vec2 player, Vec2 goal, Vec2 target, Vec2 aim) {
  // Round the target, not through it, when it stands between the ball and the run-up.
  if (distanceToSegment(target, player, goal) < 3 * kBallRadius) {
    const Vec2 side(-aim.y, aim.x);
    const float sign = glm::dot(player - target, side) >= 0 ? 1.0f : -1.0f;
    goal = target + side * sign * (4 * kBallRadius) - aim * (2 * kBallRadius);
  }
  const Vec2 toGoal = goal - player;
  const float distance = glm::length(toGoal);
  return distance > 1e-4f ? toGoal / distance * std::min(kApproachSpeed, 1.5f * distance) : Vec2(0);
}

void Autopilot::checkProgress(std::size_t ballsLeft, Vec2 player, Vec2 velocity, Vec2 middle,
                              InputState& input) {
  if (ballsLeft != ballsLeft_) {
    ballsLeft_ = ballsLeft;
    lastProgress_ = time_;
    return;
  }
  if (time_ - lastProgress_ < kNoPotPatience) return;
  lastProgress_ = time_;
  bans_.erase(std::remove_if(bans_.begin(), bans_.end(), [&](const Ban& b) { return b.until < time_; }),
              bans_.end());
  bans_.push_back({keptBall_, keptPocket_, time_ + kBanLength});
  keptBall_ = nullptr;
  // Away from where it was heading, towards the middle of the table: out of a cushion or a cluster.
  Vec2 away = glm::length(velocity) > 0.2f ? -velocity / glm::length(velocity) : Vec2(0);
  const Vec2 toCentre = middle - player;
  if (glm::length(toCentre) > 1e-3f) away += toCentre / glm::length(toCentre);
  backOffDirection_ = glm::length(away) > 1e-3f ? away / glm::length(away) : Vec2(0, 1);
  backOffUntil_ = time_ + kBackOffLength;
  input.setKey(Key::Space, true, true);
}

std::vector<ShotBan> Autopilot::activeBans(const std::vector<SceneObject*>& targets) const {
  std::vector<ShotBan> out;
  for (const Ban& b : bans_) {
    if (b.until < time_) continue;
    const auto at = std::find(targets.begin(), targets.end(), b.ball);
    if (at != targets.end()) out.push_back({static_cast<int>(at - targets.begin()), b.pocket});
  }
  return out;
}

void Autopilot::setPush(const Scene& scene, InputState& input, Vec2 world) {
  // The controller turns the axes by the camera's heading: solve for the axes that give `world`.
  const SceneObject* cam = scene.find("MainCamera");
  const Vec2 right = flat(cam->right()), forward = flat(cam->forward());
  const float det = right.x * forward.y - forward.x * right.y;
  if (std::fabs(det) < 1e-4f) return;
  Vec2 axes((world.x * forward.y - forward.x * world.y) / det, (right.x * world.y - world.x * right.y) / det);
  const float wantedLength = glm::length(world);
  const float axesLength = glm::length(axes);
  if (axesLength > 1e-5f) axes *= wantedLength / axesLength;
  input.setAxes(axes.x, axes.y);
}

}  // namespace cueless
