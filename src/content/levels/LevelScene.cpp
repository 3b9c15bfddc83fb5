#include "content/levels/LevelScene.h"

#include "camera/CameraController.h"
#include "camera/CameraTouch.h"
#include "content/ContentAssets.h"
#include "content/hud/RecordPanel.h"
#include "content/hud/ResultsScreen.h"
#include "content/hud/ScoreHud.h"
#include "content/levels/LevelModes.h"
#include "content/levels/Pockets.h"
#include "content/ui/CountdownDisplay.h"
#include "content/ui/LevelHud.h"
#include "content/ui/PauseScreens.h"
#include "content/ui/UiKit.h"
#include "core/Services.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"
#include "flow/StartCountdown.h"
#include "player/PlayerController.h"
#include "records/HighScores.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"
#include "table/Ball.h"
#include "table/BallFollowPlayer.h"
#include "table/Snowball.h"

namespace cueless {

namespace {

// The player's ball under gravity 9.81 with mass 1. The push adds
// moveSpeed * 0.02 / mass units/s every second against the 1/|v| drag, which
// takes off about 1 unit/s every second whatever the speed; rolling turns
// 5/7 of the push into speed. 350 gives about 6 units/s after 1.5 s of full
// push. The spin limit of 25 rad/s holds a rolling ball near 7 units/s.
// A ball at rest keeps the drag of its last slow roll (up to 20), which
// takes up to 30% off a jump's speed in its first step: 5.2 still lifts a
// resting ball over another (0.57 across), and a rolling one about 1.2.
constexpr float kMoveSpeed = 350.0f;
constexpr float kTerminalRotationSpeed = 25.0f;
constexpr float kJumpSpeed = 5.2f;
const Vec3 kHeadSpot{0, 0, -7.45f};
// Where the swoop ends when the orientation or distance setting is not one it knows.
const Vec3 kCamPlayPos{0, 1.53925f, -11.78013f};
// Upright on a phone the far end of the table, where the rack stands, fills the screen's
// width; a wider field leaves the table a strip over the near cloth.
constexpr float kPortraitField = 40;

struct Flow {
  GameController* game = nullptr;
  Settings* settings = nullptr;
  ScoreManager* score = nullptr;
  LevelManager* level = nullptr;
  HighScores* records = nullptr;
  CameraTouch* cameraTouch = nullptr;
};

template <class T>
T& single(Scene& scene, const std::string& name) {
  return scene.create(name).add<T>();
}

void addCamera(Scene& scene, Flow& flow) {
  SceneObject& camera = scene.create("MainCamera");
  Camera lens;
  lens.minHorizontalField = kPortraitField;
  lens.main = true;
  camera.setCamera(lens);
  camera.add<CameraController>().camPlayPos = kCamPlayPos;
  flow.cameraTouch = &camera.add<CameraTouch>();
}

void addPlayerBall(Scene& scene, ContentAssets& assets) {
  SceneObject& ball = createPlayerBall(scene, kHeadSpot);
  ball.setSoundSource({});
  PlayerController& p = ball.add<PlayerController>();
  p.moveSpeed = kMoveSpeed;
  p.terminalRotationSpeed = kTerminalRotationSpeed;
  p.jumpSpeed = kJumpSpeed;
  p.jumpCueHit = assets.clip("jump");
  p.ballHit = assets.clip("ballHit");
  p.tableHit = assets.clip("tableHit");
  p.woodHit = assets.clip("woodHit");
  p.metalHit = assets.clip("metalHit");
  p.pocketSink = assets.clip("pocketSink");
  p.fire = assets.clip("fire");
}

void addLevelManager(Scene& scene, ContentAssets& assets, Flow& flow) {
  SceneObject& o = scene.create("LevelManager");
  o.setSoundSource({});
  LevelManager& level = o.add<LevelManager>();
  level.menuSelect = assets.clip("menuSelect");
  level.menuSelectGlass = assets.clip("menuSelectGlass");
  level.flyby = assets.clip("flyby");
  level.floorHit = assets.clip("floorHit");
  level.ballDrop = assets.clip("ballDrop");
  level.tableMechanism = assets.clip("tableMechanism");
  level.coinInsert = assets.clip("coinInsert");
  level.chalkCue = assets.clip("chalkCue");
  level.ballRack = assets.clip("ballRack");
  flow.level = &level;
}

void addBallTemplates(Scene& scene, const LevelMode& mode, ContentAssets& assets, LevelManager& level) {
  const GameMode& rules = *mode.mode;
  const auto set = mode.ballSet(scene, [&assets, &rules](SceneObject& ball) {
    ball.setSoundSource({});
    Ball& b = ball.add<Ball>();
    b.ballHit = assets.clip("ballHit");
    b.tableHit = assets.clip("tableHit");
    if (!ball.compareTag("RedBall")) return;
    if (rules.redsChase) ball.add<BallFollowPlayer>();
    if (rules.redsGrow) ball.add<Snowball>();
  });
  auto& list = mode.mode->rack == RackShape::Diamond ? level.ballList9Ball : level.ballList8Ball;
  list.assign(set.begin(), set.end());
}

void addScoreManager(Scene& scene, ContentAssets& assets, Flow& flow) {
  SceneObject& o = scene.create("ScoreManager");
  o.setSoundSource({});
  ScoreManager& score = o.add<ScoreManager>();
  score.clappingSoft = assets.clip("applauseSoft");
  score.clappingMedium = assets.clip("applauseMedium");
  score.clappingAndCheering = assets.clip("applauseCheer");
  flow.score = &score;
}

void wireTable(const TableObjects& table, Flow& flow) {
  flow.game->tableBed = table.tableBed->renderer();
  flow.level->tableBase = table.tableBase->renderer();
  flow.level->pocketCover = table.pocketCover->renderer();
}

// Paused, the mode's runs stand beside the pause menu as the records do: left of it, the record
// panel on its right; upright the three stack, the pause menu, the records, then the runs, low
// enough to clear the records and high enough to clear the pills at the foot.
constexpr Vec2 kRunsCard{540, 540};
constexpr Vec2 kUprightRunsCard{620, 300};

void runsChart(Scene& scene, SceneObject& pauseCard, HighScores& records, const GameMode& mode) {
  using ui::kCardGap;
  UiRect beside = ui::at({0, 0.5f}, {-kCardGap, 0}, kRunsCard);
  beside.pivot = {1, 0.5f};
  UiRect under = ui::at({0.5f, 0}, {0, -(kCardGap + ui::kSideCard.y + kCardGap)}, kUprightRunsCard);
  under.pivot = {0.5f, 1};
  hud::buildRunsChart(scene, pauseCard, records, mode, beside, under);
}

void addScreens(Scene& scene, const LevelMode& mode, ContentAssets& assets, AnimPlayer& rack, Flow& flow) {
  SceneObject& canvasObject = scene.create("levelCanvas");
  UiCanvas& scaler = canvasObject.setUi(std::make_unique<UiCanvas>());
  scaler.fitInside = true;
  scaler.portraitWidth = ui::style::kPortraitWidth;
  LevelManager& level = *flow.level;
  ScoreManager& score = *flow.score;

  const ui::LevelHud hud = ui::buildLevelHud(scene, canvasObject, level, *flow.cameraTouch);
  level.timerText = hud.timerText;
  level.virtualJoystickGO = hud.virtualJoystickGO;
  const hud::HudObjects tallies =
      hud::buildHud(scene, canvasObject, score,
                    {scene.find("ballsLeftContainerTransform"), scene.find("shotsTakenContainerTransform"),
                     hud.timerText->object().parent()->uiAs<UiPanel>(), hud.staticCanvas,
                     mode.mode->rules == RuleFamily::NineBall});
  hud::wirePockets(scene, *tallies.ballsLeftIconAnimator);

  StartCountdown& countdown = ui::buildCountdownDisplay(scene, canvasObject);
  countdown.startBreak = &rack;
  countdown.countdownAudio = assets.clip("countdown");
  level.countdownCanvas = &countdown.object();

  ui::PauseScreens screens;
  ui::buildResultsFrame(scene, canvasObject, level, screens);
  hud::buildResultsScreen(scene, *screens.finishResultsCanvas, screens.hideFinishResultsCanvas, score, level);
  ui::buildPauseScreens(scene, canvasObject, level, *flow.settings, *flow.game, std::string(mode.mode->title),
                        screens);
  hud::buildRecordPanel(scene, screens.highScoreLevelCanvas->object(), *flow.records, *mode.mode);
  runsChart(scene, *screens.pauseMenuCard, *flow.records, *mode.mode);
  level.pauseMenuCanvas = screens.pauseMenuCanvas;
  level.settingsCanvas = screens.settingsCanvas;
  level.controlsCanvas = screens.controlsCanvas;
  level.highScoreLevel = screens.highScoreLevel;
  level.highScoreLevelCanvas = screens.highScoreLevelCanvas;
  level.hideIcon = screens.hideIcon;
}

}  // namespace

void buildLevelScene(Scene& scene, int buildIndex, ContentAssets& assets) {
  const LevelMode* mode = levelMode(buildIndex);
  if (!mode) return;
  assets.releaseMenuMusic(scene.services().audio);  // the menu scene, which played it, is gone
  const TableObjects table = buildTable(scene, mode->table);
  Flow flow;
  flow.game = &single<GameController>(scene, "GameController");
  flow.settings = &single<Settings>(scene, "Settings");
  flow.records = &single<HighScores>(scene, "HighScores");
  addScoreManager(scene, assets, flow);
  addLevelManager(scene, assets, flow);
  addCamera(scene, flow);
  addPlayerBall(scene, assets);
  addBallTemplates(scene, *mode, assets, *flow.level);
  addPockets(table, assets);
  wireTable(table, flow);
  AnimPlayer& rack = buildBreakRack(scene, mode->mode->rack);
  // The sky first: the settings screen's sky choice starts on it.
  scene.setSky(&scene.services().surfaces.get(mode->sky));
  addScreens(scene, *mode, assets, rack, flow);
}

}  // namespace cueless
