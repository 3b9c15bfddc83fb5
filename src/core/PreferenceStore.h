#pragma once
// The persistent key/value store. An absent key reads as 0 or 0.0.
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace cueless {

using PrefValue = std::variant<int, float>;

// What a key is to the game beyond its value. A store that another game may save beside this one
// merges by it: a key both games changed keeps this game's value, unless it is a record, which
// keeps the better of the two. A record whose stored value is not of its kind reads as `fallback`.
struct PrefKeyRule {
  enum class Keep { Ours, Higher, Lower };
  Keep keep = Keep::Ours;
  PrefValue fallback = 0;
  bool isRecord() const { return keep != Keep::Ours; }
};
using PrefKeyRules = std::function<PrefKeyRule(const std::string& key)>;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual int getInt(const std::string& key) const = 0;      // 0 when absent or a float
  virtual float getFloat(const std::string& key) const = 0;  // 0 when absent or an int
  virtual void setInt(const std::string& key, int value) = 0;
  virtual void setFloat(const std::string& key, float value) = 0;
  virtual bool hasKey(const std::string& key) const = 0;
  virtual void deleteKey(const std::string& key) = 0;
  virtual void deleteAll() = 0;
  virtual void save() = 0;
  virtual std::map<std::string, PrefValue> entries() const = 0;
};

}  // namespace cueless
