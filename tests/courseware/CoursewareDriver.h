#pragma once
// Plays a courseware document the way the courseware missions will: fetch
// the text (gzipped, ".txt" removed from the address) or take it as it is,
// build the timeline, load all elements and wait for the completion event,
// RefreshInit; then for each pass Rewind and RefreshDrag, and on every
// 0.1 s tick of a game-time timer StepFrame(false) and RefreshPlay(Play)
// until IsAtEnd. Frames are stepped on the engine's simulated clock.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "courseware/CoursewareDocument.h"
#include "courseware/CoursewareTimeline.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/timers/Timer.h"
#include "platform/engine/Engine.h"

class CoursewareDriver {
 public:
  explicit CoursewareDriver(engine::Engine& engine) : m_engine(engine), m_state(std::make_shared<State>()) {
    std::weak_ptr<State> weak = m_state;
    m_onLoaded = EventMgr::Listener([weak](const ObjectArray& args) {
      if (auto state = weak.lock()) state->loaded.push_back(std::any_cast<bool>(args.at(0)));
    });
    m_onUnloaded = EventMgr::Listener([weak](const ObjectArray&) {
      if (auto state = weak.lock()) ++state->unloaded;
    });
    EventMgr::Instance().AddEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_onLoaded,
                                          EventSource::Courseware);
    EventMgr::Instance().AddEventListener(EventDefine::UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_onUnloaded,
                                          EventSource::Courseware);
  }
  ~CoursewareDriver() {
    Timer::Cancel(m_ticker);
    EventMgr::Instance().RemoveEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_onLoaded);
    EventMgr::Instance().RemoveEventListener(EventDefine::UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_onUnloaded);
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

  /// LoadElements(mode), steps frames until the completion event, then RefreshInit when it succeeded.
  bool Load(int mode = 0) {
    std::size_t before = m_state->loaded.size();
    m_timeline->LoadElements(mode);
    const State* state = m_state.get();
    if (!m_engine.runUntil([state, before] { return state->loaded.size() > before; })) return false;
    if (!m_state->loaded.back()) return false;
    m_timeline->RefreshInit();
    return true;
  }

  /// One pass: Rewind and RefreshDrag, then a tick every 0.1 s until IsAtEnd.
  /// Returns the frames the ticks moved to, in order.
  std::vector<int> PlayPass(int maxFrames = 100000) {
    m_timeline->Rewind();
    m_timeline->RefreshDrag();
    m_state->ticks.clear();
    std::weak_ptr<State> weak = m_state;
    CoursewareTimeline* timeline = m_timeline.get();
    core::WeakRef<CoursewareTimeline> handle(timeline);
    m_ticker = Timer::Register(0.1f, [weak, handle] {
      auto state = weak.lock();
      CoursewareTimeline* playing = handle.get();
      if (!state || !playing || playing->IsAtEnd()) return;
      playing->StepFrame(false);
      playing->RefreshPlay(RefreshState::Play);
      state->ticks.push_back(playing->GetCurrentFrame());
    }, true);
    m_engine.runUntil([timeline] { return timeline->IsAtEnd(); }, maxFrames);
    Timer::Cancel(m_ticker);
    m_ticker = nullptr;
    return m_state->ticks;
  }

  /// UnloadElements and steps frames until "unloadAllElementsAssetCompleted".
  bool Unload() {
    int before = m_state->unloaded;
    m_timeline->UnloadElements();
    const State* state = m_state.get();
    return m_engine.runUntil([state, before] { return state->unloaded > before; });
  }

  CoursewareTimeline& timeline() { return *m_timeline; }
  const std::vector<bool>& loadResults() const { return m_state->loaded; }

  std::unique_ptr<CoursewareTimeline> m_timeline;
  std::string error;

 private:
  struct State {
    std::vector<bool> loaded;
    int unloaded = 0;
    std::vector<int> ticks;
  };

  bool Take(CoursewareDocumentResult result) {
    error = result.error;
    m_timeline = std::move(result.timeline);
    return m_timeline != nullptr;
  }

  engine::Engine& m_engine;
  std::shared_ptr<State> m_state;
  EventMgr::Listener m_onLoaded;
  EventMgr::Listener m_onUnloaded;
  Timer::Ptr m_ticker;
};
