#pragma once
// The production player (courseware/CoursewarePlayer.h) for tests: each call
// steps the engine's simulated clock until the player's status answers it
// (its events come a frame later, which these helpers do not wait for).
// Build and Fetch only take the document, so a test can look at the timeline
// before its elements load; PlayPass plays from frame 0 to the end.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "courseware/CoursewareDocument.h"
#include "courseware/CoursewarePlayer.h"
#include "courseware/CoursewareTimeline.h"
#include "platform/engine/Engine.h"

class CoursewareDriver {
 public:
  explicit CoursewareDriver(engine::Engine& engine) : m_engine(engine), m_state(std::make_shared<State>()) {
    std::weak_ptr<State> weak = m_state;
    player.onFrame.add([weak](int frame) {
      if (auto state = weak.lock()) state->ticks.push_back(frame);
    });
  }
  CoursewareDriver(const CoursewareDriver&) = delete;
  CoursewareDriver& operator=(const CoursewareDriver&) = delete;

  /// Builds from document text; false, with `error` set, for a malformed document.
  bool Build(std::string_view text) { return Take(CoursewareDocument::FromText(text)); }

  /// Fetches the document of a courseware `url` through the resource manager and builds it.
  bool Fetch(const std::string& url) {
    auto delivered = std::make_shared<std::unique_ptr<CoursewareDocumentResult>>();
    std::weak_ptr<std::unique_ptr<CoursewareDocumentResult>> weak = delivered;
    CoursewareDocument::Load(url, [weak](CoursewareDocumentResult result) {
      if (auto slot = weak.lock()) *slot = std::make_unique<CoursewareDocumentResult>(std::move(result));
    });
    const auto* slot = delivered.get();
    if (!m_engine.runUntil([slot] { return *slot != nullptr; })) {
      error = "the document never arrived";
      return false;
    }
    return Take(std::move(**delivered));
  }

  /// Loads the elements (mode 1: at the last frame) and steps frames until the load ended; true when all loaded.
  bool Load(int mode = 0) {
    if (!player.Load(mode)) return false;
    if (!m_engine.runUntil([this] { return player.status() != CoursewarePlayer::Status::Loading; })) return false;
    m_state->loaded.push_back(player.status() == CoursewarePlayer::Status::Ready);
    return m_state->loaded.back();
  }

  /// One pass from frame 0 to the end on the player's 0.1 s clock; the frames the ticks moved to, in order.
  std::vector<int> PlayPass(int maxFrames = 100000) {
    m_state->ticks.clear();
    player.timeline()->Rewind();
    if (!player.Play()) return {};
    m_engine.runUntil([this] { return player.status() != CoursewarePlayer::Status::Playing; }, maxFrames);
    player.Pause();   // only when the pass ran out of frames
    return m_state->ticks;
  }

  /// Unloads and steps frames until the unload ended.
  bool Unload() {
    if (!player.Unload()) return false;
    return m_engine.runUntil([this] { return player.status() == CoursewarePlayer::Status::Unloaded; });
  }

  CoursewareTimeline& timeline() { return *player.timeline(); }
  const std::vector<bool>& loadResults() const { return m_state->loaded; }

  CoursewarePlayer player;
  std::string error;

 private:
  struct State {
    std::vector<bool> loaded;
    std::vector<int> ticks;
  };

  bool Take(CoursewareDocumentResult result) {
    player.Take(std::move(result));
    error = player.error();
    return player.timeline() != nullptr;
  }

  engine::Engine& m_engine;
  std::shared_ptr<State> m_state;
};
