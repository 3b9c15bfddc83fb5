#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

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
// A chaser nearer than this to touching (units, surface to surface) sends it away, harder as it
// nears; these two held the touches lowest of those tried (docs/AUTOPILOT.md).
constexpr float kDodgeRange = 4.0f;
constexpr float kDodgeSpeed = 8.0f;  // units/s away, at contact
// A chaser this close to touching, in seconds at the speed it closes in, is jumped: a fast one
// passes under the ball, which is a diameter up about 0.2 s after it leaves the bed.
constexpr float kDodgeJumpWarning = 0.25f;
// A chaser this near (units, surface to surface) is jumped however slowly it comes: pressed
// against the player's ball it would touch it again and again.
constexpr float kPressedGap = 0.3f;
// Room made up front in the frame's lists, so that play allocates nothing: a full rack of
// object balls (15), the six pockets, and the bans a stuck spell leaves (one every 8 s, each
// kept 20 s).
constexpr std::size_t kBallsRoom = 16;
constexpr std::size_t kPocketsRoom = 6;
constexpr std::size_t kBansRoom = 4;

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

bool onTable(const SceneObject* o) { return o->position().y > kOnTableBelow; }

// What Scene::findAllWithTag finds, looked at in place.
bool liveWithTag(const SceneObject* o, std::string_view tag) {
  return !o->destroyed() && o->activeInHierarchy() && o->tag() == tag;
}

// Appends the live objects with the tag that are still on the table, in scene order.
void appendOnTableWithTag(const Scene& scene, std::string_view tag, std::vector<SceneObject*>& out) {
  for (SceneObject* o : scene.objects())
    if (liveWithTag(o, tag) && onTable(o)) out.push_back(o);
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

// Past the pockets' corners the ball is up on a rail: a flee that heads further out takes it off.
Vec2 notPastCorners(Vec2 at, Vec2 flee, const std::vector<Vec2>& pockets) {
  if (pockets.empty()) return flee;
  Vec2 low = pockets.front(), high = low;
  for (Vec2 pocket : pockets) {
    low = glm::min(low, pocket);
    high = glm::max(high, pocket);
  }
  for (int axis = 0; axis < 2; ++axis) {
    if (at[axis] < low[axis]) flee[axis] = std::max(flee[axis], 0.0f);
    if (at[axis] > high[axis]) flee[axis] = std::min(flee[axis], 0.0f);
  }
  return flee;
}

Vec2 clampedToOne(Vec2 v) {
  const float m = glm::length(v);
  return m > 1 ? v / m : v;
}

}  // namespace

void Autopilot::legalBalls(const Scene& scene, std::vector<SceneObject*>& out) {
  out.clear();
  const auto* score = scene.findObjectOfType<ScoreManager>();
  const auto* controller = scene.findObjectOfType<GameController>();
  if (!score || !controller || !controller->mode->isLevel()) return;
  if (controller->mode->rules == RuleFamily::NineBall) {
    // The HUD's icon: the ball that is on, the 9 once it is the last.
    if (score->onBlack) return appendOnTableWithTag(scene, rules::numberedTag(rules::kNineBall), out);
    const std::string_view on = score->ballCurrentTag;
    return appendOnTableWithTag(scene, on.empty() ? rules::numberedTag(1) : on, out);
  }
  appendOnTableWithTag(scene, score->onBlack ? rules::tag::kBlackBall : rules::tag::kYellowBall, out);
}

void Autopilot::objectBalls(const Scene& scene, std::vector<SceneObject*>& out) {
  out.clear();
  for (std::string_view tag : {rules::tag::kYellowBall, rules::tag::kRedBall, rules::tag::kBlackBall})
    appendOnTableWithTag(scene, tag, out);
  for (std::string_view tag : rules::tag::kNumbered) appendOnTableWithTag(scene, tag, out);
}

Autopilot::Autopilot() {
  targets_.reserve(kBallsRoom);
  all_.reserve(kBallsRoom);
  view_.targets.reserve(kBallsRoom);
  view_.others.reserve(kBallsRoom);
  view_.pockets.reserve(kPocketsRoom);
  bans_.reserve(kBansRoom);
  activeBans_.reserve(kBansRoom);
  chasers_.reserve(kBallsRoom);
}

void Autopilot::drive(const Scene& scene, InputState& input, float dt) {
  time_ += dt;
  input.setAxes(0, 0);
  input.setKey(Key::Space, false, false);
  const SceneObject* player = scene.find("PlayerBall");
  if (!player || !scene.find("MainCamera")) return;
  Mover me{flat(player->position()), velocityOf(player)};
  const Vec2 middle = lookAtTable(scene, *player);
  const TableView& view = view_;
  checkProgress(all_.size(), me.at, me.velocity, middle, input);
  if (time_ < backOffUntil_) return setPush(scene, input, backOffDirection_);
  std::optional<ShotBan> kept;
  const auto keptAt = std::find(targets_.begin(), targets_.end(), keptBall_);
  if (keptAt != targets_.end()) kept = ShotBan{static_cast<int>(keptAt - targets_.begin()), keptPocket_};
  collectActiveBans();
  const std::optional<Shot> shot = chooseShot(view, activeBans_, kept);
  if (!shot) return;
  keptBall_ = targets_[shot->target];
  keptPocket_ = shot->pocket;
  // The ball that is on rests on the bed: the player's height over it is its height off the bed.
  me.lift = player->position().y - keptBall_->position().y;
  const Push push = steer(*shot, me, view);
  setPush(scene, input, push.world);
  if (push.jump) input.setKey(Key::Space, true, true);
}

Vec2 Autopilot::lookAtTable(const Scene& scene, const SceneObject& player) {
  legalBalls(scene, targets_);
  objectBalls(scene, all_);
  TableView& view = view_;
  view.player = flat(player.position());
  view.ballRadius = kBallRadius;
  view.jump = flight_ = jumpOf(player);
  view.targets.clear();
  view.others.clear();
  view.pockets.clear();
  for (const SceneObject* t : targets_) view.targets.push_back(flat(t->position()));
  for (const SceneObject* o : all_)
    if (std::find(targets_.begin(), targets_.end(), o) == targets_.end())
      view.others.push_back(flat(o->position()));
  chasers_.clear();
  const auto* controller = scene.findObjectOfType<GameController>();
  const auto* playerController = player.get<PlayerController>();
  // They hunt once the rack is broken; before, a red is a ball of the rack like any other.
  if (controller && controller->mode->redsChase && playerController && playerController->breakDone)
    for (const SceneObject* o : all_)
      if (o->tag() == rules::tag::kRedBall) chasers_.push_back({flat(o->position()), velocityOf(o)});
  Vec2 middle(0);
  for (const SceneObject* p : scene.objects()) {
    if (!liveWithTag(p, "Pocket")) continue;
    view.pockets.push_back(flat(p->position()));
    middle += view.pockets.back();
  }
  return view.pockets.empty() ? middle : middle / static_cast<float>(view.pockets.size());
}

Autopilot::Push Autopilot::steer(const Shot& shot, const Mover& me, const TableView& view) const {
  Push push;
  const Vec2 target = view.targets[shot.target];
  Vec2 wanted = shot.jumpOver ? jumpRun(shot, me, target, push) : potRun(shot, me, target);
  // In the air it holds its line: the jump is planned for a straight flight.
  for (Vec2 other : view.others) {
    if (push.flying) break;
    if (push.committed && other == *shot.jumpOver) continue;
    // Every ball that is not on costs a foul when touched: sidestep the close ones.
    const Vec2 away = me.at - other;
    const float distance = glm::length(away);
    if (distance < kSidestepRange && distance > 1e-4f)
      wanted += away / distance * (kSidestepSpeed * (kSidestepRange - distance) / kSidestepRange);
  }
  if (!push.flying) dodge(me, view, wanted, push);
  // The player's ball in a pocket is a foul: after a pot too, it stops short of the pocket.
  wanted = stoppingShortOfPockets(me.at, wanted, view.pockets);
  push.world = clampedToOne((wanted - me.velocity) * kSteerGain);
  return push;
}

void Autopilot::dodge(const Mover& me, const TableView& view, Vec2& wanted, Push& push) const {
  bool aboutToTouch = false;
  for (const Chaser& c : chasers_) {
    const Vec2 away = me.at - c.at;
    const float distance = glm::length(away);
    if (distance < 1e-4f) continue;
    const Vec2 unit = away / distance;
    const float gap = distance - 2 * kBallRadius;
    if (gap < kDodgeRange) {
      const Vec2 flee = unit * (kDodgeSpeed * (1 - std::max(0.0f, gap) / kDodgeRange));
      wanted += notPastCorners(me.at, flee, view.pockets);
    }
    const float closing = glm::dot(c.velocity - me.velocity, unit);
    aboutToTouch = aboutToTouch || gap < kPressedGap || (closing > 0 && gap < closing * kDodgeJumpWarning);
  }
  // A jump carries the ball on at its speed: one that would come down off the bed is not made.
  if (aboutToTouch && me.lift < kAirborne && flight_ &&
      onBed(view, me.at + me.velocity * (2 * flight_->apexTime())))
    push.jump = true;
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

void Autopilot::collectActiveBans() {
  activeBans_.clear();
  for (const Ban& b : bans_) {
    if (b.until < time_) continue;
    const auto at = std::find(targets_.begin(), targets_.end(), b.ball);
    if (at != targets_.end()) activeBans_.push_back({static_cast<int>(at - targets_.begin()), b.pocket});
  }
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
