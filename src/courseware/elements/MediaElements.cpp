/*
 * Loads pictures, texts and videos for the flat elements of a courseware and reports through the
 * stored completion callback. Text completes at once; picture and video complete at once when
 * their content is already at hand and otherwise wait for the resource manager. Both check their
 * url before requesting it, and a ticket raised by each load and unload lets the arrival callback
 * drop an outdated result. Show and Hide of the text only raise an event for the text area.
 */
#include "courseware/elements/MediaElements.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "content/loader/CachePath.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/StringExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Texture.h"

namespace {

/// Whether `element`'s url may name a file below the cache; logs the refusal.
bool UrlIsSafe(const CoursewareElement& element) {
  // CachePath returns a description of the problem, and an empty one means the url is accepted.
  // The log line carries the element type, the url and the reason.
  const std::string problem = Vesk::Loader::CachePath::Problem(element.url);
  if (problem.empty()) return true;
  core::Log::error(core::format("{0} {1} refused: {2}", ElementTypeText(element.GetElementType()), element.url, problem));
  return false;
}

/// LoadFailed, then the kept completion callback (a copy: it may end the element's owner).
void FailLoad(CoursewareElement& element) {
  // State first, callback second, so the callback sees LoadFailed. Nothing may use the element
  // after this call.
  element.state = ElementState::LoadFailed;
  CoursewareElement::CompleteCallback callback = element.onComplete;
  if (callback) callback(element);
}

/// Loaded, then the kept completion callback.
void CompleteLoad(CoursewareElement& element) {
  element.state = ElementState::Loaded;
  CoursewareElement::CompleteCallback callback = element.onComplete;
  if (callback) callback(element);
}

}  // namespace

// ---- ImageElement ----

ImageElement::ImageElement(std::string id) : CoursewareElement(std::move(id)) {}

ImageElement::ImageElement(const nlohmann::json& item) : CoursewareElement(item) {}

void ImageElement::Load(int, CompleteCallback callback, ProgressCallback onUpdate) {
  onComplete = std::move(callback);
  state = ElementState::Loading;
  // Raised even when the held texture completes the load below, so an older request still under
  // way cannot complete it again.
  const int ticket = ++m_loadTicket;
  // On this path the callback runs before Load returns; callers must be ready for that.
  if (texture) {
    CompleteLoad(*this);
    return;
  }
  if (!UrlIsSafe(*this)) {
    FailLoad(*this);
    return;
  }
  core::WeakRef<ImageElement> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadTexture(
      url, true,
      [self, ticket](std::shared_ptr<engine::Texture> picture) {
        ImageElement* element = self.get();
        // Unloaded (or loaded again) while the picture was on its way.
        if (!element || element->m_loadTicket != ticket || element->state != ElementState::Loading) return;
        if (!picture) {
          FailLoad(*element);
          return;
        }
        element->texture = std::move(picture);
        CompleteLoad(*element);
      },
      [self, onUpdate = std::move(onUpdate)](float progress, float speed) {
        if (self && onUpdate) onUpdate(progress, speed);
      });
}

void ImageElement::Unload(bool async, CompleteCallback callback) {
  // A picture requested with ticket 3 finds 4 after this line and is dropped, so it cannot refill
  // the texture cleared below.
  ++m_loadTicket;
  state = ElementState::NotLoaded;
  texture.reset();
  if (async && callback) callback(*this);
}

// ---- TextElement ----

TextElement::TextElement(std::string id) : CoursewareElement(std::move(id)) {}

TextElement::TextElement(const nlohmann::json& item)
    : CoursewareElement(item),
      content(JsonDataExtension::ParseData<std::string>(item, "content", "")),
      size(JsonDataExtension::ParseData<int>(item, "size", 0)) {
  // Without the key, pos keeps its default of zero, whereas content and size get their fallbacks
  // from ParseData.
  if (JsonDataExtension::ContainsKey(item, "pos"))
    pos = StringExtension::ToVector2(JsonDataExtension::ParseData<std::string>(item, "pos", ""));
}

void TextElement::Load(int, CompleteCallback callback, ProgressCallback) {
  // Nothing has to be fetched, so the state goes straight to Loaded without passing through
  // Loading.
  onComplete = std::move(callback);
  CompleteLoad(*this);
}

void TextElement::Unload(bool async, CompleteCallback callback) {
  state = ElementState::NotLoaded;
  if (async && callback) callback(*this);
}

// The receiver reads the arguments by position, so content, size and pos must keep this order.
// Hide sends the same event without arguments.
void TextElement::Show() const {
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_TEXT_AREA, ObjectArray{content, size, pos});
}

void TextElement::Hide() const { EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_TEXT_AREA); }

// ---- VideoElement ----

VideoElement::VideoElement(const nlohmann::json& item) : CoursewareElement(item) {}

VideoElement::VideoElement(std::string id, std::string url) : CoursewareElement(std::move(id)) {
  this->url = std::move(url);
}

void VideoElement::Load(int, CompleteCallback callback, ProgressCallback onUpdate) {
  onComplete = std::move(callback);
  state = ElementState::Loading;
  const int ticket = ++m_loadTicket;
  // Checked before the cache is looked at: the existence test itself must
  // not reach outside the cache folder.
  if (!UrlIsSafe(*this)) {
    FailLoad(*this);
    return;
  }
  // With an error code the file test does not throw. A path that cannot be examined gives false
  // and leads to a download like a missing file.
  std::error_code ec;
  // A url of clips/a.mp4 is looked up as clips/a.mp4 below the cache root. A folder of that name
  // does not count as the video.
  if (std::filesystem::is_regular_file(Vesk::Loader::CachePath::Root() + "/" + url, ec)) {
    CompleteLoad(*this);
    return;
  }
  core::WeakRef<VideoElement> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadBytes(
      url, true, false,
      [self, ticket](Vesk::Loader::Bytes bytes) {
        VideoElement* element = self.get();
        if (!element || element->m_loadTicket != ticket || element->state != ElementState::Loading) return;
        // The request has stored the file; its bytes are not kept here.
        if (bytes.empty()) {
          // No bytes means failure, so a file of zero length is reported as LoadFailed too.
          FailLoad(*element);
        } else {
          CompleteLoad(*element);
        }
      },
      [self, onUpdate = std::move(onUpdate)](float progress, float speed) {
        if (self && onUpdate) onUpdate(progress, speed);
      });
}

void VideoElement::Unload(bool async, CompleteCallback callback) {
  // Only the pending request is cancelled; the cached file stays, and the next Load can complete
  // from it at once.
  ++m_loadTicket;
  state = ElementState::NotLoaded;
  if (async && callback) callback(*this);
}
