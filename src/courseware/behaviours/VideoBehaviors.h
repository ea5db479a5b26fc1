#pragma once
// Video behaviours over the shared VideoBehavior base: a video file on the
// app's plain video player (32) and a full-screen video on the plug-in
// screen with chosen characters drawn in front of it (34). The video is
// stretched over the behaviour's range: a drag pauses it at the matching
// point (also when the drag is what opens it: the video then opens paused
// and starts only with the first playing refresh), a playing refresh lets
// it run. The player is asked to open the cached file only when it does
// not already show exactly that path, so the per-tick refreshes of a
// playing video cost a text compare.
//
// While one of them is collected the timeline leaves the volume envelopes
// out. A video blocks every picture behaviour earlier in the document, a
// picture never blocks a video.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseware/CoursewareBehavior.h"

class ObjectElement;
class VideoElement;

class VideoBehavior : public CoursewareBehavior, public IPausableBehavior {
 public:
  using CoursewareBehavior::CoursewareBehavior;

  /// The element's name.
  std::string GetName() const override;
  /// Joins while in range unless a video behaviour is already collected.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// Whether the player reached the end of the video.
  virtual bool IsFinished() const = 0;
  /// The url of the video element; empty without one (also for an element of another kind).
  const std::string& GetUrl() const;
};

/// Type 32: the element's video on VideoMgr.
class PlayVideoFileBehavior : public VideoBehavior {
 public:
  explicit PlayVideoFileBehavior(const nlohmann::json& item);
  PlayVideoFileBehavior(int startFrame, int endFrame, VideoElement* element);
  PlayVideoFileBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 32; }
  /// Opens the file when VideoMgr shows another; Drag: paused at the range's point; otherwise plays.
  void Refresh(RefreshState refresh, int frame) override;
  /// Stops VideoMgr unless asleep (a pause of this behaviour's video does not count as asleep).
  void Stop(int frame) override;
  /// Pauses VideoMgr; Sleep.
  void Pause() override;
  /// Plays VideoMgr; the state stays as it is.
  void Resume() override;
  bool IsFinished() const override;

 private:
  bool m_pausedWhileOn = false;   // paused while its video was showing; cleared by the next refresh or stop
};

/// Type 34: the element's video on the full-screen plug-in screen, `talkers` in front of it.
class FullScreenVideoBehavior : public VideoBehavior, public IMultiElementBehavior {
 public:
  explicit FullScreenVideoBehavior(const nlohmann::json& item);
  /// The talkers' ids become talkerIds.
  FullScreenVideoBehavior(int startFrame, int endFrame, VideoElement* element, std::vector<ObjectElement*> talkers);
  FullScreenVideoBehavior(int startFrame, int endFrame, std::string elementId,
                          std::optional<std::vector<std::string>> talkerIds);

  int GetBehaviorType() const override { return 34; }
  /// The common keys, then the optional "talkerIds".
  void ParseJson(const nlohmann::json& item) override;
  /// Opens the file when the screen shows another; Drag: screen on, paused at
  /// the range's point; otherwise, unless already playing, screen on and play.
  void Refresh(RefreshState refresh, int frame) override;
  /// Unless asleep (a pause while showing does not count): stops the video and hides the screen.
  void Stop(int frame) override;
  /// Pauses the screen's video; Sleep.
  void Pause() override;
  /// After a pause of this behaviour while it was on: screen on and play.
  void Resume() override;
  bool IsFinished() const override;
  std::vector<std::string> GetElementIds() const override;   // talkerIds; empty when none
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  std::optional<std::vector<std::string>> talkerIds;   // none when the item had no "talkerIds"
  std::vector<ObjectElement*> talkers;                 // bound; null where an id named no object element

 private:
  bool m_pausedWhileOn = false;
};
