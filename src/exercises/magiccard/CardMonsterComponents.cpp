/*
 * Pairs each component name with two functions: one judges the JSON settings, the other adds the
 * component and copies the settings into it. The adding functions read values without checking
 * their kind, so they rely on the judging function having accepted the same settings first. A
 * missing key leaves the component's default in place. A picture or sound that cannot be loaded is
 * only logged, while an unusable bullet template makes the settings unacceptable.
 */
#include "exercises/magiccard/CardMonsterComponents.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "content/TemplateInstance.h"
#include "content/TemplateSettings.h"
#include "exercises/magiccard/CardFillBlankMono.h"
#include "exercises/magiccard/CardMoveMono1.h"
#include "exercises/magiccard/CardMoveMono2.h"
#include "exercises/magiccard/CardMoveMono3.h"
#include "exercises/magiccard/CardProjectileScript.h"
#include "platform/core/Log.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Resources.h"
#include "world/characters/FrameAniMono.h"

namespace CardMonsterComponents {

namespace {

using Json = nlohmann::json;
using TemplateSettings::each;
using TemplateSettings::finiteNumber;
using TemplateSettings::names;
using TemplateSettings::text;
using TemplateSettings::vec3;
using TemplateSettings::vec3Of;

/// A template node, or the name of a built-in template (engine::Resources) holding one; null when neither.
Json templateTree(const Json& v) {
  // Only a string is taken as a resource name; anything else is judged as a node in its own right.
  if (!v.is_string()) return ObjectTemplate::acceptable(v) ? v : Json();
  const std::optional<std::string> text = engine::Resources::loadText(v.get<std::string>());
  if (!text) return Json();
  // Parsing is told not to throw: broken text gives a discarded value, which the next line turns
  // into null, the same result as a missing resource.
  Json tree = Json::parse(*text, nullptr, false);
  return !tree.is_discarded() && tree.is_object() && ObjectTemplate::acceptable(tree) ? tree : Json();
}

// An explicit null is accepted as no template, while a name that leads to nothing usable is
// refused, because templateTree gives null for it.
bool templateOrName(const Json& v) { return v.is_null() || !templateTree(v).is_null(); }

bool monsterAcceptable(const Json& s) {
  return each(s, {"localFirePosition", "localGetHitPosition"}, vec3) && each(s, {"bulletPrefab"}, templateOrName) &&
         each(s, {"attackSmoke", "deathSmoke", "deathSound"}, text) &&
         each(s, {"maxRoamTime", "maxDashTime"}, finiteNumber);
}

// Shared by the three monster kinds, so it may touch only what CardMoveMonoBase offers. A given
// maxRoamTime or maxDashTime replaces the 10 s or 2 s set by the constructor.
template <class Mono>
void addMonster(engine::SceneObject& object, const Json& s) {
  auto& m = object.addComponent<Mono>();
  if (auto v = s.find("localFirePosition"); v != s.end()) m.localFirePosition = vec3Of(*v);
  if (auto v = s.find("localGetHitPosition"); v != s.end()) m.localGetHitPosition = vec3Of(*v);
  if (auto v = s.find("bulletPrefab"); v != s.end()) m.bulletPrefab = ObjectTemplate::of(templateTree(*v));
  if (auto v = s.find("attackSmoke"); v != s.end()) m.attackSmokePath = v->get<std::string>();
  if (auto v = s.find("deathSmoke"); v != s.end()) m.deathSmokePath = v->get<std::string>();
  if (auto v = s.find("maxRoamTime"); v != s.end()) m.maxRoamTime = v->get<float>();
  if (auto v = s.find("maxDashTime"); v != s.end()) m.maxDashTime = v->get<float>();
  if (auto v = s.find("deathSound"); v != s.end()) {
    const std::string path = v->get<std::string>();
    std::shared_ptr<engine::AudioClip> clip = engine::Resources::loadAudio(path);
    if (!clip) core::Log::warning("[CardMonsterComponents] no death sound " + path);
    // The source is the one onAwake puts into audioSource; with none there, the clip is not kept.
    if (engine::AudioSource* source = m.audioSource.get()) source->setClip(std::move(clip));
  }
}

bool projectileAcceptable(const Json& s) {
  return each(s, {"beamStart", "beamEnd", "beam"}, text) &&
         each(s, {"beamEndOffset", "textureScrollSpeed", "textureLengthScale"}, finiteNumber);
}

// The three paths are only stored here, not looked up, so a path that matches nothing goes
// unnoticed at this point.
void addProjectile(engine::SceneObject& object, const Json& s) {
  auto& p = object.addComponent<CardProjectileScript>();
  if (auto v = s.find("beamStart"); v != s.end()) p.beamStartPath = v->get<std::string>();
  if (auto v = s.find("beamEnd"); v != s.end()) p.beamEndPath = v->get<std::string>();
  if (auto v = s.find("beam"); v != s.end()) p.beamPath = v->get<std::string>();
  if (auto v = s.find("beamEndOffset"); v != s.end()) p.beamEndOffset = v->get<float>();
  if (auto v = s.find("textureScrollSpeed"); v != s.end()) p.textureScrollSpeed = v->get<float>();
  if (auto v = s.find("textureLengthScale"); v != s.end()) p.textureLengthScale = v->get<float>();
}

bool fillBlankAcceptable(const Json& s) { return each(s, {"smoke"}, text); }

void addFillBlank(engine::SceneObject& object, const Json& s) {
  auto& f = object.addComponent<CardFillBlankMono>();
  if (auto v = s.find("smoke"); v != s.end()) f.smokePath = v->get<std::string>();
}

// The order must match the sets array in addFrameAni, which pairs the two by index: "Card_adj" is
// entry 2 and fills f.Card_adj. A new key needs its place in both.
constexpr std::initializer_list<const char*> kPictureSets = {"Card_n",   "Card_v",     "Card_adj",
                                                              "Card_adv", "Card_group", "Card_other"};

bool frameAniAcceptable(const Json& s) {
  // Whole numbers from 0 up: 5 and 0 pass, -1 and 5.5 are refused.
  return each(s, {"DelayFrameOfUpdate"}, [](const Json& v) { return v.is_number_integer() && v.get<long long>() >= 0; }) &&
         each(s, kPictureSets, names);
}

// A picture that cannot be loaded is left out and the later ones move up: of a, b and c with b
// missing, the set is a, c, so c becomes the second frame.
FrameAniMono::Textures picturesOf(const Json& paths) {
  FrameAniMono::Textures set;
  for (const auto& p : paths) {
    const std::string path = p.get<std::string>();
    if (std::shared_ptr<engine::Texture> t = engine::Resources::loadTexture(path))
      set.push_back(std::move(t));
    else
      core::Log::warning("[CardMonsterComponents] no picture " + path);
  }
  return set;
}

void addFrameAni(engine::SceneObject& object, const Json& s) {
  auto& f = object.addComponent<FrameAniMono>();
  if (auto v = s.find("DelayFrameOfUpdate"); v != s.end()) f.DelayFrameOfUpdate = v->get<int>();
  FrameAniMono::Textures* sets[] = {&f.Card_n, &f.Card_v, &f.Card_adj, &f.Card_adv, &f.Card_group, &f.Card_other};
  int i = 0;
  for (const char* key : kPictureSets) {
    // A key that is present replaces the whole set, even with an empty list.
    if (auto v = s.find(key); v != s.end()) *sets[i] = picturesOf(*v);
    ++i;
  }
}

}  // namespace

void Register() {
  // The first name stands for the whole group, so a second call returns before registering
  // anything again.
  if (TemplateInstance::IsComponentRegistered("CardMoveMono1")) return;
  TemplateInstance::RegisterComponent("CardMoveMono1", {monsterAcceptable, addMonster<CardMoveMono1>});
  TemplateInstance::RegisterComponent("CardMoveMono2", {monsterAcceptable, addMonster<CardMoveMono2>});
  TemplateInstance::RegisterComponent("CardMoveMono3", {monsterAcceptable, addMonster<CardMoveMono3>});
  TemplateInstance::RegisterComponent("CardProjectileScript", {projectileAcceptable, addProjectile});
  TemplateInstance::RegisterComponent("CardFillBlankMono", {fillBlankAcceptable, addFillBlank});
  // Asked separately, so a FrameAniMono registered elsewhere beforehand is kept rather than
  // registered twice.
  if (!TemplateInstance::IsComponentRegistered("FrameAniMono"))
    TemplateInstance::RegisterComponent("FrameAniMono", {frameAniAcceptable, addFrameAni});
}

}  // namespace CardMonsterComponents
