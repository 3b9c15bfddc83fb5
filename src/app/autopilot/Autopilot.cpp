#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/Physics.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "flow/GameController.h"
#include "flow/GameMode.h"
#include "scoring/ScoreManager.h"

namespace cueless {

namespace {

constexpr float kBallRadius = 0.28575f;   // every ball of the table
constexpr float kOnTableBelow = -1.3f;    // a ball centre lower than this has left the bed
constexpr float kStagingDistance = 1.2f;  // how far behind the ghost the run-up starts
// Off the line by more than this plus a share of the run-up: line up again.
constexpr float kLineTolerance = 0.2f;
constexpr float kSteerGain = 1.5f;      // input per unit/s of velocity error
constexpr float kApproachSpeed = 4.0f;  // units/s, most
constexpr float kNoPotPatience = 8.0f;  // seconds without a pot before the pot is given up
constexpr float kBanLength = 20.0f;     // seconds a given-up pot is left alone
constexpr float kBackOffLength = 0.8f;
constexpr float kSidestepRange = 1.0f;  // units from the ball's centre
constexpr float kSidestepSpeed = 3.0f;  // units/s away, at contact

const char* const kObjectBallTags[] = {"YellowBall", "RedBall", "BlackBall", "US1Ball", "US2Ball", "US3Ball",
                                       "US4Ball",    "US5Ball", "US6Ball",   "US7Ball", "US8Ball", "US9Ball"};

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

bool onTable(const SceneObject* o) { return o->position().y > kOnTableBelow; }

std::vector<SceneObject*> onTableWithTag(const Scene& scene, const std::string& tag) {
  std::vector<SceneObject*> found = scene.findAllWithTag(tag);
  found.erase(std::remove_if(found.begin(), found.end(), [](SceneObject* o) { return !onTable(o); }),
              found.end());
  return found;
}

Vec2 velocityOf(const SceneObject* o) { return o->body() ? flat(o->body()->velocity()) : Vec2(0); }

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
    if (score->onBlack) return onTableWithTag(scene, "US9Ball");
    return onTableWithTag(scene, score->ballCurrentTag.empty() ? "US1Ball" : score->ballCurrentTag);
  }
  return onTableWithTag(scene, score->onBlack ? "BlackBall" : "YellowBall");
}

std::vector<SceneObject*> Autopilot::objectBalls(const Scene& scene) {
  std::vector<SceneObject*> all;
  for (const char* tag : kObjectBallTags) {
    const auto found = onTableWithTag(scene, tag);
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

void Autopilot::drive(const Scene& scene, InputState& input, float dt) {
  time_ += dt;
  input.setAxes(0, 0);
  input.setKey(Key::Space, false, false);
  const SceneObject* player = scene.find("PlayerBall");
  if (!player || !scene.find("MainCamera")) return;
  const Vec2 at = flat(player->position()), velocity = velocityOf(player);
  const std::vector<SceneObject*> targets = legalBalls(scene);
  const std::vector<SceneObject*> all = objectBalls(scene);
  TableView view;
  view.player = at;
  view.ballRadius = kBallRadius;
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
  checkProgress(all.size(), at, velocity, middle, input);
  if (time_ < backOffUntil_) return setPush(scene, input, backOffDirection_);
  std::optional<ShotBan> kept;
  const auto keptAt = std::find(targets.begin(), targets.end(), keptBall_);
  if (keptAt != targets.end()) kept = ShotBan{static_cast<int>(keptAt - targets.begin()), keptPocket_};
  const std::optional<Shot> shot = chooseShot(view, activeBans(targets), kept);
  if (!shot) return;
  keptBall_ = targets[shot->target];
  keptPocket_ = shot->pocket;
  setPush(scene, input, steer(*shot, at, velocity, view.targets[shot->target], view.others));
}

Vec2 Autopilot::steer(const Shot& shot, Vec2 player, Vec2 velocity, Vec2 target,
                      const std::vector<Vec2>& others) const {
  const Vec2 fromGhost = player - shot.ghost;
  const float along = glm::dot(fromGhost, shot.aim);
  const Vec2 off = fromGhost - shot.aim * along;
  Vec2 wanted;
  if (along < -0.1f && glm::length(off) < kLineTolerance + 0.15f * -along) {
    // On the line behind the ghost: drive through it, pulling back onto the line.
    wanted = shot.aim * kApproachSpeed - off * 3.0f;
  } else {
    Vec2 goal = shot.ghost - shot.aim * kStagingDistance;
    // Round the target, not through it, when it stands between the ball and the run-up.
    if (distanceToSegment(target, player, goal) < 3 * kBallRadius) {
      const Vec2 side(-shot.aim.y, shot.aim.x);
      const float sign = glm::dot(player - target, side) >= 0 ? 1.0f : -1.0f;
      goal = target + side * sign * (4 * kBallRadius) - shot.aim * (2 * kBallRadius);
    }
    const Vec2 toGoal = goal - player;
    const float distance = glm::length(toGoal);
    wanted = distance > 1e-4f ? toGoal / distance * std::min(kApproachSpeed, 1.5f * distance) : Vec2(0);
  }
  for (Vec2 other : others) {
    // Every ball that is not on costs a foul when touched: sidestep the close ones.
    const Vec2 away = player - other;
    const float distance = glm::length(away);
    if (distance < kSidestepRange && distance > 1e-4f)
      wanted += away / distance * (kSidestepSpeed * (kSidestepRange - distance) / kSidestepRange);
  }
  return clampedToOne((wanted - velocity) * kSteerGain);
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
