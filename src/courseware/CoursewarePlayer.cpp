/*
 * Drives one timeline through fetching, loading, playing and unloading, with m_status deciding
 * which calls are accepted. Requests go down as direct calls to the timeline, and its answers come
 * back over the event bus, sometimes before the call has returned, so the status is set before
 * each load or unload starts. Refresh events are passed on only while m_relaying is above zero.
 * Work that could destroy the timeline or the player inside one of their own calls is posted to
 * the main dispatcher, and callbacks check a weak handle first.
 */
#include "courseware/CoursewarePlayer.h"

#include <algorithm>
#include <any>
#include <utility>

#include "courseware/behaviours/AudioBehaviors.h"
#include "framework/events/EventDefine.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Log.h"

namespace {
constexpr float kFrameSeconds = 0.1f;   // one timeline frame
}  // namespace

// A scope guard with a count instead of a flag, because scopes nest: a load that completes inside
// Load opens a second one in OnLoadCompleted, and the count goes 1, 2, 1, 0. It keeps a reference
// to the player, so the player must outlive the scope.
class CoursewarePlayer::Relaying {
 public:
  explicit Relaying(CoursewarePlayer& player) : m_player(player) { ++m_player.m_relaying; }
  ~Relaying() { --m_player.m_relaying; }
  Relaying(const Relaying&) = delete;
  Relaying& operator=(const Relaying&) = delete;

 private:
  CoursewarePlayer& m_player;
};

CoursewarePlayer::CoursewarePlayer() = default;

CoursewarePlayer::~CoursewarePlayer() {
  StopClock();
  StopListening();
  // Whatever the timeline does on its way out is no longer this player's business.
  m_timeline.reset();
}

// ---- loading -------------------------------------------------------------------

bool CoursewarePlayer::CanTake() const {
  // Failed is accepted even when a timeline is still held after a failed load; Retire then
  // discards it. A running fetch refuses, so a second Open must wait for the first to arrive.
  switch (m_status) {
    case Status::Empty:
    case Status::Built:
    case Status::Unloaded:
    case Status::Failed:
      return true;
    default:
      return false;
  }
}

bool CoursewarePlayer::Open(const CoursewareData& card, int mode) {
  if (!CanTake()) {
    core::Log::warning("[Courseware] " + card.url + " waits: another lesson is still held");
    return false;
  }
  // The old timeline leaves at once, so timeline() is null during the fetch.
  Retire();
  m_error.clear();
  m_status = Status::Fetching;
  m_loadMode = mode;
  // The ticket and the Fetching status must both be in place before Load, since the callback drops
  // any arrival that does not match them.
  const int ticket = ++m_fetchTicket;
  core::WeakRef<CoursewarePlayer> self(this);
  CoursewareDocument::Load(card.url, [self, ticket](CoursewareDocumentResult document) {
    CoursewarePlayer* player = self.get();
    if (!player || player->m_fetchTicket != ticket || player->m_status != Status::Fetching) return;
    // Read before the document is moved into Take.
    const bool built = document.ok();
    player->m_status = Status::Empty;   // so that Take accepts the arrival
    player->Take(std::move(document));
    // A built document is announced when its elements complete; one that failed raises no load
    // event, so it is announced right here.
    if (built) {
      player->Load(player->m_loadMode);
      return;
    }
    player->AnnounceLoaded(false);
  });
  return true;
}

bool CoursewarePlayer::Take(CoursewareDocumentResult document) {
  if (!CanTake()) return false;
  ++m_fetchTicket;
  // Must come before the assignment below, which would otherwise destroy the old timeline on the
  // spot.
  Retire();
  m_timeline = std::move(document.timeline);
  m_error = std::move(document.error);
  m_needsDrag = true;
  if (!m_timeline) {
    m_status = Status::Failed;
    return true;
  }
  m_status = Status::Built;
  Listen();
  return true;
}

bool CoursewarePlayer::Load(int mode) {
  if (m_status != Status::Built) return false;
  // Set before LoadElements: a lesson without elements completes inside that call, and
  // OnLoadCompleted ignores a completion that finds any other status.
  m_status = Status::Loading;
  m_needsDrag = true;
  Relaying relaying(*this);
  m_timeline->LoadElements(mode);
  return true;
}

bool CoursewarePlayer::Unload() {
  switch (m_status) {
    case Status::Loading:
    case Status::Ready:
    case Status::Playing:
    case Status::Paused:
    case Status::Failed:
      break;
    default:
      return false;
  }
  // Failed covers two cases: elements that did not load leave a timeline to unload, an unreadable
  // document leaves none.
  if (!m_timeline) return false;
  StopClock();
  m_status = Status::Unloading;
  Relaying relaying(*this);
  m_timeline->UnloadElements();
  return true;
}

void CoursewarePlayer::Retire() {
  if (!m_timeline) return;
  // The caller may be inside one of the old timeline's own events.
  std::shared_ptr<CoursewareTimeline> old(std::move(m_timeline));
  core::Dispatcher::main().post([old] {});
}

// ---- playing -------------------------------------------------------------------

bool CoursewarePlayer::Play() {
  // Resuming skips the drag refresh: the behaviours go on from where they were held, and a Seek
  // made during the pause has already refreshed them.
  if (m_status == Status::Paused) {
    {
      Relaying relaying(*this);
      m_timeline->Resume();
    }
    m_status = Status::Playing;
    StartClock();
    return true;
  }
  if (m_status != Status::Ready) return false;
  // Starting over needs a fresh drag even if a Seek to the last frame has just cleared the flag.
  if (m_timeline->IsAtEnd()) {
    m_timeline->Rewind();
    m_needsDrag = true;
  }
  if (m_needsDrag) {
    Relaying relaying(*this);
    m_timeline->RefreshDrag();
    m_needsDrag = false;
  }
  m_status = Status::Playing;
  StartClock();
  return true;
}

bool CoursewarePlayer::Pause() {
  if (m_status != Status::Playing) return false;
  StopClock();
  m_status = Status::Paused;
  Relaying relaying(*this);
  m_timeline->Pause();
  return true;
}

bool CoursewarePlayer::Seek(int frame) {
  if (m_status != Status::Ready && m_status != Status::Playing && m_status != Status::Paused) return false;
  // With a last frame of 50, 80 becomes 50 and -3 becomes 0. The inner max keeps the upper bound
  // from falling below the lower one, which std::clamp does not allow. The clock is left alone, so
  // a playing lesson steps on from the new frame.
  m_timeline->SetCurrentFrame(std::clamp(frame, 0, std::max(0, m_timeline->GetTotalFrame())));
  Relaying relaying(*this);
  m_timeline->RefreshDrag();
  m_needsDrag = false;
  return true;
}

bool CoursewarePlayer::Stop() {
  if (m_status != Status::Ready && m_status != Status::Playing && m_status != Status::Paused) return false;
  StopClock();
  m_status = Status::Ready;
  {
    Relaying relaying(*this);
    // Before Rewind, because each behaviour is stopped with the frame it was playing at.
    m_timeline->StopAll();
  }
  m_timeline->Rewind();
  m_needsDrag = true;
  return true;
}

void CoursewarePlayer::StartClock() {
  // Cancelling first keeps it to one running timer; two would step the lesson at double speed.
  StopClock();
  core::WeakRef<CoursewarePlayer> self(this);
  m_clock = Timer::Register(kFrameSeconds, [self] {
    if (CoursewarePlayer* player = self.get()) player->Tick();
  }, true);
}

void CoursewarePlayer::StopClock() {
  Timer::Cancel(m_clock);
  m_clock = nullptr;
}

// Steps first, then refreshes, so the starting frame is shown by Play's drag and not by a tick.
// With a last frame of 10, the tick from 9 to 10 raises onFrame(10) and goes on to onEnded. After
// a Seek to the last frame, the next tick raises onEnded alone.
void CoursewarePlayer::Tick() {
  if (m_status != Status::Playing || !m_timeline) return;
  if (!m_timeline->IsAtEnd()) {
    {
      // The scope closes before onFrame: a handler may destroy the player, and the guard would
      // then count down in freed memory.
      Relaying relaying(*this);
      m_timeline->StepFrame(false);
      m_timeline->RefreshPlay(RefreshState::Play);
    }
    core::WeakRef<CoursewarePlayer> self(this);
    onFrame.invoke(m_timeline->GetCurrentFrame());
    // A handler may have paused, stopped, sought, unloaded or ended the player.
    if (!self || m_status != Status::Playing || !m_timeline->IsAtEnd()) return;
  }
  StopClock();
  // Ready before onEnded, so a handler can call Play to start the lesson again.
  m_status = Status::Ready;
  m_needsDrag = true;
  onEnded.invoke();   // last: a handler may end the player
}

// ---- the bus -------------------------------------------------------------------

void CoursewarePlayer::Listen() {
  // The old listeners are removed before the fields are overwritten, since removal needs the same
  // objects that were added.
  StopListening();
  // Bound to this object: the bus skips the handlers once the player is gone.
  m_onLoad = EventMgr::Listener::bind(this, &CoursewarePlayer::OnLoadCompleted);
  m_onUnload = EventMgr::Listener::bind(this, &CoursewarePlayer::OnUnloadCompleted);
  m_onSubtitle = EventMgr::Listener::bind(this, &CoursewarePlayer::OnSubtitle);
  m_onTextArea = EventMgr::Listener::bind(this, &CoursewarePlayer::OnTextArea);
  m_onImage = EventMgr::Listener::bind(this, &CoursewarePlayer::OnImage);
  EventMgr& bus = EventMgr::Instance();
  bus.AddEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_onLoad, EventSource::Courseware);
  bus.AddEventListener(EventDefine::UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_onUnload, EventSource::Courseware);
  bus.AddEventListener(EventDefine::REFRESH_SUBTITLE, m_onSubtitle, EventSource::Courseware);
  bus.AddEventListener(EventDefine::REFRESH_TEXT_AREA, m_onTextArea, EventSource::Courseware);
  bus.AddEventListener(EventDefine::REFRESH_IMAGE, m_onImage, EventSource::Courseware);
  m_listening = true;
}

void CoursewarePlayer::StopListening() {
  if (!m_listening) return;
  EventMgr& bus = EventMgr::Instance();
  bus.RemoveEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_onLoad);
  bus.RemoveEventListener(EventDefine::UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_onUnload);
  bus.RemoveEventListener(EventDefine::REFRESH_SUBTITLE, m_onSubtitle);
  bus.RemoveEventListener(EventDefine::REFRESH_TEXT_AREA, m_onTextArea);
  bus.RemoveEventListener(EventDefine::REFRESH_IMAGE, m_onImage);
  m_listening = false;
}

void CoursewarePlayer::OnLoadCompleted(const ObjectArray& args) {
  if (m_status != Status::Loading) return;
  // The pointer form of any_cast gives null for another type, so a missing or non-bool argument
  // counts as a failed load.
  const bool* reported = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
  const bool ok = reported && *reported;
  if (ok) {
    m_status = Status::Ready;
    // Needs its own scope, as a completion that arrives later comes outside any call of the
    // player. This runs inside the timeline's completion event, when its behaviours are already
    // bound to their elements.
    Relaying relaying(*this);
    m_timeline->RefreshInit();
  } else {
    m_status = Status::Failed;
    m_error = "the lesson's elements did not all load";
  }
  AnnounceLoaded(ok);
}

void CoursewarePlayer::AnnounceLoaded(bool ok) {
  core::WeakRef<CoursewarePlayer> self(this);
  // By the time this runs the status may have moved on; `ok` still tells how that load ended.
  core::Dispatcher::main().post([self, ok] {
    if (CoursewarePlayer* player = self.get()) player->onLoaded.invoke(ok);
  });
}

void CoursewarePlayer::OnUnloadCompleted(const ObjectArray&) {
  if (m_status != Status::Unloading) return;
  m_status = Status::Unloaded;
  m_needsDrag = true;
  core::WeakRef<CoursewarePlayer> self(this);
  core::Dispatcher::main().post([self] {
    if (CoursewarePlayer* player = self.get()) player->onUnloaded.invoke();
  });
}

void CoursewarePlayer::OnSubtitle(const ObjectArray& args) {
  if (m_relaying == 0) return;
  // The argument holds a pointer, so the cast gives a pointer to that pointer. No argument,
  // another type and a stored null all reach the listeners as null.
  DialogueLineBehavior* const* line = args.empty() ? nullptr : std::any_cast<DialogueLineBehavior*>(&args[0]);
  onSubtitle.invoke(line ? *line : nullptr);
}

void CoursewarePlayer::OnTextArea(const ObjectArray& args) {
  if (m_relaying == 0) return;
  CoursewareTextArea area;
  // All three values must be there with exactly these types; otherwise the default area goes out,
  // which means hidden.
  if (args.size() >= 3) {
    const auto* text = std::any_cast<std::string>(&args[0]);
    const auto* size = std::any_cast<int>(&args[1]);
    const auto* position = std::any_cast<glm::vec2>(&args[2]);
    if (text && size && position) area = {true, *text, *size, *position};
  }
  onTextArea.invoke(area);
}

void CoursewarePlayer::OnImage(const ObjectArray& args) {
  if (m_relaying == 0) return;
  CoursewareImage image;
  if (!args.empty()) {
    if (const auto* url = std::any_cast<std::string>(&args[0])) image.url = *url;
  }
  if (args.size() >= 2) {
    // The stored type is the optional itself, so a bare vector would not match and the image would
    // go out without marks.
    if (const auto* marks = std::any_cast<std::optional<std::vector<ImageMark>>>(&args[1])) image.marks = *marks;
  }
  onImage.invoke(image);
}
