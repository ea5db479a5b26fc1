#pragma once
// The timeline behaviours that show pictures and texts, and videos on
// screens of the 3D scene:
// - pictures (ImageBehavior): a full-screen picture on the plug-in screen
//   with chosen characters in front of it (39), and a picture announced on
//   the bus with its keyframed marks (40);
// - screens (ScreenMediaBehavior): a picture (42) or a video (33) on a
//   named part of a scene or prop element;
// - a text over the scene (70).
//
// Collect rules (the timeline collects from the last behaviour of the
// document to the first): a picture joins while in range when no picture
// or video is collected; a screen behaviour joins from its start frame on,
// past its end, unless one for the same screen part is collected; a text
// joins while in range when no text is.
//
// A screen behaviour whose screen element has no named parts, or no part
// of its screenName, shows nothing: it logs that once and keeps to its
// states, so a downloaded document cannot crash the player.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "courseware/CoursewareBehavior.h"
#include "platform/core/Object.h"

namespace engine {
struct Material;
class SceneObject;
}  // namespace engine
class ImageElement;
class ObjectElement;
class TextElement;
class Video;

/// A keyframed mark on a marked picture: a point shown from startFrame to endFrame, both included.
struct ImageMark {
  /// From a mark object; "pos" is required (MalformedItemError without it).
  explicit ImageMark(const nlohmann::json& item);
  ImageMark(std::string id, glm::vec2 pos, int startFrame, int endFrame);

  bool Contains(int frame) const { return startFrame <= frame && frame <= endFrame; }
  /// "startFrame", "endFrame" and "pos" (a 2D vector text, five decimals); with `withId` also "id".
  nlohmann::ordered_json ToJson(bool withId = false) const;
  ImageMark CopyWithId(std::string newId) const;
  void SetEndFrame(int frame) { endFrame = frame; }

  bool operator==(const ImageMark&) const = default;

  std::string id;   // empty: none
  glm::vec2 pos{0.0f};
  int startFrame = 0;
  int endFrame = 0;
};

/// The base of the picture behaviours; the element is an ImageElement.
class ImageBehavior : public CoursewareBehavior {
 public:
  using CoursewareBehavior::CoursewareBehavior;

  /// The element's name.
  std::string GetName() const override;
  /// Joins while in range unless a picture or video behaviour is already collected.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// The element's url; empty without an element.
  const std::string& GetUrl() const;
};

/// Type 39: the element's picture on the full-screen plug-in screen, `talkers` in front of it.
class FullScreenImageBehavior : public ImageBehavior, public IMultiElementBehavior {
 public:
  explicit FullScreenImageBehavior(const nlohmann::json& item);
  /// The talkers' ids become talkerIds.
  FullScreenImageBehavior(int startFrame, int endFrame, ImageElement* element, std::vector<ObjectElement*> talkers);
  FullScreenImageBehavior(int startFrame, int endFrame, std::string elementId,
                          std::optional<std::vector<std::string>> talkerIds);

  int GetBehaviorType() const override { return 39; }
  /// The common keys, then the optional "talkerIds".
  void ParseJson(const nlohmann::json& item) override;
  /// At every refresh: screen on with the talkers in front, the picture's url on its loader.
  void Refresh(RefreshState refresh, int frame) override;
  /// Unless asleep: no picture on the loader, screen off, talkers back.
  void Stop(int frame) override;
  std::vector<std::string> GetElementIds() const override;   // talkerIds; empty when none
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  std::optional<std::vector<std::string>> talkerIds;
  std::vector<ObjectElement*> talkers;
};

/// Type 40: announces the picture and the marks of the current frame with "refreshImage".
class MarkedImageBehavior : public ImageBehavior {
 public:
  explicit MarkedImageBehavior(const nlohmann::json& item);
  MarkedImageBehavior(int startFrame, int endFrame, ImageElement* element,
                      std::optional<std::vector<ImageMark>> marks);
  MarkedImageBehavior(int startFrame, int endFrame, std::string elementId,
                      std::optional<std::vector<ImageMark>> marks);

  int GetBehaviorType() const override { return 40; }
  /// The common keys, then the optional "marks".
  void ParseJson(const nlohmann::json& item) override;
  /// Raises "refreshImage" [url, GetMarksAt(frame)].
  void Refresh(RefreshState refresh, int frame) override;
  /// Unless asleep: raises "refreshImage" [""].
  void Stop(int frame) override;
  /// The marks that contain `frame`, in document order; none when the behaviour has no marks.
  std::optional<std::vector<ImageMark>> GetMarksAt(int frame) const;

  std::optional<std::vector<ImageMark>> marks;   // none when the item had no "marks"
};

/// The base of the screen behaviours: the element's media on the part `screenName` of the element `screenId`.
class ScreenMediaBehavior : public CoursewareBehavior, public IMultiElementBehavior {
 public:
  using CoursewareBehavior::CoursewareBehavior;

  /// From the start frame on, whatever the end frame, unless the same screen part is already collected.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// The common keys, then "screenId" and "screenName".
  void ParseJson(const nlohmann::json& item) override;
  std::vector<std::string> GetElementIds() const override { return {screenId}; }
  void SetElements(const std::vector<CoursewareElement*>& elements) override;
  /// Whether `other` shows on the same part of the same screen element.
  bool IsSameScreen(const ScreenMediaBehavior& other) const;

  std::string screenName;
  std::string screenId;
  CoursewareElement* screen = nullptr;   // bound

 protected:
  /// The part `screenName` of the screen element; null, logged once, when there is none.
  engine::SceneObject* FindScreenPart();

 private:
  bool m_loggedMissing = false;
};

/// Type 42: the element's picture as the main texture of the screen part's material; it stays there after Stop.
class ScreenImageBehavior : public ScreenMediaBehavior {
 public:
  explicit ScreenImageBehavior(const nlohmann::json& item);
  ScreenImageBehavior(int startFrame, int endFrame, ImageElement* element, std::string screenId,
                      std::string screenName);
  ScreenImageBehavior(int startFrame, int endFrame, std::string elementId, std::string screenId,
                      std::string screenName);

  int GetBehaviorType() const override { return 42; }
  /// Puts the picture on the screen's material when it shows another.
  void Refresh(RefreshState refresh, int frame) override;
  /// Sleep only.
  void Stop(int frame) override;
  /// The first material of the screen part's renderer, looked up on first use and kept while it lives.
  std::shared_ptr<engine::Material> GetMaterial();

  std::weak_ptr<engine::Material> material;
};

/// Type 33: the element's video looping on the screen part's Video component.
class ScreenVideoBehavior : public ScreenMediaBehavior, public IPausableBehavior {
 public:
  explicit ScreenVideoBehavior(const nlohmann::json& item);
  ScreenVideoBehavior(int startFrame, int endFrame, CoursewareElement* element, std::string screenId,
                      std::string screenName);
  ScreenVideoBehavior(int startFrame, int endFrame, std::string elementId, std::string screenId,
                      std::string screenName);

  int GetBehaviorType() const override { return 33; }
  /// Opens the video element's video when the screen shows another (nothing
  /// for an element of another kind); plays unless already playing (a drag plays too).
  void Refresh(RefreshState refresh, int frame) override;
  /// Unless asleep (a pause of this behaviour's video does not count as asleep): stops the screen's video.
  void Stop(int frame) override;
  /// Pauses the screen's video; Sleep, so the next refresh plays again.
  void Pause() override;
  /// Plays the screen's video; the state stays as it is.
  void Resume() override;
  /// The Video component in the screen part or below it, looked up on first use and kept while it lives.
  Video* GetVideo();

  core::WeakRef<Video> video;

 private:
  bool m_pausedWhileOn = false;   // paused while its video was showing; cleared by the next refresh or stop
};

/// Type 70: the element's text over the scene while active.
class TextAreaBehavior : public CoursewareBehavior {
 public:
  explicit TextAreaBehavior(const nlohmann::json& item);
  TextAreaBehavior(int startFrame, int endFrame, TextElement* element);
  TextAreaBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 70; }
  /// Joins while in range unless a text-area behaviour is already collected.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// At every refresh: the text's Show.
  void Refresh(RefreshState refresh, int frame) override;
  /// At every stop, whatever the state: the text's Hide; Sleep.
  void Stop(int frame) override;
};
