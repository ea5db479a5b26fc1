/*
 * Makes a target object in one chain: kind to resource name, name to JSON text, text to tree, then
 * the curve and the root object from that tree. A break at any link ends in the same log line and
 * a null result. The steps that can reject the template's data come before the object is built and
 * its components are added.
 */
#include "world/ik/IKTargetTemplates.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/interaction/InteractionObject.h"
#include "world/ik/EntityGroup.h"

const char* ikActionEnumText(IKActionEnum kind) {
  switch (kind) {
    case IKActionEnum::SingleHandCatch: return "SingleHandCatch";
    case IKActionEnum::SingleHandTake0: return "SingleHandTake0";
    case IKActionEnum::SingleHandTake1: return "SingleHandTake1";
  }
  // A value that matches no case gives empty text, which Instantiate takes as a failure before it
  // looks for a resource.
  return "";
}

namespace {

// The type test must come first: get<double> throws on a JSON value such as a string.
bool finiteNumber(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

/// The curve of the root's "interactionObject", the default without one; none when it is malformed.
std::optional<interaction::WeightCurve> readCurve(const nlohmann::json& tree) {
  auto settings = tree.find("interactionObject");
  if (settings == tree.end()) return interaction::InteractionObject::defaultWeightCurve();
  if (!settings->is_object()) return std::nullopt;
  auto keys = settings->find("weightCurve");
  if (keys == settings->end()) return interaction::InteractionObject::defaultWeightCurve();
  if (!keys->is_array()) return std::nullopt;
  std::vector<std::pair<float, float>> out;
  for (const auto& key : *keys) {
    // One bad key rejects the whole curve, so [[0, 0], [0.5]] gives none. The size is tested
    // before key[0] and key[1] are read. An empty list passes and gives a curve made from no keys.
    if (!key.is_array() || key.size() != 2 || !finiteNumber(key[0]) || !finiteNumber(key[1])) return std::nullopt;
    out.emplace_back(key[0].get<float>(), key[1].get<float>());
  }
  return interaction::WeightCurve(std::move(out));
}

}  // namespace

engine::SceneObject* IKTargetTemplates::Instantiate(IKActionEnum kind) {
  const std::string name = ikActionEnumText(kind);
  auto fail = [&name]() -> engine::SceneObject* {
    core::Log::error(core::format("[ElementActionIK] built-in template {0} is missing or malformed", name));
    return nullptr;
  };
  if (name.empty()) return fail();
  auto text = engine::Resources::loadText(name);
  if (!text) return fail();
  // The last argument turns parse exceptions off; bad text comes back as a discarded value, which
  // the next line tests.
  nlohmann::json tree = nlohmann::json::parse(*text, nullptr, false);
  if (tree.is_discarded() || !tree.is_object()) return fail();
  auto curve = readCurve(tree);
  if (!curve) return fail();
  engine::SceneObject* root = TemplateInstance::Instantiate(tree);
  if (!root) return fail();
  root->addComponent<interaction::InteractionObject>().weightCurve = std::move(curve).value_or(interaction::WeightCurve{});
  root->addComponent<EntityGroup>();
  return root;
}
