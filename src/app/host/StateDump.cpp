/*
 * Writes the state of a running game as JSON and condenses part of it into a 64-bit hash.
 * dumpState takes the services and the current scene from the host and fills one section from each
 * helper. Vectors and colours go through jsonNumber, so their numbers are written alike
 * everywhere. Component fields arrive through JsonFields, a visitor handed to each component.
 * stateHash reuses the object and component sections, so a change to their layout alters the hash
 * as well as the dump.
 */
#include "app/host/StateDump.h"

#include <fmt/format.h>

#include <iterator>
#include <map>
#include <string>

#include "app/host/GameHost.h"
#include "content/materials/Surfaces.h"
#include "core/FieldVisitor.h"
#include "core/PreferenceStore.h"
#include "core/Ui.h"
#include "engine/audio/RecordingAudioDevice.h"

namespace cueless {

using nlohmann::json;

// JSON has no nan or infinity, so those become null. Other values go through the shortest decimal
// text that reads back as the same float: 0.1f is written as 0.1, where a direct conversion to
// double would give 0.10000000149011612.
json jsonNumber(float value) {
  if (!std::isfinite(value)) return nullptr;
  return std::stod(fmt::format("{}", value));
}

namespace {

json vec(Vec3 v) { return json::array({jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)}); }
json vec(Vec2 v) { return json::array({jsonNumber(v.x), jsonNumber(v.y)}); }
json quat(Quat q) {
  return json::array({jsonNumber(q.x), jsonNumber(q.y), jsonNumber(q.z), jsonNumber(q.w)});
}
json colour(Rgba c) {
  return json::array({jsonNumber(c.r), jsonNumber(c.g), jsonNumber(c.b), jsonNumber(c.a)});
}

// Collects the fields a component reports into one JSON object, keyed by name; a name reported
// twice keeps the later value. It writes through a reference, so the object has to outlive the
// visitor.
class JsonFields : public FieldVisitor {
 public:
  explicit JsonFields(json& out) : out_(out) {}
  void field(std::string_view name, int value) override { out_[std::string(name)] = value; }
  void field(std::string_view name, float value) override { out_[std::string(name)] = jsonNumber(value); }
  void field(std::string_view name, bool value) override { out_[std::string(name)] = value; }
  void field(std::string_view name, std::string_view value) override {
    out_[std::string(name)] = std::string(value);
  }
  void field(std::string_view name, Vec2 value) override { out_[std::string(name)] = vec(value); }
  void field(std::string_view name, Vec3 value) override { out_[std::string(name)] = vec(value); }
  void field(std::string_view name, Quat value) override { out_[std::string(name)] = quat(value); }

 private:
  json& out_;
};

// The portrait and landscape words match those of the script's `orientation` command. The final
// return covers a value outside the cases.
const char* orientationName(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait:
      return "portrait";
    case ScreenOrientation::PortraitUpsideDown:
      return "portrait-upside-down";
    case ScreenOrientation::LandscapeLeft:
      return "landscape-left";
    case ScreenOrientation::LandscapeRight:
      return "landscape-right";
    case ScreenOrientation::AutoRotation:
      return "auto-rotation";
  }
  return "unknown";
}

// Lists objects that have a tag or a body; untagged ones without a body are left out. Inactive
// objects stay in, marked by "active", and "vel" is null where there is no body. The scale is the
// local one, unlike the position and rotation beside it.
json objects(const Scene& scene) {
  json list = json::array();
  for (const SceneObject* o : scene.objects()) {
    if (o->destroyed()) continue;
    const Body* body = o->body();
    if (o->tag() == SceneObject::kUntagged && !body) continue;
    list.push_back({{"name", o->name()},
                    {"tag", o->tag()},
                    {"active", o->activeInHierarchy()},
                    {"pos", vec(o->position())},
                    {"rot", quat(o->rotation())},
                    {"scale", vec(o->localScale())},
                    {"vel", body ? vec(body->velocity()) : json(nullptr)}});
  }
  return list;
}

// Prefers the object named MainCamera, if it carries a camera. Otherwise the first object in scene
// order that has one and is not destroyed is used, and null is returned when there is none.
json camera(const Scene& scene) {
  const SceneObject* main = scene.find("MainCamera");
  if (!main || !main->camera()) {
    main = nullptr;
    for (const SceneObject* o : scene.objects())
      if (!o->destroyed() && o->camera()) {
        main = o;
        break;
      }
  }
  if (!main) return nullptr;
  return {{"pos", vec(main->position())}, {"rot", quat(main->rotation())}};
}

json surfaces(const SurfaceRegistry& registry) {
  json out = json::object();
  for (const auto& [name, surface] : registry.all()) out[name] = {{"colour", colour(surface->colour())}};
  return out;
}

json numbers(const std::vector<float>& values) {
  json out = json::array();
  for (float v : values) out.push_back(jsonNumber(v));
  return out;
}

// The first cast that fits decides which keys are added, so a type derived from another one in
// this chain would have to be tested before its base. An element of some other type reports only
// "shown" and "enabled".
json element(const UiElement& e) {
  json out{{"shown", e.shown()}, {"enabled", e.enabled}};
  if (auto* t = dynamic_cast<const TextLabel*>(&e)) {
    out["text"] = t->text;
    out["alpha"] = jsonNumber(t->alpha);
    out["colour"] = colour(t->colour);
  } else if (auto* i = dynamic_cast<const UiImage*>(&e)) {
    out["colour"] = colour(i->colour);
    out["fill"] = jsonNumber(i->fillAmount);
  } else if (auto* c = dynamic_cast<const UiChart*>(&e)) {
    out["points"] = numbers(c->values);
    out["trend"] = numbers(c->trend);
    json bands = json::array();
    for (const UiChart::Band& band : c->bands) bands.push_back({jsonNumber(band.from), jsonNumber(band.to)});
    out["bands"] = bands;
    out["range"] = json::array({jsonNumber(c->low), jsonNumber(c->high)});
    out["marked"] = c->marked;
  } else if (auto* b = dynamic_cast<const UiButton*>(&e)) {
    out["text"] = b->label;
    out["colour"] = colour(b->colour);
    out["interactable"] = b->interactable;
  } else if (auto* g = dynamic_cast<const UiToggle*>(&e)) {
    out["on"] = g->isOn();
    out["interactable"] = g->interactable;
  } else if (auto* d = dynamic_cast<const UiDropdown*>(&e)) {
    out["value"] = d->value();
    out["interactable"] = d->interactable;
  } else if (auto* f = dynamic_cast<const UiFader*>(&e)) {
    out["alpha"] = jsonNumber(f->alpha);
    out["interactable"] = f->interactable;
  } else if (auto* p = dynamic_cast<const UiPanel*>(&e)) {
    out["colour"] = colour(p->colour);
  }
  return out;
}

// Keyed by object name, so of two elements with the same name the later one in scene order is
// kept.
json ui(const Scene& scene) {
  json out = json::object();
  for (const SceneObject* o : scene.objects())
    if (!o->destroyed() && o->ui()) out[o->name()] = element(*o->ui());
  return out;
}

// The sky the scene shows: its place among the game's skies (-1 for another)
// and its turn about the vertical in degrees.
json sky(const Scene& scene) {
  const Surface* shown = scene.sky();
  if (!shown) return nullptr;
  int index = -1;
  for (int k = 0; k < static_cast<int>(std::size(materials::kSkyNames)); ++k)
    if (shown->name() == materials::kSkyNames[k]) index = k;
  return {{"index", index}, {"rotation", jsonNumber(shown->getFloat(kSkyRotationProperty))}};
}

json overlay(const OverlayRecord& record) {
  json out = json::array();
  for (const OverlayLine& line : record.lines()) {
    json entry = {{"text", line.text},
                  {"fontSize", line.fontSize},
                  {"rect", json::array({jsonNumber(line.x), jsonNumber(line.y), jsonNumber(line.width),
                                        jsonNumber(line.height)})},
                  {"colour", colour(line.colour)}};
    // The key is present only when the backdrop has some opacity, so a reader has to allow for its
    // absence.
    if (line.backdrop.a > 0) entry["backdrop"] = colour(line.backdrop);
    out.push_back(std::move(entry));
  }
  return out;
}

json prefs(const PreferenceStore& store) {
  json out = json::object();
  for (const auto& [key, value] : store.entries()) {
    // The stored type stays visible in the output: the int 1 is written as 1 and the float 1 as
    // 1.0.
    if (const int* i = std::get_if<int>(&value))
      out[key] = *i;
    else
      out[key] = jsonNumber(std::get<float>(value));
  }
  return out;
}

// Without a recording device the list is empty rather than null. A record with no clip name gets a
// null clip.
json sounds(RecordingAudioDevice* recording) {
  json out = json::array();
  if (!recording) return out;
  for (const auto& r : recording->takeRecords()) {
    out.push_back({{"kind", r.kind},
                   {"clip", r.clip.empty() ? json(nullptr) : json(r.clip)},
                   {"source", r.source},
                   {"volume", jsonNumber(r.volume)},
                   {"pitch", jsonNumber(r.pitch)},
                   {"frame", r.frame}});
  }
  return out;
}

// Engine parts that are components too, but not game state.
bool isGameComponent(std::string_view type) { return type != "AnimPlayer"; }

// Groups component fields by type name across the scene, in scene order within each type, leaving
// out destroyed objects.
json state(const Scene& scene) {
  std::map<std::string, std::vector<json>> byClass;
  std::vector<std::string> order;
  for (const SceneObject* o : scene.objects()) {
    if (o->destroyed()) continue;
    for (const auto& c : o->components()) {
      const std::string type(c->typeName());
      if (!isGameComponent(type)) continue;
      json fields = json::object();
      JsonFields writer(fields);
      c->visitFields(writer);
      if (!byClass.count(type)) order.push_back(type);
      byClass[type].push_back(std::move(fields));
    }
  }
  json out = json::object();
  for (const auto& type : order) {
    auto& list = byClass[type];
    // A type with one component is written as a plain object and a type with several as an array,
    // so a reader has to handle both shapes. A type changes shape when a second component of it
    // appears.
    out[type] = list.size() == 1 ? list.front() : json(list);
  }
  return out;
}

}  // namespace

// Works without a scene: the build index is then -1, the lists are empty, and camera and sky are
// null. Missing audio reads as volume 0, but the services have to hold a preference store, which
// is dereferenced directly. `frame` is written as the caller gives it.
json dumpState(GameHost& host, long frame) {
  Services& s = host.services();
  const Scene* scene = host.runtime().scene();
  json out;
  out["scene"] = scene ? scene->name() : "";
  out["buildIndex"] = scene ? scene->buildIndex() : -1;
  out["frame"] = frame;
  out["time"] = jsonNumber(s.clock.time());
  out["unscaledTime"] = jsonNumber(s.clock.unscaledTime());
  out["timeScale"] = jsonNumber(s.clock.timeScale());
  out["volume"] = jsonNumber(s.audio ? s.audio->volume() : 0.0f);
  out["screenOrientation"] = orientationName(s.input.screenOrientation());
  out["targetFrameRate"] = s.clock.targetFrameRate();
  out["objects"] = scene ? objects(*scene) : json::array();
  out["camera"] = scene ? camera(*scene) : json(nullptr);
  out["surfaces"] = surfaces(s.surfaces);
  out["ui"] = scene ? ui(*scene) : json::object();
  out["sky"] = scene ? sky(*scene) : json(nullptr);
  out["overlay"] = overlay(host.overlay());
  out["prefs"] = prefs(*s.prefs);
  out["sounds"] = sounds(host.recordingAudio());
  out["log"] = host.takeLog();
  out["state"] = scene ? state(*scene) : json::object();
  return out;
}

// Covers only the listed objects and the component fields; UI, preferences, clock, sounds and log
// do not affect it. Adding, renaming or removing a field that a component reports changes the hash
// for the same moment of play, so hashes kept from before would no longer match.
std::uint64_t stateHash(GameHost& host) {
  const Scene* scene = host.runtime().scene();
  // Compact text without ASCII escapes. The replace handler puts a substitute character in place
  // of invalid UTF-8, where the default handler would throw, so an odd object name cannot stop the
  // hash.
  const auto text = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
  // With no scene the text is empty, the loop does not run and the starting value is returned.
  const std::string all = scene ? text(objects(*scene)) + text(state(*scene)) : "";
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : all) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace cueless
