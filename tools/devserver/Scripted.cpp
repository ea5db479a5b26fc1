/*
 * Loads the optional JSON files of one folder into a Scripted and answers lookups in it. load()
 * hands each file's JSON to fromJson or readMap, and the first RecordError ends the load with no
 * result, even if earlier files were good. The keyed lookups build a text key from their numbers
 * and fall back through pick() to "default" and then to an empty value.
 */
#include "Scripted.h"

#include <filesystem>
#include <fstream>

namespace devserver {
namespace {

/// The file's JSON, or none when the file does not exist; throws RecordError when it is not JSON.
std::optional<Json> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // A failed open is an error only if the file is there; otherwise the caller keeps its
    // defaults.
    if (std::filesystem::exists(file)) throw RecordError("cannot read it");
    return std::nullopt;
  }
  // No callback, no exceptions, comments allowed: bad input comes back as a discarded value, which
  // becomes a RecordError, the type load() catches.
  auto json = Json::parse(in, nullptr, false, true);
  if (json.is_discarded()) throw RecordError("not JSON");
  return json;
}

template <class T>
void readMap(const Json& json, std::map<std::string, T>& into, const std::string& where) {
  if (!json.is_object()) throw RecordError(where + " is not an object");
  for (const auto& [key, value] : json.items()) fromJson(value, into[key], where + "." + key);
}

// An entry for the key wins even when it is empty. giftsOf(3, 1) looks for "3-1", then "default",
// then returns the static empty value, so there is an object to refer to in every case.
template <class T>
const T& pick(const std::map<std::string, T>& map, const std::string& key) {
  static const T none{};
  if (auto found = map.find(key); found != map.end()) return found->second;
  if (auto found = map.find("default"); found != map.end()) return found->second;
  return none;
}

}  // namespace

std::optional<Scripted> Scripted::load(const std::string& folder, std::string& error) {
  Scripted scripted;
  if (folder.empty()) return scripted;
  const std::filesystem::path root(folder);
  std::string current;
  try {
    auto each = [&](const char* name, auto&& apply) {
      current = name;
      if (auto json = readFile(root / name)) apply(*json);
    };
    each("products.json", [&](const Json& j) { fromJson(j, scripted.products, "products"); });
    each("payment.json", [&](const Json& j) { fromJson(j, scripted.payment, "payment"); });
    each("gifts.json", [&](const Json& j) { readMap(j, scripted.gifts, "gifts"); });
    each("ranking.json", [&](const Json& j) {
      if (!j.is_object()) throw RecordError("ranking is not an object");
      // contains() comes first because operator[] on a const object must not be asked for a
      // missing key.
      if (j.contains("statistics")) readMap(j["statistics"], scripted.statistics, "statistics");
      if (j.contains("rank_setting")) fromJson(j["rank_setting"], scripted.rankSettings, "rank_setting");
    });
    each("turntable.json", [&](const Json& j) { readMap(j, scripted.turntables, "turntable"); });
    each("regions.json", [&](const Json& j) { fromJson(j, scripted.regions, "regions"); });
    each("messages.json", [&](const Json& j) { fromJson(j, scripted.messages, "messages"); });
    each("version.json", [&](const Json& j) { fromJson(j, scripted.version, "version"); });
  } catch (const RecordError& e) {
    error = (root / current).string() + ": " + e.what();
    return std::nullopt;
  }
  return scripted;
}

const std::vector<Gift>& Scripted::giftsOf(int grade, int unit) const {
  return pick(gifts, std::to_string(grade) + "-" + std::to_string(unit));
}

const std::vector<int>& Scripted::statisticsOf(int grade, int regionId) const {
  return pick(statistics, std::to_string(grade) + "-" + std::to_string(regionId));
}

const Turntable& Scripted::turntableOf(int number) const { return pick(turntables, std::to_string(number)); }

// Null for an unknown id; otherwise a pointer into regions, good until that vector changes.
const City* Scripted::region(int id) const {
  for (const City& city : regions)
    if (city.id == id) return &city;
  return nullptr;
}

}  // namespace devserver
