#pragma once
// The services a game runs on, built once for the run: physics, audio, the
// preference file and the run history beside it, adverts, the log, the UI router and every scene.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/host/OverlayRecord.h"
#include "core/PreferenceStore.h"
#include "core/Runtime.h"
#include "core/SceneLoader.h"
#include "core/Services.h"

namespace cueless {

class FilePreferenceStore;
class FileRunHistory;
class RecordingAudioDevice;
class ScriptedAdService;
class HouseAdService;
class UiSystem;

struct HostOptions {
  unsigned seed = 1;
  std::string prefsPath;  // "": the default file (desktop) or a fresh temporary one (headless)
  bool headless = false;  // recording audio and scripted adverts
  bool mute = false;
  bool noAds = false;
  Vec2 screen{1920, 1080};
  bool canQuit = true;  // false in a browser, whose tab the game cannot close
  // A replay of a run ("Watch again"): the scene is told so (Services::replaying), and its store
  // and run history are throwaway ones, whatever `prefsPath` says, the history starting as
  // `startingHistory` (the history file's text).
  bool replaying = false;
  std::string startingHistory;
  // Set in the store before the first scene: a replay's starts as its run's did.
  std::map<std::string, PrefValue> startingPrefs;
};

class GameHost {
 public:
  explicit GameHost(const HostOptions& options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  Services& services() { return services_; }
  Runtime& runtime() { return *runtime_; }
  SceneLoader& loader() { return loader_; }
  FilePreferenceStore& prefs() { return *prefs_; }
  FileRunHistory& history() { return *history_; }  // beside the preference file
  UiSystem& ui() { return *ui_; }
  RecordingAudioDevice* recordingAudio() { return recording_; }  // headless, or no sound device
  ScriptedAdService* scriptedAds() { return scriptedAds_; }      // headless only
  HouseAdService* houseAds() { return houseAds_; }               // desktop only

  // Runs the scene's overlay pass, keeping its lines and handing them on to
  // `drawn` (the renderer's overlay; none headless).
  void drawOverlay(Overlay* drawn = nullptr);
  const OverlayRecord& overlay() const { return overlay_; }

  // The log lines since the last take: the latest kMostLogLines, past that the oldest go.
  static constexpr std::size_t kMostLogLines = 100'000;
  std::vector<std::string> takeLog();
  // Lets go of the recorded sounds and log lines: for a frame whose run never dumps them.
  void dropUnread();
  bool quitRequested() const;
  int reclaimRequests() const;

 private:
  class HostLog;
  class HostPlatform;
  void makeAudio(const HostOptions& options);
  void makeAds(const HostOptions& options);
  void makePrefs(const HostOptions& options);

  Services services_;
  SceneLoader loader_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioDevice> audio_;
  RecordingAudioDevice* recording_ = nullptr;
  std::unique_ptr<FilePreferenceStore> prefs_;
  std::unique_ptr<FileRunHistory> history_;
  std::string tempPrefsFolder_;
  std::unique_ptr<AdService> ads_;
  ScriptedAdService* scriptedAds_ = nullptr;
  HouseAdService* houseAds_ = nullptr;
  std::unique_ptr<HostLog> log_;
  std::unique_ptr<HostPlatform> platform_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Runtime> runtime_;
  OverlayRecord overlay_;
};

}  // namespace cueless
