#pragma once
// The persistent key/value store. An absent key reads as 0 or 0.0.
#include <map>
#include <string>
#include <variant>

namespace cueless {

using PrefValue = std::variant<int, float>;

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
