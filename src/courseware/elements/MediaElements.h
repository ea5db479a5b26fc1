#pragma once
// The flat elements of a courseware: a picture (20), a text shown over the
// scene (19) and a video file (21). None of them owns a scene object, so
// SetActive does nothing; the screen media behaviours put them on screen.
//
// "url" is the path of the picture or video in the content store and of
// its copy below the persistent data folder. It comes from a downloaded
// document, so the picture and the video check it once, when they load: a
// url that could name a file outside the cache is a failed load, and the
// behaviours then only ever see a checked url.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "courseware/CoursewareElement.h"

namespace engine {
struct Texture;
}

/// A picture of the content store (ElementType 20); screens show its texture, full-screen pictures its url.
class ImageElement : public CoursewareElement {
 public:
  explicit ImageElement(std::string id);
  explicit ImageElement(const nlohmann::json& item);   // the common keys only

  int GetElementType() const override { return static_cast<int>(ElementType::Image); }
  /// Loaded at once while the picture is held; otherwise fetched (and cached) through the resource manager.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  /// NotLoaded, the picture let go; onComplete only when async.
  void Unload(bool async, CompleteCallback onComplete) override;
  void SetActive(bool) override {}

  std::shared_ptr<engine::Texture> texture;   // none until loaded

 private:
  int m_loadTicket = 0;   // counts loads and unloads, so a picture of an old load is dropped
};

/// A text shown over the scene while a text-area behaviour is active (ElementType 19).
class TextElement : public CoursewareElement {
 public:
  explicit TextElement(std::string id);
  /// The common keys, then the optional "content" (text), "size" (integer) and "pos" (2D vector text).
  explicit TextElement(const nlohmann::json& item);

  int GetElementType() const override { return static_cast<int>(ElementType::Text); }
  /// Loaded and onComplete at once; never fails, reports no progress.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  void Unload(bool async, CompleteCallback onComplete) override;
  void SetActive(bool) override {}

  /// Raises "refreshTextArea" with [content, size, pos].
  void Show() const;
  /// Raises "refreshTextArea" with no arguments.
  void Hide() const;

  std::string content;   // empty: none
  int size = 0;
  glm::vec2 pos{0.0f};
};

/// A video file (ElementType 21): loading only makes sure it is in the local cache.
class VideoElement : public CoursewareElement {
 public:
  explicit VideoElement(const nlohmann::json& item);   // the common keys only
  VideoElement(std::string id, std::string url);

  int GetElementType() const override { return static_cast<int>(ElementType::Video); }
  /// Loaded at once when the cached file exists (it is not read); otherwise
  /// downloaded into the cache through the resource manager, bytes not kept.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  void Unload(bool async, CompleteCallback onComplete) override;
  void SetActive(bool) override {}

 private:
  int m_loadTicket = 0;
};
