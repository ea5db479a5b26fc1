/*
 * Plays courseware sounds: plain clips, volume envelopes and spoken lines with subtitles. On a
 * refresh the timeline collects the behaviours in range, stops those that left the active set,
 * then lets the active ones refresh; here that drives the bound audio element. The state kept by
 * the behaviour decides whether a refresh starts the sound or leaves a running one alone, and Stop
 * resets it to Sleep. Parsing reads ids; the elements are bound afterwards, so the audio calls
 * allow for an element that is absent.
 */
#include "courseware/behaviours/AudioBehaviors.h"

#include <algorithm>
#include <utility>

#include "courseware/CoursewareItems.h"
#include "courseware/elements/AudioElement.h"
#include "courseware/elements/CharacterElements.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/JsonDataExtension.h"
#include "platform/engine/AudioSource.h"

namespace {

std::string OptionalText(const nlohmann::json& item, const char* key) {
  return JsonDataExtension::ParseData<std::string>(item, key, std::string());
}

}  // namespace

// ---- AudioBehavior ----

AudioBehavior::AudioBehavior() = default;
AudioBehavior::AudioBehavior(const nlohmann::json& item) : CoursewareBehavior(item) {}
AudioBehavior::AudioBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : CoursewareBehavior(startFrame, endFrame, element) {}
AudioBehavior::AudioBehavior(int startFrame, int endFrame, std::string elementId)
    : CoursewareBehavior(startFrame, endFrame, std::move(elementId)) {}

// Null when no element is bound or when the bound one is not an audio element; callers test the
// result before use.
AudioElement* AudioBehavior::Audio() const { return dynamic_cast<AudioElement*>(element); }

std::string AudioBehavior::GetName() const { return element ? element->GetName() : std::string(); }

void AudioBehavior::Stop(int) {
  // A sleeping behaviour leaves the element alone, so stopping it cannot cut a sound that another
  // behaviour started on the same element.
  if (state != BehaviorState::Sleep)
    if (AudioElement* audio = Audio()) audio->Stop();
  state = BehaviorState::Sleep;
}

// The state stays as it was: a paused sound still counts as Play, so a later refresh does not
// start it again and Stop still reaches the element.
void AudioBehavior::Pause() {
  if (AudioElement* audio = Audio()) audio->Pause();
}

void AudioBehavior::Resume() {
  if (AudioElement* audio = Audio()) audio->Resume();
}

// ---- PlayAudioBehavior ----

PlayAudioBehavior::PlayAudioBehavior(const nlohmann::json& item) : AudioBehavior(item) { ParseJson(item); }
PlayAudioBehavior::PlayAudioBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : AudioBehavior(startFrame, endFrame, element) {}
PlayAudioBehavior::PlayAudioBehavior(int startFrame, int endFrame, std::string elementId)
    : AudioBehavior(startFrame, endFrame, std::move(elementId)) {}

// Joins the active set for scrubs too, although Refresh makes sound in Play alone.
void PlayAudioBehavior::Collect(RefreshState, int frame, List& list) {
  if (IsInRange(frame)) list.push_back(this);
}

void PlayAudioBehavior::Refresh(RefreshState refresh, int frame) {
  // A scrub leaves the state untouched, so the next playing step starts the clip at the frame
  // reached. Once in Play, further steps return here; without that the clip would seek and restart
  // at each frame.
  if (refresh != RefreshState::Play || state == BehaviorState::Play) return;
  if (AudioElement* audio = Audio()) {
    // The clip is stretched over the range: started part-way, it starts part-way in.
    audio->SeekToRatio(GetProgress(frame));
    audio->Play();
  }
  state = BehaviorState::Play;
}

// ---- VolumeKey ----

VolumeKey::VolumeKey(int startFrame, int endFrame, int volume)
    : startFrame(startFrame), endFrame(endFrame), volume(volume) {}

VolumeKey::VolumeKey(const nlohmann::json& item)
    : startFrame(JsonDataExtension::ParseData<int>(item, "startFrame", 0)),
      endFrame(JsonDataExtension::ParseData<int>(item, "endFrame", 0)),
      volume(JsonDataExtension::ParseData<int>(item, "volume", 0)) {}

bool VolumeKey::Equals(const VolumeKey& other) const {
  return startFrame == other.startFrame && endFrame == other.endFrame && volume == other.volume;
}

// Orders by start frame alone, so 0 does not mean equal: keys 0-10 at volume 50 and 0-20 at volume
// 80 compare as 0, while Equals tells them apart.
int VolumeKey::CompareTo(const VolumeKey& other) const {
  return startFrame < other.startFrame ? -1 : (startFrame > other.startFrame ? 1 : 0);
}

// Writes the same three names that the JSON constructor reads; the ordered type keeps them in this
// sequence.
nlohmann::ordered_json VolumeKey::ToJson() const {
  nlohmann::ordered_json out;
  out["startFrame"] = startFrame;
  out["endFrame"] = endFrame;
  out["volume"] = volume;
  return out;
}

// ---- VolumeEnvelopeBehavior ----

VolumeEnvelopeBehavior::VolumeEnvelopeBehavior(const nlohmann::json& item) : AudioBehavior(item) { ParseJson(item); }
VolumeEnvelopeBehavior::VolumeEnvelopeBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : AudioBehavior(startFrame, endFrame, element) {}
VolumeEnvelopeBehavior::VolumeEnvelopeBehavior(int startFrame, int endFrame, std::string elementId)
    : AudioBehavior(startFrame, endFrame, std::move(elementId)) {}

void VolumeEnvelopeBehavior::ParseJson(const nlohmann::json& item) {
  AudioBehavior::ParseJson(item);
  // Without its keys an envelope would only ever play at volume 0: the
  // item is left out and the rest of the courseware plays.
  if (!JsonDataExtension::ContainsKey(item, "volumes") || !item.at("volumes").is_array()) {
    std::string message = "VolumeEnvelopeBehavior needs \"volumes\" as an array: ";
    message += id;
    throw MalformedItemError(message);
  }
  // Cleared after the check, so a rejected item leaves the earlier keys in place. An empty array
  // is accepted and gives volume 0 at all frames.
  volumes.clear();
  for (const auto& key : item.at("volumes")) volumes.emplace_back(key);
}

// The first key in list order wins where keys overlap, and a gap is silent. With 0-10 at 40
// followed by 5-20 at 80, frame 7 gives 40 and frame 30 gives 0.
int VolumeEnvelopeBehavior::GetVolumeAt(int frame) const {
  auto key = std::find_if(volumes.begin(), volumes.end(), [frame](const VolumeKey& k) { return k.Contains(frame); });
  return key == volumes.end() ? 0 : key->volume;
}

void VolumeEnvelopeBehavior::Collect(RefreshState, int frame, List& list) {
  if (IsInRange(frame)) list.push_back(this);
}

void VolumeEnvelopeBehavior::Refresh(RefreshState refresh, int frame) {
  AudioElement* audio = Audio();
  // Set before the early return, so the volume follows the frame during playing and scrubbing
  // alike. Keys hold percentages: 80 becomes 0.8, with no clamping here.
  if (audio) audio->SetVolume(static_cast<float>(GetVolumeAt(frame)) / 100.0f);
  // A playing envelope is not started again.
  if (state == BehaviorState::Play || state == BehaviorState::Drag) return;
  if (audio) audio->Play();
  // Unlike a plain clip, an envelope also starts its sound outside Play. It is then marked Drag,
  // which keeps later refreshes from starting it again and lets the timeline count it as running
  // when it unloads.
  state = refresh == RefreshState::Play ? BehaviorState::Play : BehaviorState::Drag;
}

// ---- DialogueLineBehavior ----

DialogueLineBehavior::DialogueLineBehavior(const nlohmann::json& item) : AudioBehavior(item) { ParseJson(item); }

DialogueLineBehavior::DialogueLineBehavior(int startFrame, int endFrame, AudioElement* element, std::string text,
                                           std::string translation, HumanoidElement* talker)
    : AudioBehavior(startFrame, endFrame, element),
      text(std::move(text)),
      translation(std::move(translation)),
      talkerId(talker ? talker->id : std::string()),
      talker(talker) {}

// Stores the talker's id alone; SetElements supplies the character itself.
DialogueLineBehavior::DialogueLineBehavior(int startFrame, int endFrame, std::string elementId, std::string text,
                                           std::string translation, std::string talkerId)
    : AudioBehavior(startFrame, endFrame, std::move(elementId)),
      text(std::move(text)),
      translation(std::move(translation)),
      talkerId(std::move(talkerId)) {}

void DialogueLineBehavior::ParseJson(const nlohmann::json& item) {
  AudioBehavior::ParseJson(item);
  text = OptionalText(item, "text");
  translation = OptionalText(item, "translation");
  talkerId = OptionalText(item, "talkerId");
}

// The list has one entry even when the id is empty; SetElements reads the talker from that same
// first position.
std::vector<std::string> DialogueLineBehavior::GetElementIds() const { return {talkerId}; }

void DialogueLineBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  // A missing element or one that is not a humanoid leaves the line without a talker, and the
  // audio element keeps its own source. The audio element must already be bound here, or the
  // source is not switched.
  talker = elements.empty() ? nullptr : dynamic_cast<HumanoidElement*>(elements.front());
  if (!talker) return;
  // The line sounds from where the character stands.
  if (AudioElement* audio = Audio())
    if (engine::AudioSource* voice = talker->GetAudioSource()) audio->SetSource(voice);
}

std::string DialogueLineBehavior::GetTalkerName() const { return talker ? talker->GetName() : std::string(); }

void DialogueLineBehavior::Collect(RefreshState refresh, int frame, List& list) {
  if (refresh == RefreshState::Init || frame < GetStartFrame() || !IsInRange(frame)) return;
  // One line at a time: the first collected wins. As the timeline collects from last to first,
  // with lines at 0-50 and 40-90 frame 45 takes the second and leaves the first out.
  const bool lineTaken = std::any_of(list.begin(), list.end(), [](const CoursewareBehavior* b) {
    return dynamic_cast<const DialogueLineBehavior*>(b) != nullptr;
  });
  if (!lineTaken) list.push_back(this);
}

void DialogueLineBehavior::Refresh(RefreshState refresh, int frame) {
  if (refresh != RefreshState::Play || state == BehaviorState::Play) return;
  // Muting skips the sound alone; the line still enters Play and shows its subtitle. The flag is
  // read at the start of a line, so changing it later does not affect a sound already running.
  if (!audioMuted)
    if (AudioElement* audio = Audio()) {
      audio->SeekToRatio(GetProgress(frame));
      audio->Play();
    }
  // The line is marked as playing before the bus hears of it, so a listener
  // that pauses or stops the player meets a line in its real state.
  state = BehaviorState::Play;
  ShowSubtitle();
}

void DialogueLineBehavior::Stop(int frame) {
  AudioBehavior::Stop(frame);
  // Sent even if the line was asleep. The timeline stops departed lines before it refreshes active
  // ones; the other way round, this would take down the subtitle of the line just started.
  HideSubtitle();
}

void DialogueLineBehavior::ShowSubtitle() {
  // The line itself travels as the argument; HideSubtitle raises the same event without one, and
  // that is how listeners can tell the two apart.
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_SUBTITLE, ObjectArray{this});
}

void DialogueLineBehavior::HideSubtitle() { EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_SUBTITLE); }
