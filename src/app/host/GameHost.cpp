#include "app/host/GameHost.h"

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <utility>

#include "app/host/QuietStderr.h"
#include "content/Scenes.h"
#include "engine/ads/HouseAdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/FileRunHistory.h"
#include "engine/ui/UiSystem.h"
#include "records/HighScores.h"

namespace cueless {

// Keeps the latest lines up to a fixed number and drops the oldest beyond it, so a log nobody
// takes cannot grow without end. Echoed lines go out as they are written, so dropping one later
// loses nothing on the terminal.
class GameHost::HostLog : public Log {
 public:
  explicit HostLog(bool echo) : echo_(echo) {}
  void write(const std::string& line) override {
    if (lines_.size() == kMostLogLines) lines_.pop_front();
    lines_.push_back(line);
    if (echo_) std::cerr << line << '\n';
  }
  std::vector<std::string> take() {
    std::vector<std::string> taken(std::make_move_iterator(lines_.begin()),
                                   std::make_move_iterator(lines_.end()));
    // Moving the strings out leaves their emptied shells in the queue; clearing it makes each line
    // be handed out only once.
    lines_.clear();
    return taken;
  }

 private:
  bool echo_;
  std::deque<std::string> lines_;
};

namespace {

// ALSA and OpenAL report every output they probe and fail on the standard error, ahead of
// the game's one line about it; unless OpenAL's log is asked for, that is left unsaid.
std::unique_ptr<OpenAlAudioDevice> openSoundDevice() {
  if (std::getenv("ALSOFT_LOGLEVEL")) return std::make_unique<OpenAlAudioDevice>();
  // Lives until the function returns, so it covers the whole construction of the device.
  QuietStderr quiet;
  return std::make_unique<OpenAlAudioDevice>();
}

}  // namespace

// Carries out neither request itself: it counts the reclaims and raises a flag for quitting, which
// the owner reads through GameHost and acts on.
class GameHost::HostPlatform : public Platform {
 public:
  explicit HostPlatform(bool quittable) : quittable_(quittable) {}
  void reclaimMemory() override { ++reclaims; }
  void quit() override { quitRequested = true; }
  bool canQuit() const override { return quittable_; }
  int reclaims = 0;
  bool quitRequested = false;

 private:
  bool quittable_;
};

GameHost::GameHost(const HostOptions& options)
    : log_(std::make_unique<HostLog>(!options.headless)),
      platform_(std::make_unique<HostPlatform>(options.canQuit)) {
  services_.random.seed(options.seed);
  services_.input.setScreenSize(options.screen);
  // A square screen counts as landscape. Device and screen orientation are set from the same test
  // so that they agree from the start.
  const bool portrait = options.screen.y > options.screen.x;
  services_.input.setDeviceOrientation(portrait ? DeviceOrientation::Portrait
                                                : DeviceOrientation::LandscapeLeft);
  services_.input.setScreenOrientation(portrait ? ScreenOrientation::Portrait
                                                : ScreenOrientation::LandscapeLeft);

  physics_ = std::make_unique<BulletPhysicsWorld>();
  makeAudio(options);
  makePrefs(options);
  makeAds(options);
  ui_ = std::make_unique<UiSystem>();

  // The pointers are borrowed from the members made above, so these lines have to come after the
  // make calls.
  services_.physics = physics_.get();
  services_.audio = audio_.get();
  services_.prefs = prefs_.get();
  services_.history = history_.get();
  services_.ads = ads_.get();
  services_.log = log_.get();
  services_.platform = platform_.get();
  services_.loader = &loader_;
  services_.ui = ui_.get();
  services_.replaying = options.replaying;
  registerScenes(loader_);
  // Comes last, once every service is in place and the scenes are registered with the loader.
  runtime_ = std::make_unique<Runtime>(services_);
}

GameHost::~GameHost() {
  runtime_.reset();  // the scene's bodies and sources go before their worlds
  // Set only when makePrefs() made a folder, so a preference file the caller chose is never
  // removed. A failure to remove it is ignored.
  if (!tempPrefsFolder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(tempPrefsFolder_, ignored);
  }
}

// Ends with a device in any case: one that cannot be opened is reported and replaced by the
// recording one, so the game still plays.
void GameHost::makeAudio(const HostOptions& options) {
  if (!options.headless) {
    try {
      audio_ = openSoundDevice();
    } catch (const std::exception&) {
      std::cerr << "cueless: no sound device: playing silently\n";
    }
  }
  if (!audio_) {
    auto recording = std::make_unique<RecordingAudioDevice>();
    // A borrowed pointer, taken before ownership moves to audio_. It tells dropUnread() that there
    // are records to empty.
    recording_ = recording.get();
    audio_ = std::move(recording);
  }
  if (options.mute) audio_->setVolume(0);
}

// A replay ignores the given path and always gets a fresh folder. A headless run gets one only if
// it names no path, and a windowed game without a path uses the default file.
void GameHost::makePrefs(const HostOptions& options) {
  std::string path = options.replaying ? "" : options.prefsPath;
  if (path.empty() && (options.headless || options.replaying)) {
    // A writable array and not a literal, because mkdtemp() replaces the X's in place with the
    // name it made.
    char folder[] = "/tmp/cueless-prefs-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a temporary folder for the preferences");
    tempPrefsFolder_ = folder;
    path = tempPrefsFolder_ + "/prefs.json";
  }
  if (path.empty()) path = FilePreferenceStore::defaultPath();
  prefs_ = std::make_unique<FilePreferenceStore>(path, &HighScores::recordRule);
  // The history's place follows from the path settled above, so a temporary run keeps its history
  // in the temporary folder too.
  const std::string historyPath = FileRunHistory::besidePrefs(path);
  if (options.replaying && !options.startingHistory.empty())
    std::ofstream(historyPath, std::ios::binary) << options.startingHistory;
  history_ = std::make_unique<FileRunHistory>(historyPath);
  // Applied after the store is opened, so these values override what the file held. The type held
  // in the variant picks the setter.
  for (const auto& [key, value] : options.startingPrefs) {
    if (const int* i = std::get_if<int>(&value)) prefs_->setInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) prefs_->setFloat(key, *f);
  }
}

// Just one of scriptedAds_ and houseAds_ is set here, as a borrowed view of what ads_ owns. The
// noAds option matters only to the house service.
void GameHost::makeAds(const HostOptions& options) {
  // A replay shows no advert of its own: the house card would hold its frames still.
  if (options.headless || options.replaying) {
    auto scripted = std::make_unique<ScriptedAdService>();
    scriptedAds_ = scripted.get();
    ads_ = std::move(scripted);
    return;
  }
  auto house = std::make_unique<HouseAdService>();
  if (options.noAds) house->setEnabled(false);
  houseAds_ = house.get();
  ads_ = std::move(house);
}

void GameHost::drawOverlay(Overlay* drawn) {
  overlay_.begin(drawn);
  runtime_->drawOverlay(overlay_);
}

std::vector<std::string> GameHost::takeLog() { return log_->take(); }

// For loops that read neither sounds nor log lines: without it the recorded sounds would pile up
// frame after frame. With a real sound device there is no recorder, and only the log is emptied.
void GameHost::dropUnread() {
  if (recording_) recording_->takeRecords();
  log_->take();
}
bool GameHost::quitRequested() const { return platform_->quitRequested; }
int GameHost::reclaimRequests() const { return platform_->reclaims; }

}  // namespace cueless
