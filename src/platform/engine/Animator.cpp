/*
 * Turns controller JSON into layers of states, then plays one state per layer against the game
 * clock. Parsing runs from fromJson through readLayer and readState to readDescription, and the
 * first failure abandons the whole controller. In the running part, m_layers matches the
 * controller's layers index for index, and its entries point at states the shared controller owns.
 * Integer parameters and the play calls switch states at once, while triggers wait for the next
 * onUpdate, which applies them before it advances time.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_set>

#include "platform/engine/Time.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Sets the reason "<where>: <what>[<name>]"; always false.
bool fail(std::string* error, const std::string& where, const char* what, const std::string& name = {}) {
  // Callers may pass no error text. The constant false result lets a reader report and refuse in
  // one return statement.
  if (error) {
    error->assign(where);
    error->append(": ");
    error->append(what);
    error->append(name);
  }
  return false;
}

// The pointer leads into owner and is valid only while owner is unchanged. A key holding JSON null
// still counts as present, so "loop": null is refused rather than defaulted.
const Json* field(const Json& owner, const char* key) {
  auto it = owner.find(key);
  return it == owner.end() ? nullptr : &*it;
}

// An optional text field; false when present with another type.
bool optionalText(const Json& owner, const char* key, std::string& out) {
  const Json* v = field(owner, key);
  if (!v) return true;
  if (!v->is_string()) return false;
  // Written only when the field is present and is text, so whatever default the caller put in out
  // survives an absent key.
  out = v->get<std::string>();
  return true;
}

bool readDescription(const Json& data, StateDescription& out, std::string* error, const std::string& where) {
  if (!data.is_object()) return fail(error, where, "a description must be an object");
  const Json* kind = field(data, "kind");
  if (!kind || !kind->is_string() || kind->get_ref<const std::string&>().empty())
    return fail(error, where, "a description needs a text kind");
  out.kind = kind->get<std::string>();
  out.fields = data;
  // The kind is held separately, so fields keeps only the rest: {"kind": "Step", "volume": 2}
  // gives kind "Step" and fields {"volume": 2}.
  out.fields.erase("kind");
  return true;
}

bool readState(const Json& data, AnimatorState& out, std::string* error, const std::string& where) {
  if (!data.is_object()) return fail(error, where, "a state must be an object");
  const Json* name = field(data, "name");
  if (!name || !name->is_string() || name->get_ref<const std::string&>().empty())
    return fail(error, where, "a state needs a text name");
  out.name = name->get<std::string>();
  // The default must be in place before optionalText runs, because that call leaves it alone when
  // "clip" is absent.
  out.clip = out.name;
  if (!optionalText(data, "clip", out.clip)) return fail(error, where, "clip must be a text");
  if (const Json* length = field(data, "length")) {
    if (!length->is_number()) return fail(error, where, "length must be a number");
    const double seconds = length->get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // check is made on the double because a value such as 1e39 does not fit in a float.
    if (!(seconds > 0.0 && seconds <= FLT_MAX)) return fail(error, where, "length must be finite and above 0");
    out.length = static_cast<float>(seconds);
  }
  if (const Json* loop = field(data, "loop")) {
    if (!loop->is_boolean()) return fail(error, where, "loop must be true or false");
    out.loop = loop->get<bool>();
  }
  // Hashes the state's name, not its clip, since selecting parameters are matched against state
  // names.
  out.nameHash = Animator::stringToHash(out.name);
  if (const Json* descriptions = field(data, "descriptions")) {
    if (!descriptions->is_array()) return fail(error, where, "descriptions must be a list");
    for (const auto& d : *descriptions) {
      StateDescription description;
      if (!readDescription(d, description, error, where)) return false;
      out.descriptions.push_back(std::move(description));
    }
  }
  return true;
}

bool readLayer(const Json& data, AnimatorLayer& out, std::string* error, const std::string& where) {
  if (!data.is_object()) return fail(error, where, "a layer must be an object");
  if (!optionalText(data, "name", out.name)) return fail(error, where, "name must be a text");
  if (!optionalText(data, "parameter", out.parameter)) return fail(error, where, "parameter must be a text");
  const Json* states = field(data, "states");
  // An empty list is refused because setController takes the front state of every layer.
  if (!states || !states->is_array() || states->empty()) return fail(error, where, "a layer needs a list of states");
  std::unordered_set<std::string> names;
  std::unordered_set<std::int32_t> hashes;
  for (std::size_t i = 0; i < states->size(); ++i) {
    // Builds the place for error texts: the first state of the second layer reads "layer 1 state
    // 0".
    std::string at = where;
    at += " state ";
    at += std::to_string(i);
    AnimatorState state;
    if (!readState((*states)[i], state, error, at)) return false;
    if (!names.insert(state.name).second) return fail(error, at, "repeated state name ", state.name);
    // A selecting parameter carries a hash, so two states of one layer must
    // never share one.
    if (!hashes.insert(state.nameHash).second) return fail(error, at, "state name hash collides: ", state.name);
    out.states.push_back(std::move(state));
  }
  return true;
}

}  // namespace

const AnimatorState* AnimatorLayer::find(std::string_view stateName) const {
  for (const auto& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

const AnimatorState* AnimatorLayer::findByHash(std::int32_t hash) const {
  for (const auto& s : states)
    if (s.nameHash == hash) return &s;
  return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const nlohmann::json& data,
                                                                      std::string* error) {
  if (!data.is_object()) {
    fail(error, "controller", "must be an object");
    return nullptr;
  }
  const Json* layers = field(data, "layers");
  if (!layers || !layers->is_array()) {
    fail(error, "controller", "needs a list of layers");
    return nullptr;
  }
  // An empty layers list is accepted and gives a controller with no layers.
  auto controller = std::make_shared<AnimatorController>();
  for (std::size_t i = 0; i < layers->size(); ++i) {
    std::string where = "layer ";
    where += std::to_string(i);
    AnimatorLayer layer;
    if (!readLayer((*layers)[i], layer, error, where)) return nullptr;
    controller->layers.push_back(std::move(layer));
  }
  return controller;
}

// Unsigned arithmetic makes the multiplication wrap modulo 2^32, and unsigned char keeps bytes
// above 127 from being sign-extended. For example, "a" hashes to 3826002220, which is returned as
// -468965076.
std::int32_t Animator::stringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  m_controller = std::move(controller);
  // The old entries point into the previous controller, which the assignment above may have
  // released. Clearing before the resize also makes every layer start again at time 0.
  m_layers.clear();
  if (!m_controller) return;
  m_layers.resize(m_controller->layers.size());
  for (std::size_t i = 0; i < m_layers.size(); ++i) m_layers[i].state = &m_controller->layers[i].states.front();
}

void Animator::setInteger(std::string_view name, int value) {
  auto [at, added] = m_integers.try_emplace(std::string(name), 0);
  // An unset parameter reads as 0, so a first set to 0 is no change and moves no layer. A first
  // set to 5 is a change.
  const bool changed = added ? value != 0 : at->second != value;
  at->second = value;
  if (!changed || !m_controller) return;
  for (std::size_t i = 0; i < m_layers.size(); ++i) {
    const AnimatorLayer& layer = m_controller->layers[i];
    if (layer.parameter.empty() || layer.parameter != name) continue;
    const AnimatorState* target = layer.findByHash(value);
    // A value matching no state's hash leaves the layer playing as it was. Setting another value
    // and then the old one back does not restart the state if the layer never left it.
    if (target && target != m_layers[i].state) m_layers[i] = LayerPlay{target, 0.0f};
  }
}

int Animator::getInteger(std::string_view name) const {
  auto at = m_integers.find(std::string(name));
  return at == m_integers.end() ? 0 : at->second;
}

void Animator::setTrigger(std::string_view name) {
  // Setting a trigger that is already pending keeps its earlier place in the order.
  if (!getTrigger(name)) m_triggers.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
  std::erase_if(m_triggers, [name](const std::string& t) { return t == name; });
}

bool Animator::getTrigger(std::string_view name) const {
  return std::find(m_triggers.begin(), m_triggers.end(), name) != m_triggers.end();
}

void Animator::setFloat(std::string_view name, float value) { m_floats[std::string(name)] = value; }

float Animator::getFloat(std::string_view name) const {
  auto at = m_floats.find(std::string(name));
  return at == m_floats.end() ? 0.0f : at->second;
}

void Animator::setBool(std::string_view name, bool value) { m_bools[std::string(name)] = value; }

bool Animator::getBool(std::string_view name) const {
  auto at = m_bools.find(std::string(name));
  return at != m_bools.end() && at->second;
}

void Animator::consumeTriggers() {
  // Without a controller, triggers stay pending and can still be used after one is set.
  if (m_triggers.empty() || !m_controller) return;
  // In order of setting, so the latest trigger decides a layer that two name.
  std::erase_if(m_triggers, [this](const std::string& trigger) {
    bool used = false;
    for (std::size_t i = 0; i < m_layers.size(); ++i)
      if (const AnimatorState* state = m_controller->layers[i].find(trigger)) {
        m_layers[i] = LayerPlay{state, 0.0f};
        used = true;
      }
    // True removes the trigger, but only after the loop has offered it to every layer.
    return used;
  });
}

bool Animator::play(std::string_view stateName, int layer, float normalizedTime) {
  // layerCount() is 0 without a controller, so this range check also keeps m_controller from being
  // dereferenced while null.
  if (layer < 0 || layer >= layerCount()) return false;
  const AnimatorState* state = m_controller->layers[static_cast<std::size_t>(layer)].find(stateName);
  if (!state) return false;
  // A non-finite start would persist through every later addition, so it becomes 0. Finite values
  // are stored as given, and limits are applied only when onUpdate advances the layer.
  m_layers[static_cast<std::size_t>(layer)] = LayerPlay{state, std::isfinite(normalizedTime) ? normalizedTime : 0.0f};
  return true;
}

std::vector<AnimatorController::ClipInfo> AnimatorController::clips() const {
  std::vector<ClipInfo> out;
  std::unordered_set<std::string> seen;
  // Clips are told apart by name alone, so the first state met supplies the length.
  for (const auto& layer : layers)
    for (const auto& state : layer.states)
      if (seen.insert(state.clip).second) out.push_back({state.clip, state.length});
  return out;
}

bool Animator::playClip(std::string_view clipName, int layer) {
  if (layer < 0 || layer >= layerCount()) return false;
  for (const auto& state : m_controller->layers[static_cast<std::size_t>(layer)].states)
    if (state.clip == clipName) {
      m_layers[static_cast<std::size_t>(layer)] = LayerPlay{&state, 0.0f};
      return true;
    }
  return false;
}

const AnimatorState* Animator::currentState(int layer) const {
  if (layer < 0 || layer >= layerCount()) return nullptr;
  return m_layers[static_cast<std::size_t>(layer)].state;
}

float Animator::normalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  return m_layers[static_cast<std::size_t>(layer)].normalizedTime;
}

// The pointers lead into the controller's own data, so they last only as long as that controller
// is kept alive.
std::vector<const StateDescription*> Animator::stateDescriptions() const {
  std::vector<const StateDescription*> out;
  if (!m_controller) return out;
  for (const auto& layer : m_controller->layers)
    for (const auto& state : layer.states)
      for (const auto& description : state.descriptions) out.push_back(&description);
  return out;
}

void Animator::onUpdate() {
  consumeTriggers();
  const float step = static_cast<float>(Time::deltaTime()) * m_speed;
  // With no step the times are left untouched, though triggers have already been applied. A
  // non-finite step would spoil the stored times for good.
  if (step == 0.0f || !std::isfinite(step)) return;
  for (auto& play : m_layers) {
    // Dividing by the length turns seconds into clip lengths: a step of 0.5 on a 2 second clip
    // adds 0.25. From 0.9 a looping state reaches 1.15, while any other stops at 1.
    play.normalizedTime += step / play.state->length;
    if (!play.state->loop) play.normalizedTime = std::min(play.normalizedTime, 1.0f);
    if (play.normalizedTime < 0.0f) play.normalizedTime = 0.0f;   // a negative speed stops at the start
  }
}

std::unique_ptr<Component> Animator::clone() const {
  auto copy = std::make_unique<Animator>();
  copy->m_controller = m_controller;
  // The copied state pointers stay valid because the copy shares ownership of the same controller.
  // Playback in the two then advances separately.
  copy->m_layers = m_layers;
  copy->m_integers = m_integers;
  copy->m_floats = m_floats;
  copy->m_bools = m_bools;
  copy->m_triggers = m_triggers;
  copy->m_speed = m_speed;
  return copy;
}

}  // namespace engine
