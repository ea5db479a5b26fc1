#pragma once
// The behaviours that play an AudioElement on the timeline: a dialogue
// line (11), a volume envelope (12) and a clip played once (13), over the
// shared AudioBehavior base. A behaviour whose element is missing or is not
// an AudioElement still moves through its states and sounds nothing. The
// timeline's volume rule tells the dialogue line and the envelope apart.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseware/CoursewareBehavior.h"

class AudioElement;
class HumanoidElement;

/// The base of the audio behaviours: stopping, pausing and resuming the element's sound.
class AudioBehavior : public CoursewareBehavior, public IPausableBehavior {
 public:
  AudioBehavior();                                                     // a new id only
  explicit AudioBehavior(const nlohmann::json& item);
  AudioBehavior(int startFrame, int endFrame, CoursewareElement* element);
  AudioBehavior(int startFrame, int endFrame, std::string elementId);

  /// The element's name (empty without an element).
  std::string GetName() const override;
  /// Stops the element's sound unless asleep; Sleep.
  void Stop(int frame) override;
  /// Holds the element's source, whatever the behaviour's state.
  void Pause() override;
  /// Goes on with the element's source, whatever the behaviour's state.
  void Resume() override;

 protected:
  /// The element as an AudioElement; null when there is none or it is of another kind.
  AudioElement* Audio() const;
};

/// Type 13: plays the clip once from the point that matches the frame it starts at.
class PlayAudioBehavior : public AudioBehavior {
 public:
  PlayAudioBehavior() = default;
  explicit PlayAudioBehavior(const nlohmann::json& item);
  PlayAudioBehavior(int startFrame, int endFrame, CoursewareElement* element);
  PlayAudioBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 13; }
  /// Joins whenever in range.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// On the first Play refresh: seeks to the frame's progress and plays; Play. Init and Drag do nothing.
  void Refresh(RefreshState refresh, int frame) override;
};

/// One key of a volume envelope: a volume in percent over frames startFrame..endFrame, both included.
struct VolumeKey {
  int startFrame = 0;
  int endFrame = 0;
  int volume = 0;

  VolumeKey() = default;
  VolumeKey(int startFrame, int endFrame, int volume);
  explicit VolumeKey(const nlohmann::json& item);   // "startFrame", "endFrame", "volume", each 0 when absent

  bool Contains(int frame) const { return startFrame <= frame && frame <= endFrame; }
  bool Equals(const VolumeKey& other) const;
  /// By start frame only: -1, 0 or 1.
  int CompareTo(const VolumeKey& other) const;
  nlohmann::ordered_json ToJson() const;
};

/// Type 12: a sound that plays while the behaviour is active, its volume set from keys at every refresh.
class VolumeEnvelopeBehavior : public AudioBehavior {
 public:
  VolumeEnvelopeBehavior() = default;
  /// Reads "volumes"; an item without that array is malformed (MalformedItemError) and skipped.
  explicit VolumeEnvelopeBehavior(const nlohmann::json& item);
  VolumeEnvelopeBehavior(int startFrame, int endFrame, CoursewareElement* element);
  VolumeEnvelopeBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 12; }
  /// Joins whenever in range, also at Init.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// Sets the volume of the frame; plays once per activation (Play for a play refresh, else Drag).
  void Refresh(RefreshState refresh, int frame) override;
  void ParseJson(const nlohmann::json& item) override;

  /// The volume of the first key holding `frame`, in percent; 0 when none does.
  int GetVolumeAt(int frame) const;
  const std::vector<VolumeKey>& GetVolumes() const { return volumes; }

  std::vector<VolumeKey> volumes;
};

/// Type 11: one spoken line. It plays the line's recording (from the
/// speaking character when the line names one) and raises "refreshSubtitle"
/// with [this line] when it starts and with no arguments at every Stop.
///
/// What the courseware game modes use: GetText and GetTranslation (the
/// line to read), GetTalker (who speaks it, null for none), SetAudioMuted
/// (true: the subtitle shows and the recording stays silent), GetElement
/// (the AudioElement whose url keys the child's score), GetStartFrame and
/// GetEndFrame. Only one line is active at a time: the later one in the
/// document wins while two overlap.
class DialogueLineBehavior : public AudioBehavior, public IMultiElementBehavior {
 public:
  DialogueLineBehavior() = default;
  /// The common keys, then "text", "translation", "talkerId" (each optional).
  explicit DialogueLineBehavior(const nlohmann::json& item);
  /// talkerId becomes the talker's id (empty without a talker).
  DialogueLineBehavior(int startFrame, int endFrame, AudioElement* element, std::string text,
                       std::string translation, HumanoidElement* talker);
  DialogueLineBehavior(int startFrame, int endFrame, std::string elementId, std::string text = {},
                       std::string translation = {}, std::string talkerId = {});

  int GetBehaviorType() const override { return 11; }
  /// Not at Init nor before the start; in range, joins when no line was collected yet.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// On the first Play refresh: unless muted, seeks to the frame's progress and plays;
  /// then shows the subtitle; Play.
  void Refresh(RefreshState refresh, int frame) override;
  /// The audio stop, then hides the subtitle (also when the line never played).
  void Stop(int frame) override;
  void ParseJson(const nlohmann::json& item) override;

  /// Takes the element named by talkerId: a humanoid becomes the talker and
  /// lends the audio element its source; anything else (none) leaves no talker.
  void SetElements(const std::vector<CoursewareElement*>& elements) override;
  /// [talkerId]; an empty id is bound to nothing.
  std::vector<std::string> GetElementIds() const override;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetTranslation() const { return translation; }
  void SetTranslation(std::string value) { translation = std::move(value); }
  const std::string& GetTalkerId() const { return talkerId; }
  void SetTalkerId(std::string value) { talkerId = std::move(value); }
  HumanoidElement* GetTalker() const { return talker; }
  void SetTalker(HumanoidElement* value) { talker = value; }
  /// The talker's name; empty without a talker.
  std::string GetTalkerName() const;
  bool IsAudioMuted() const { return audioMuted; }
  /// True: a starting line shows its subtitle and plays nothing. Kept until changed.
  void SetAudioMuted(bool muted) { audioMuted = muted; }

  std::string text;
  std::string translation;
  std::string talkerId;
  HumanoidElement* talker = nullptr;   // bound after loading; owned by the timeline
  bool audioMuted = false;

 private:
  void ShowSubtitle();
  void HideSubtitle();
};
