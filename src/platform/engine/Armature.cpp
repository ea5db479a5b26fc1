/*
 * Reads armature descriptions from JSON and runs the timing of their animations. The read
 * functions check and fill one ArmatureData, which is handed out as const and shared by armatures
 * and their clones. Each way of starting a play ends in start(), which sets the play state;
 * onUpdate() then feeds frame time to advance(), which moves m_position and ends a finite play.
 * Pass count and time within a pass are not stored but derived from m_position, which runs on
 * across passes.
 */
#include "platform/engine/Armature.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "platform/engine/Time.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Clock sums of many frame steps land a hair below the exact instant; a play
// that is due to end in a frame ends in it.
constexpr double kSlack = 1e-7;

// Returns false so that a reader can report and leave in one statement; `error` may be null.
bool fail(std::string* error, const std::string& where, const std::string& what) {
  if (error) *error = where.empty() ? what : where + ": " + what;
  return false;
}

bool onlyKeys(const Json& object, std::initializer_list<const char*> keys, std::string* error,
              const std::string& where) {
  for (const auto& item : object.items()) {
    const std::string& key = item.key();   // a named copy: Clang 14 cannot capture structured bindings
    if (std::none_of(keys.begin(), keys.end(), [&key](const char* k) { return key == k; }))
      return fail(error, where, "unknown key " + key);
  }
  return true;
}

// NaN fails the first comparison. The FLT_MAX limit also keeps the later conversion of frameRate
// to float from overflowing.
bool finitePositive(const Json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return d > 0.0 && d <= FLT_MAX;
}

// A missing key is accepted and leaves `out` as it was. Repeated names are accepted here, unlike
// those of animations.
bool readNames(const Json& owner, const char* key, std::vector<std::string>& out, std::string* error) {
  auto it = owner.find(key);
  if (it == owner.end()) return true;
  if (!it->is_array()) return fail(error, key, "must be a list of names");
  for (const auto& name : *it) {
    if (!name.is_string() || name.get_ref<const std::string&>().empty())
      return fail(error, key, "must be a list of names");
    out.push_back(name.get<std::string>());
  }
  return true;
}

bool readAnimation(const Json& data, ArmatureAnimationData& out, std::string* error, const std::string& where) {
  if (!data.is_object()) return fail(error, where, "an animation must be an object");
  if (!onlyKeys(data, {"name", "duration", "playTimes"}, error, where)) return false;
  auto name = data.find("name");
  if (name == data.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
    return fail(error, where, "an animation needs a text name");
  out.name = name->get<std::string>();
  auto duration = data.find("duration");
  if (duration == data.end() || !finitePositive(*duration))
    return fail(error, where, "duration must be finite and above 0");
  out.duration = duration->get<double>();
  if (auto times = data.find("playTimes"); times != data.end()) {
    // The type is tested first because get() throws on a value that is not a number. 1.0 is
    // refused too, being stored as a float.
    if (!times->is_number_integer() || times->get<long long>() < 0 || times->get<long long>() > INT32_MAX)
      return fail(error, where, "playTimes must be a whole number, 0 or more");
    out.playTimes = times->get<int>();
  }
  return true;
}

bool readArmature(const Json& json, ArmatureData& out, std::string* error) {
  if (!json.is_object()) return fail(error, "", "an armature must be an object");
  if (!onlyKeys(json, {"frameRate", "bones", "slots", "animations"}, error, "")) return false;
  if (auto rate = json.find("frameRate"); rate != json.end()) {
    if (!finitePositive(*rate)) return fail(error, "frameRate", "must be finite and above 0");
    out.frameRate = rate->get<float>();
  }
  if (!readNames(json, "bones", out.bones, error) || !readNames(json, "slots", out.slots, error)) return false;
  auto animations = json.find("animations");
  if (animations == json.end() || !animations->is_array() || animations->empty())
    return fail(error, "", "an armature needs a list of animations");
  std::unordered_set<std::string> names;
  for (std::size_t i = 0; i < animations->size(); ++i) {
    const std::string where = "animation " + std::to_string(i);
    ArmatureAnimationData animation;
    if (!readAnimation((*animations)[i], animation, error, where)) return false;
    // Names must be unique because find() returns the first match; a second one could not be
    // reached.
    if (!names.insert(animation.name).second) return fail(error, where, "repeated name " + animation.name);
    out.animations.push_back(std::move(animation));
  }
  return true;
}

}  // namespace

std::shared_ptr<const ArmatureData> ArmatureData::fromJson(const nlohmann::json& json, std::string* error) {
  auto data = std::make_shared<ArmatureData>();
  // A failed read may have filled part of the data; it is dropped whole.
  if (!readArmature(json, *data, error)) return nullptr;
  return data;
}

// The pointer leads into the `animations` vector, so it lives only as long as this data does.
const ArmatureAnimationData* ArmatureData::find(std::string_view name) const {
  for (const auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

// ---- the controller

bool ArmatureAnimation::play(std::string_view name, int playTimes) { return start(name, 0.0, playTimes); }

// Frame 12 at 24 frames per second starts 0.5 seconds in. A frame before 0 or past the end is
// clamped in start().
bool ArmatureAnimation::gotoAndPlayByFrame(std::string_view name, int frame, int playTimes) {
  const float rate = m_data ? m_data->frameRate : 24.0f;
  return start(name, static_cast<double>(frame) / rate, playTimes);
}

bool ArmatureAnimation::gotoAndPlayByTime(std::string_view name, float seconds, int playTimes) {
  // std::clamp would let NaN through into m_position; infinities are clamped to an end of the
  // animation.
  if (std::isnan(seconds)) return false;
  return start(name, seconds, playTimes);
}

// Looks the name up before writing anything, so an unknown name leaves the running play alone.
// `name` is not read after the lookup and may therefore view m_lastName, as when the last
// animation is replayed.
bool ArmatureAnimation::start(std::string_view name, double position, int playTimes) {
  const ArmatureAnimationData* animation = m_data ? m_data->find(name) : nullptr;
  if (!animation) return false;
  m_current = animation;
  m_lastName = animation->name;
  m_playTimes = playTimes < 0 ? animation->playTimes : playTimes;
  // The limit is one pass, whatever the play count. Starting a single play at its full duration is
  // allowed: it still counts as playing until an update completes it.
  m_position = std::clamp(position, 0.0, animation->duration);
  // advance() skips this frame, so the play does not receive time that passed before it began.
  m_startedFrame = Time::frameCount();
  m_playing = true;
  m_completed = false;
  return true;
}

void ArmatureAnimation::stop() { m_playing = false; }

// A looping play has count 0 and is never at its end. A nonzero count implies that m_current is
// set, since start() sets both and setData() clears both. With duration 1.0 and count 2 the end is
// reached at 2 - 1e-7.
bool ArmatureAnimation::atEnd() const {
  return m_playTimes > 0 && m_position >= m_current->duration * m_playTimes - kSlack;
}

float ArmatureAnimation::currentTime() const {
  if (!m_current) return 0.0f;
  const double duration = m_current->duration;
  // A finite play that has reached its end shows its last instant, also
  // before the update that reports it.
  if (m_completed || atEnd()) return static_cast<float>(duration);
  // A looping play at 2.5 with duration 1.0 has 2 passes behind it and shows 0.5. The slack counts
  // 1.99999999 as 2 passes; the small negative remainder is then raised to 0.
  const double passes = std::floor((m_position + kSlack) / duration);
  return static_cast<float>(std::max(0.0, m_position - passes * duration));
}

int ArmatureAnimation::currentPlayTimes() const {
  if (!m_current) return 0;
  if (m_completed || atEnd()) return m_playTimes;
  const double passes = std::floor((m_position + kSlack) / m_current->duration);
  // Compared as double first, because converting a value outside the range of int is undefined.
  return passes >= INT32_MAX ? INT32_MAX : static_cast<int>(passes);
}

std::vector<std::string> ArmatureAnimation::animationNames() const {
  std::vector<std::string> names;
  if (m_data)
    for (const auto& a : m_data->animations) names.push_back(a.name);
  return names;
}

bool ArmatureAnimation::hasAnimation(std::string_view name) const { return m_data && m_data->find(name); }

void ArmatureAnimation::advance(double seconds, int frame) {
  // Written as !(seconds > 0.0) so that NaN is turned away together with zero and negative steps.
  if (!m_playing || frame == m_startedFrame || !(seconds > 0.0) || !std::isfinite(seconds)) return;
  m_position += seconds;
  if (!atEnd()) return;
  // Drops any overshoot of a long frame. The state is final before the event goes out, so a
  // handler sees a completed play, and a new one it starts is not overwritten here.
  m_position = m_current->duration * m_playTimes;
  m_playing = false;
  m_completed = true;
  // A copy: a handler may start another play or free the armature.
  const std::string name = m_lastName;
  completed.invoke(name);
}

// ---- the component

void Armature::setData(std::shared_ptr<const ArmatureData> data) {
  // m_current points into the old data and must be cleared with it. The handlers of `completed`
  // stay, and stopping a play this way does not raise the event.
  ArmatureAnimation& a = m_animation;
  a.m_data = std::move(data);
  a.m_current = nullptr;
  a.m_lastName.clear();
  a.m_position = 0;
  a.m_playTimes = 0;
  a.m_startedFrame = -1;
  a.m_playing = false;
  a.m_completed = false;
}

float Armature::frameRate() const { return data() ? data()->frameRate : 24.0f; }

void Armature::onUpdate() {
  // Last: the completion handlers it may raise can free this component.
  m_animation.advance(Time::deltaTime(), Time::frameCount());
}

// The copy shares ownership of the data, so the copied m_current stays valid even if the source
// goes first. m_startedFrame is copied too: a play started in this frame also waits for the next
// one in the copy.
std::unique_ptr<Component> Armature::clone() const {
  auto copy = std::make_unique<Armature>();
  ArmatureAnimation& to = copy->m_animation;
  const ArmatureAnimation& from = m_animation;
  to.m_data = from.m_data;
  to.m_current = from.m_current;
  to.m_lastName = from.m_lastName;
  to.m_position = from.m_position;
  to.m_playTimes = from.m_playTimes;
  to.m_startedFrame = from.m_startedFrame;
  to.m_playing = from.m_playing;
  to.m_completed = from.m_completed;
  return copy;
}

}  // namespace engine
