#pragma once
// Every sound clip of the game, synthesised at start-up: contacts, pockets,
// jingles, menu clicks, applause, fire and the menu music. No audio files.
// The clips are made on worker threads from the moment the bank exists, so a
// scene waits only for the clips it asks for (and makes one itself when no
// worker has begun it yet); the menu music only when the menu asks. Each clip
// draws from its own noise, so the samples are the same whichever thread
// makes them.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/Audio.h"

namespace cueless {

class SoundBank {
 public:
  SoundBank();
  ~SoundBank();  // clips nobody has begun are not made
  // Clips are handed out by address (devices cache them by it): no copies.
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // The clip, its samples ready. Throws std::out_of_range for a name the bank does not hold.
  const SoundClip& get(std::string_view name) const;
  std::vector<std::string> names() const;
  // The samples of the clips made so far.
  std::size_t bytesHeld() const;
  // Lets a made clip's samples go; the clip keeps its address and is made again, the same, when
  // next asked for. Only for a clip no scene holds (the menu's music once a level is built).
  // The clip let go, for its devices to drop their copies; none when it was not made or the name
  // is unknown.
  const SoundClip* release(std::string_view name);

 private:
  enum State { Waiting, Making, Ready };
  struct Slot {
    SoundClip clip;
    std::atomic<int> state{Waiting};
  };
  Slot* slotOf(std::string_view name) const;
  bool claim(Slot& slot) const;
  void make(std::size_t index) const;
  void work() const;

  std::unique_ptr<Slot[]> slots_;
  mutable std::mutex mutex_;
  mutable std::condition_variable madeOne_;
  std::atomic<bool> closing_{false};
  std::vector<std::thread> workers_;  // joined by the destructor, before the slots go
};

}  // namespace cueless
