#pragma once
// Scenes by name and build index. A load asked for takes effect at the end of
// the frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cueless {

class Scene;

struct SceneEntry {
  std::string name;
  int buildIndex = -1;  // -1: loadable by name only
  std::function<void(Scene&)> build;
};

class SceneLoader {
 public:
  void add(SceneEntry entry);
  const SceneEntry* find(const std::string& name) const;
  const SceneEntry* find(int buildIndex) const;
  const std::vector<SceneEntry>& entries() const { return entries_; }
  std::vector<std::string> names() const;  // every scene's, in the order added
  std::vector<int> buildIndices() const;   // of the scenes loadable by index

  // False for an unknown scene (nothing is asked for then).
  bool loadScene(const std::string& name);
  bool loadScene(int buildIndex);
  int activeBuildIndex() const { return activeBuildIndex_; }
  const std::string& activeName() const { return activeName_; }

  // Runtime side.
  std::optional<const SceneEntry*> takeRequest();
  void setActive(const SceneEntry& entry);

 private:
  std::vector<SceneEntry> entries_;
  const SceneEntry* request_ = nullptr;
  int activeBuildIndex_ = -1;
  std::string activeName_;
};

}  // namespace cueless
