/*
 * Keeps the list of known scenes and at most one pending load request. loadScene only records the
 * entry; the runtime collects it with takeRequest and reports the scene it switched to through
 * setActive.
 */
#include "core/SceneLoader.h"

namespace cueless {

// find and request_ point into this vector, so add entries before using either: growth moves them.
void SceneLoader::add(SceneEntry entry) { entries_.push_back(std::move(entry)); }

const SceneEntry* SceneLoader::find(const std::string& name) const {
  for (const SceneEntry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const SceneEntry* SceneLoader::find(int buildIndex) const {
  // Negative marks an entry loadable by name only; without this test, -1 would match the first
  // such entry.
  if (buildIndex < 0) return nullptr;
  for (const SceneEntry& e : entries_)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

bool SceneLoader::loadScene(const std::string& name) {
  const SceneEntry* e = find(name);
  // A later request replaces an earlier one, while an unknown name leaves it standing.
  if (e) request_ = e;
  return e != nullptr;
}

bool SceneLoader::loadScene(int buildIndex) {
  const SceneEntry* e = find(buildIndex);
  if (e) request_ = e;
  return e != nullptr;
}

std::optional<const SceneEntry*> SceneLoader::takeRequest() {
  if (!request_) return std::nullopt;
  const SceneEntry* e = request_;
  request_ = nullptr;
  return e;
}

void SceneLoader::setActive(const SceneEntry& entry) {
  activeBuildIndex_ = entry.buildIndex;
  activeName_ = entry.name;
}

std::vector<std::string> SceneLoader::names() const {
  std::vector<std::string> names;
  for (const SceneEntry& e : entries_) names.push_back(e.name);
  return names;
}

std::vector<int> SceneLoader::buildIndices() const {
  std::vector<int> indices;
  for (const SceneEntry& e : entries_)
    if (e.buildIndex >= 0) indices.push_back(e.buildIndex);
  return indices;
}

}  // namespace cueless
