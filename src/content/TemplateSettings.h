#pragma once
// Checks and reads of a registered component's settings in an object
// template (the entry's keys beside "type"): every key is optional, and a
// present key of the wrong kind refuses the whole template, so a check runs
// before anything is built.
//
//   bool ok = TemplateSettings::each(s, {"speed"}, TemplateSettings::finiteNumber);

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace TemplateSettings {

using Json = nlohmann::json;

/// A number a float holds (no infinities, nothing beyond float range).
inline bool finiteNumber(const Json& n) { return n.is_number() && std::abs(n.get<double>()) <= FLT_MAX; }
/// [x, y, z] of such numbers.
inline bool vec3(const Json& v) {
  if (!v.is_array() || v.size() != 3) return false;
  for (const auto& n : v)
    if (!finiteNumber(n)) return false;
  return true;
}
/// The value of a checked [x, y, z].
inline glm::vec3 vec3Of(const Json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }
inline bool text(const Json& v) { return v.is_string(); }
/// An array of texts.
inline bool names(const Json& v) {
  if (!v.is_array()) return false;
  for (const auto& n : v)
    if (!n.is_string()) return false;
  return true;
}
/// Every present key of `keys` passes `ok`.
template <class Check>
bool each(const Json& settings, std::initializer_list<const char*> keys, Check ok) {
  for (const char* key : keys)
    if (auto at = settings.find(key); at != settings.end() && !ok(*at)) return false;
  return true;
}

}  // namespace TemplateSettings
