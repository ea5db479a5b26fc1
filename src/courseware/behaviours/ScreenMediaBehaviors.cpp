/*
 * Shows pictures, videos and texts over stretches of a timeline. Collect decides which behaviours
 * apply to a frame, Refresh puts their content on show and records the new state, and Stop returns
 * them to Sleep. Full-screen pictures go through the shared VideoPluginMgr and marked pictures
 * through an event, while screen behaviours write straight to a material or Video component found
 * under a bound element. Behaviours built from JSON or from ids hold just those ids at first, so
 * SetElements has to bind talkers and screens before Refresh can reach them.
 */
#include "courseware/behaviours/ScreenMediaBehaviors.h"

#include <algorithm>
#include <utility>

#include "courseware/CoursewareElement.h"
#include "courseware/CoursewareItems.h"
#include "courseware/behaviours/PluginScreen.h"
#include "courseware/behaviours/VideoBehaviors.h"
#include "courseware/elements/MediaElements.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/ValueFormatError.h"
#include "framework/utils/VectorExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/Video.h"
#include "world/video/VideoPluginMgr.h"

namespace {

// A named string, so that the url reference in ScreenVideoBehavior::Refresh can bind to it without
// creating a temporary.
const std::string kNoUrl;

// Every refresh state other than Play ends as Drag.
BehaviorState AfterRefresh(RefreshState refresh) {
  return refresh == RefreshState::Play ? BehaviorState::Play : BehaviorState::Drag;
}

// Pictures give way to videos as well as to other pictures, but VideoBehavior::Collect looks for
// videos alone. So a picture collected first does not keep a video out, while a video collected
// first keeps the picture out.
bool IsImageOrVideo(const CoursewareBehavior* behavior) {
  return dynamic_cast<const ImageBehavior*>(behavior) || dynamic_cast<const VideoBehavior*>(behavior);
}

bool IsTextArea(const CoursewareBehavior* behavior) { return dynamic_cast<const TextAreaBehavior*>(behavior); }

/// The first Video component of `object` or of an object below it, depth first.
Video* FindVideoBelow(engine::SceneObject& object) {
  // The object's own component wins over those of its children. The starting object is not tested
  // for being destroyed, so the caller has to do that; FindScreenPart does.
  if (Video* own = object.getComponent<Video>()) return own;
  for (engine::Transform* child : object.transform().children()) {
    if (child->sceneObject().isDestroying()) continue;
    if (Video* found = FindVideoBelow(child->sceneObject())) return found;
  }
  return nullptr;
}

}  // namespace

// ---- ImageMark ----

ImageMark::ImageMark(const nlohmann::json& item)
    : id(JsonDataExtension::ParseData<std::string>(item, "id", "")),
      startFrame(JsonDataExtension::ParseData<int>(item, "startFrame", 0)),
      endFrame(JsonDataExtension::ParseData<int>(item, "endFrame", 0)) {
  // "pos" is the one key without a default. The test sits in the body, after id has been parsed,
  // so that the error can name the mark.
  if (!JsonDataExtension::ContainsKey(item, "pos")) {
    std::string message = "image mark without \"pos\": ";
    message += id;
    throw MalformedItemError(message);
  }
  pos = StringExtension::ToVector2(JsonDataExtension::ParseData<std::string>(item, "pos", ""));
}

ImageMark::ImageMark(std::string id, glm::vec2 pos, int startFrame, int endFrame)
    : id(std::move(id)), pos(pos), startFrame(startFrame), endFrame(endFrame) {}

// The position is written as rounded text, so a mark read back may not compare equal to the one
// saved: an x of 0.1234567 comes back as about 0.12346.
nlohmann::ordered_json ImageMark::ToJson(bool withId) const {
  nlohmann::ordered_json json;
  if (withId) json["id"] = id;
  json["startFrame"] = startFrame;
  json["endFrame"] = endFrame;
  json["pos"] = VectorExtension::ToStringf(pos, "f5");
  return json;
}

ImageMark ImageMark::CopyWithId(std::string newId) const { return ImageMark(std::move(newId), pos, startFrame, endFrame); }

// ---- ImageBehavior ----

std::string ImageBehavior::GetName() const { return element ? element->GetName() : std::string(); }

// none_of holds for an empty list, so the first picture in range joins.
void ImageBehavior::Collect(RefreshState, int frame, List& list) {
  if (IsInRange(frame) && std::none_of(list.begin(), list.end(), IsImageOrVideo)) list.push_back(this);
}

// Returns a reference, so the fallback is static and outlives the call.
const std::string& ImageBehavior::GetUrl() const {
  static const std::string none;
  return element ? element->GetUrl() : none;
}

// ---- FullScreenImageBehavior ----

FullScreenImageBehavior::FullScreenImageBehavior(const nlohmann::json& item) : ImageBehavior(item) { ParseJson(item); }

// talkerIds is declared before talkers in the class and is therefore initialised first, while the
// parameter is still full. With the two declarations swapped, IdsOf would read a vector that had
// already been moved from.
FullScreenImageBehavior::FullScreenImageBehavior(int startFrame, int endFrame, ImageElement* element,
                                                 std::vector<ObjectElement*> talkers)
    : ImageBehavior(startFrame, endFrame, element),
      talkerIds(PluginScreen::IdsOf(talkers)),
      talkers(std::move(talkers)) {}

FullScreenImageBehavior::FullScreenImageBehavior(int startFrame, int endFrame, std::string elementId,
                                                 std::optional<std::vector<std::string>> talkerIds)
    : ImageBehavior(startFrame, endFrame, std::move(elementId)), talkerIds(std::move(talkerIds)) {}

// The constructor calls this from its own body because a virtual call made in a base constructor
// would not reach this override.
void FullScreenImageBehavior::ParseJson(const nlohmann::json& item) {
  ImageBehavior::ParseJson(item);
  talkerIds = PluginScreen::ReadTexts(item, "talkerIds");
}

void FullScreenImageBehavior::Refresh(RefreshState refresh, int) {
  PluginScreen::ShowScreen(talkers);
  // Without an element the url is empty, the same value Stop sets to take the picture off.
  VideoPluginMgr::Instance().SetImage(GetUrl());
  state = AfterRefresh(refresh);
}

void FullScreenImageBehavior::Stop(int) {
  // The loader is shared, so a behaviour that is not showing must not blank a picture that another
  // one put there.
  if (state == BehaviorState::Sleep) return;
  VideoPluginMgr::Instance().SetImage(std::string());
  PluginScreen::HideScreen(talkers);
  state = BehaviorState::Sleep;
}

std::vector<std::string> FullScreenImageBehavior::GetElementIds() const {
  return talkerIds.value_or(std::vector<std::string>{});
}

void FullScreenImageBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  talkers = PluginScreen::TalkersOf(elements);
}

// ---- MarkedImageBehavior ----

MarkedImageBehavior::MarkedImageBehavior(const nlohmann::json& item) : ImageBehavior(item) { ParseJson(item); }

MarkedImageBehavior::MarkedImageBehavior(int startFrame, int endFrame, ImageElement* element,
                                         std::optional<std::vector<ImageMark>> marks)
    : ImageBehavior(startFrame, endFrame, element), marks(std::move(marks)) {}

MarkedImageBehavior::MarkedImageBehavior(int startFrame, int endFrame, std::string elementId,
                                         std::optional<std::vector<ImageMark>> marks)
    : ImageBehavior(startFrame, endFrame, std::move(elementId)), marks(std::move(marks)) {}

void MarkedImageBehavior::ParseJson(const nlohmann::json& item) {
  ImageBehavior::ParseJson(item);
  // Cleared first, so that parsing an item without "marks" into a used behaviour leaves no old
  // marks behind.
  marks.reset();
  if (!JsonDataExtension::ContainsKey(item, "marks")) return;
  const nlohmann::json& list = item.at("marks");
  if (!list.is_array()) throw ValueFormatError("\"marks\" is not an array");
  // Makes the list exist even when the array is empty: "marks": [] gives an empty list, a missing
  // key gives none. GetMarksAt passes this difference on.
  marks.emplace();
  for (const auto& mark : list) {
    if (!mark.is_object()) throw ValueFormatError("an image mark is not an object");
    marks->emplace_back(mark);
  }
}

// With marks at 10 to 20 and 20 to 30, frame 20 returns both, and frame 31 returns an empty list
// rather than none.
std::optional<std::vector<ImageMark>> MarkedImageBehavior::GetMarksAt(int frame) const {
  if (!marks) return std::nullopt;
  std::vector<ImageMark> at;
  for (const ImageMark& mark : *marks)
    if (mark.Contains(frame)) at.push_back(mark);
  return at;
}

// The event is raised at every refresh, with no test for a change, because the set of marks
// depends on the frame even while the picture stays the same.
void MarkedImageBehavior::Refresh(RefreshState refresh, int frame) {
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_IMAGE, ObjectArray{GetUrl(), GetMarksAt(frame)});
  state = AfterRefresh(refresh);
}

void MarkedImageBehavior::Stop(int) {
  if (state == BehaviorState::Sleep) return;
  // Set before the event is raised, so a Stop called from within a listener returns at once
  // instead of raising it again. The array has one entry here and two in Refresh, so listeners
  // must not assume that a second one exists.
  state = BehaviorState::Sleep;
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_IMAGE, ObjectArray{std::string()});
}

// ---- ScreenMediaBehavior ----

void ScreenMediaBehavior::Collect(RefreshState, int frame, List& list) {
  // The end frame plays no part: a behaviour from 100 to 200 still joins at frame 500. As
  // collecting runs from the last behaviour to the first, a later one takes the screen over once
  // it starts. With starts at 0 and 300 in document order, frame 200 collects the first and frame
  // 400 the second.
  if (frame < startFrame) return;
  const bool taken = std::any_of(list.begin(), list.end(), [this](const CoursewareBehavior* other) {
    // The cast matches pictures and videos alike, so either kind can take a screen part from the
    // other.
    auto* screenBehavior = dynamic_cast<const ScreenMediaBehavior*>(other);
    return screenBehavior && IsSameScreen(*screenBehavior);
  });
  if (!taken) list.push_back(this);
}

void ScreenMediaBehavior::ParseJson(const nlohmann::json& item) {
  CoursewareBehavior::ParseJson(item);
  screenId = JsonDataExtension::ParseData<std::string>(item, "screenId", "");
  screenName = JsonDataExtension::ParseData<std::string>(item, "screenName", "");
}

void ScreenMediaBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  // GetElementIds asks for a single id, so the front element is the screen; an empty list unbinds
  // it.
  screen = elements.empty() ? nullptr : elements.front();
}

bool ScreenMediaBehavior::IsSameScreen(const ScreenMediaBehavior& other) const {
  // Compares the document's texts and not the bound pointers, so it also works before SetElements
  // has run.
  return screenId == other.screenId && screenName == other.screenName;
}

engine::SceneObject* ScreenMediaBehavior::FindScreenPart() {
  // The cast gives null for an unbound screen too, so that case ends in the same warning as an
  // element without named parts.
  auto* lookup = dynamic_cast<IChildLookupElement*>(screen);
  engine::Transform* part = lookup ? lookup->FindChild(screenName) : nullptr;
  if (part && !part->sceneObject().isDestroying()) return &part->sceneObject();
  // The lookup is tried again on every call, which can be every refresh; the flag is never reset,
  // so the log gets one line per behaviour.
  if (!m_loggedMissing) {
    m_loggedMissing = true;
    core::Log::warning(core::format("screen behaviour {0} (type {1}): element {2} has no screen part {3}; it shows nothing",
                                    id, GetBehaviorType(), screenId, screenName));
  }
  return nullptr;
}

// ---- ScreenImageBehavior ----

ScreenImageBehavior::ScreenImageBehavior(const nlohmann::json& item) : ScreenMediaBehavior(item) { ParseJson(item); }

ScreenImageBehavior::ScreenImageBehavior(int startFrame, int endFrame, ImageElement* element, std::string screenId,
                                         std::string screenName)
    : ScreenMediaBehavior(startFrame, endFrame, element) {
  // These members belong to the base class, so they can't go in the initialiser list, and this->
  // is needed because the parameters hide them.
  this->screenId = std::move(screenId);
  this->screenName = std::move(screenName);
}

ScreenImageBehavior::ScreenImageBehavior(int startFrame, int endFrame, std::string elementId, std::string screenId,
                                         std::string screenName)
    : ScreenMediaBehavior(startFrame, endFrame, std::move(elementId)) {
  this->screenId = std::move(screenId);
  this->screenName = std::move(screenName);
}

std::shared_ptr<engine::Material> ScreenImageBehavior::GetMaterial() {
  // The weak pointer does not keep the material alive. Once it has expired, the part is looked up
  // afresh, and a failed lookup is not remembered.
  if (auto kept = material.lock()) return kept;
  engine::SceneObject* part = FindScreenPart();
  engine::Renderer* renderer = part ? part->getComponent<engine::Renderer>() : nullptr;
  if (!renderer || renderer->materials().empty()) return nullptr;
  std::shared_ptr<engine::Material> found = renderer->materials().front();
  material = found;
  return found;
}

void ScreenImageBehavior::Refresh(RefreshState refresh, int) {
  auto* image = dynamic_cast<ImageElement*>(element);
  // A picture that is not there (no image element) leaves the screen as it is.
  if (image && image->texture) {
    // The material is looked up after the picture is known to exist, so a missing picture causes
    // no search and no warning about the screen.
    if (std::shared_ptr<engine::Material> target = GetMaterial(); target && target->mainTexture != image->texture)
      target->mainTexture = image->texture;
  }
  // The state advances even when nothing could be shown.
  state = AfterRefresh(refresh);
}

void ScreenImageBehavior::Stop(int) { state = BehaviorState::Sleep; }

// ---- ScreenVideoBehavior ----

ScreenVideoBehavior::ScreenVideoBehavior(const nlohmann::json& item) : ScreenMediaBehavior(item) { ParseJson(item); }

ScreenVideoBehavior::ScreenVideoBehavior(int startFrame, int endFrame, CoursewareElement* element,
                                         std::string screenId, std::string screenName)
    : ScreenMediaBehavior(startFrame, endFrame, element) {
  this->screenId = std::move(screenId);
  this->screenName = std::move(screenName);
}

ScreenVideoBehavior::ScreenVideoBehavior(int startFrame, int endFrame, std::string elementId, std::string screenId,
                                         std::string screenName)
    : ScreenMediaBehavior(startFrame, endFrame, std::move(elementId)) {
  this->screenId = std::move(screenId);
  this->screenName = std::move(screenName);
}

Video* ScreenVideoBehavior::GetVideo() {
  if (Video* kept = video.get()) return kept;
  engine::SceneObject* part = FindScreenPart();
  Video* found = part ? FindVideoBelow(*part) : nullptr;
  // A null result is stored as well, which makes the next call search again.
  video = found;
  return found;
}

void ScreenVideoBehavior::Refresh(RefreshState, int) {
  // From here on the state alone says that the video is on.
  m_pausedWhileOn = false;
  // Only a video element's url was checked as a path below the cache.
  const auto* clip = dynamic_cast<const VideoElement*>(element);
  const std::string& url = clip ? clip->GetUrl() : kNoUrl;
  if (Video* player = GetVideo()) {
    // The screen keeps the element's own url, so the compare is on that.
    if (!url.empty() && !PluginScreen::Shows(player->url, url)) player->Play(url, 0, true);
    // After a pause the state is Sleep and the url still matches, so this call alone sets the
    // video going again. If the state is already Play and the url has changed, the looping Play
    // above is enough.
    if (state != BehaviorState::Play) player->Play();
  }
  state = BehaviorState::Play;
}

void ScreenVideoBehavior::Stop(int) {
  // A pause leaves the state at Sleep with the video still open (playing
  // again once resumed); it must still be stopped when it is replaced.
  const bool on = state != BehaviorState::Sleep || m_pausedWhileOn;
  m_pausedWhileOn = false;
  // Keeps a behaviour that is not on from stopping a video that another one plays on the same
  // component.
  if (!on) return;
  if (Video* player = GetVideo()) player->Stop();
  state = BehaviorState::Sleep;
}

void ScreenVideoBehavior::Pause() {
  // Keeps its earlier value, because a second Pause finds the state at Sleep and would otherwise
  // forget that the video was on. After Play, Pause, Resume the state is still Sleep, and this
  // flag is what lets Stop reach the video.
  m_pausedWhileOn = m_pausedWhileOn || state == BehaviorState::Play || state == BehaviorState::Drag;
  if (Video* player = GetVideo()) player->Pause();
  state = BehaviorState::Sleep;
}

void ScreenVideoBehavior::Resume() {
  if (Video* player = GetVideo()) player->Play();
}

// ---- TextAreaBehavior ----

TextAreaBehavior::TextAreaBehavior(const nlohmann::json& item) : CoursewareBehavior(item) { ParseJson(item); }

TextAreaBehavior::TextAreaBehavior(int startFrame, int endFrame, TextElement* element)
    : CoursewareBehavior(startFrame, endFrame, element) {}

TextAreaBehavior::TextAreaBehavior(int startFrame, int endFrame, std::string elementId)
    : CoursewareBehavior(startFrame, endFrame, std::move(elementId)) {}

void TextAreaBehavior::Collect(RefreshState, int frame, List& list) {
  // Tests for other text areas alone, so a text can be collected beside pictures and videos.
  if (IsInRange(frame) && std::none_of(list.begin(), list.end(), IsTextArea)) list.push_back(this);
}

void TextAreaBehavior::Refresh(RefreshState refresh, int) {
  // The cast gives null for a missing element or one of another kind; the state still advances.
  if (auto* text = dynamic_cast<TextElement*>(element)) text->Show();
  state = AfterRefresh(refresh);
}

void TextAreaBehavior::Stop(int) {
  state = BehaviorState::Sleep;
  if (auto* text = dynamic_cast<TextElement*>(element)) text->Hide();
}
