#include "courseware/behaviours/VideoBehaviors.h"

#include <algorithm>
#include <utility>

#include "courseware/CoursewareElement.h"
#include "courseware/behaviours/PluginScreen.h"
#include "courseware/elements/MediaElements.h"
#include "world/video/VideoMgr.h"
#include "world/video/VideoPluginMgr.h"

namespace {

bool IsVideoBehavior(const CoursewareBehavior* behavior) { return dynamic_cast<const VideoBehavior*>(behavior); }

}  // namespace

// ---- VideoBehavior ----

std::string VideoBehavior::GetName() const { return element ? element->GetName() : std::string(); }

void VideoBehavior::Collect(RefreshState, int frame, List& list) {
  if (IsInRange(frame) && std::none_of(list.begin(), list.end(), IsVideoBehavior)) list.push_back(this);
}

const std::string& VideoBehavior::GetUrl() const {
  static const std::string none;
  // Only a video element's url was checked, when it loaded, as a path below
  // the cache; any other element bound by a document opens nothing.
  const auto* video = dynamic_cast<const VideoElement*>(element);
  return video ? video->GetUrl() : none;
}

// ---- PlayVideoFileBehavior ----

PlayVideoFileBehavior::PlayVideoFileBehavior(const nlohmann::json& item) : VideoBehavior(item) { ParseJson(item); }

PlayVideoFileBehavior::PlayVideoFileBehavior(int startFrame, int endFrame, VideoElement* element)
    : VideoBehavior(startFrame, endFrame, element) {}

PlayVideoFileBehavior::PlayVideoFileBehavior(int startFrame, int endFrame, std::string elementId)
    : VideoBehavior(startFrame, endFrame, std::move(elementId)) {}

void PlayVideoFileBehavior::Refresh(RefreshState refresh, int frame) {
  VideoMgr& player = VideoMgr::Instance();
  const std::string& url = GetUrl();
  const float progress = GetProgress(frame);
  m_pausedWhileOn = false;
  // Without an element there is nothing to open: the player is left alone.
  if (!url.empty()) {
    const std::string file = PluginScreen::CachedFile(url);
    if (!PluginScreen::Shows(player.url, file))
      player.Play(file, progress, false, false, engine::FileLocation::RelativeToPersistentDataFolder);
  }
  if (refresh == RefreshState::Drag) {
    // The player opens to start by itself; this pause holds also while it
    // is still opening, so a drag leaves the video still at its point.
    player.Pause();
    player.SeekFastPercentage(progress);
    state = BehaviorState::Drag;
  } else if (state != BehaviorState::Play) {
    player.Play();
    state = BehaviorState::Play;
  }
}

void PlayVideoFileBehavior::Stop(int) {
  // A pause leaves the state at Sleep while the video is still open (and,
  // once resumed, playing); it must still be stopped when its range ends.
  const bool on = state != BehaviorState::Sleep || m_pausedWhileOn;
  m_pausedWhileOn = false;
  if (!on) return;
  VideoMgr::Instance().Stop();
  state = BehaviorState::Sleep;
}

void PlayVideoFileBehavior::Pause() {
  m_pausedWhileOn = m_pausedWhileOn || state == BehaviorState::Play || state == BehaviorState::Drag;
  VideoMgr::Instance().Pause();
  state = BehaviorState::Sleep;
}

void PlayVideoFileBehavior::Resume() { VideoMgr::Instance().Play(); }

bool PlayVideoFileBehavior::IsFinished() const { return VideoMgr::Instance().isFinished(); }

// ---- FullScreenVideoBehavior ----

FullScreenVideoBehavior::FullScreenVideoBehavior(const nlohmann::json& item) : VideoBehavior(item) { ParseJson(item); }

FullScreenVideoBehavior::FullScreenVideoBehavior(int startFrame, int endFrame, VideoElement* element,
                                                 std::vector<ObjectElement*> talkers)
    : VideoBehavior(startFrame, endFrame, element),
      talkerIds(PluginScreen::IdsOf(talkers)),
      talkers(std::move(talkers)) {}

FullScreenVideoBehavior::FullScreenVideoBehavior(int startFrame, int endFrame, std::string elementId,
                                                 std::optional<std::vector<std::string>> talkerIds)
    : VideoBehavior(startFrame, endFrame, std::move(elementId)), talkerIds(std::move(talkerIds)) {}

void FullScreenVideoBehavior::ParseJson(const nlohmann::json& item) {
  VideoBehavior::ParseJson(item);
  talkerIds = PluginScreen::ReadTexts(item, "talkerIds");
}

void FullScreenVideoBehavior::Refresh(RefreshState refresh, int frame) {
  VideoPluginMgr& screen = VideoPluginMgr::Instance();
  const std::string& url = GetUrl();
  const float progress = GetProgress(frame);
  m_pausedWhileOn = false;
  if (!url.empty()) {
    const std::string file = PluginScreen::CachedFile(url);
    if (!PluginScreen::Shows(screen.url, file))
      screen.Play(file, progress, false, engine::FileLocation::RelativeToPersistentDataFolder);
  }
  if (refresh == RefreshState::Drag) {   // paused at its point, also while it is still opening
    PluginScreen::ShowScreen(talkers);
    screen.Pause();
    screen.SeekFastPercentage(progress);
    state = BehaviorState::Drag;
  } else if (state != BehaviorState::Play) {
    PluginScreen::ShowScreen(talkers);
    screen.Play();
    state = BehaviorState::Play;
  }
}

void FullScreenVideoBehavior::Stop(int) {
  // Paused while showing, the screen is still up: it goes with the range.
  const bool on = state != BehaviorState::Sleep || m_pausedWhileOn;
  m_pausedWhileOn = false;
  if (!on) return;
  VideoPluginMgr::Instance().Stop();
  PluginScreen::HideScreen(talkers);
  state = BehaviorState::Sleep;
}

void FullScreenVideoBehavior::Pause() {
  // The timeline pauses every video behaviour of the document; only one
  // that was showing its video may bring the screen back on resume.
  m_pausedWhileOn = m_pausedWhileOn || state == BehaviorState::Play || state == BehaviorState::Drag;
  VideoPluginMgr::Instance().Pause();
  state = BehaviorState::Sleep;
}

void FullScreenVideoBehavior::Resume() {
  if (!m_pausedWhileOn) return;
  m_pausedWhileOn = false;
  if (state == BehaviorState::Play) return;
  PluginScreen::ShowScreen(talkers);
  VideoPluginMgr::Instance().Play();
  state = BehaviorState::Play;
}

bool FullScreenVideoBehavior::IsFinished() const { return VideoPluginMgr::Instance().isFinished(); }

std::vector<std::string> FullScreenVideoBehavior::GetElementIds() const {
  return talkerIds.value_or(std::vector<std::string>{});
}

void FullScreenVideoBehavior::SetElements(const std::vector<CoursewareElement*>& elements) {
  talkers = PluginScreen::TalkersOf(elements);
}
