#pragma once
// The courseware player's public entry: what a game mode, the courseware
// missions and the content tools hold to play one lesson. It fetches the
// lesson of a courseware card, builds its timeline, loads its elements and
// then is the timeline's clock: while playing, a looping 0.1 s game-time
// timer steps one frame and refreshes it as playing, until the last frame.
//
//   Open(card) -> Fetching -> Loading -> Ready <-> Playing <-> Paused
//   Take(document) -> Built -> Load -> Loading
//   Loading/Ready/Playing/Paused/Failed -> Unload -> Unloading -> Unloaded
//   a document that cannot be read, or elements that do not load -> Failed
//
// Events. Its own as core::Multicast, each raised on the main thread:
// onLoaded (ok) and onUnloaded in a later frame than the timeline (or the
// document's arrival) announced them; onFrame (the frame a tick moved to)
// and onEnded (the tick that found the last frame; the player is Ready
// there). Their handlers may do anything, the player's destruction
// included. The timeline's refreshes stay bus events with source
// Courseware, as the missions hear them ("refreshSubtitle",
// "refreshTextArea", "refreshImage"; layouts in EventDefine.h); the player
// relays the ones its own calls and ticks cause as typed events
// (onSubtitle, onTextArea, onImage), so another timeline's refreshes never
// reach its listeners. Those arrive inside the timeline's refresh: their
// handlers may read the lesson but must not destroy the player.
//
// The bus names no timeline: one lesson loads at a time in the game, and
// the player takes the load and unload completions it hears while it waits
// for them as its own.
//
// Ownership: the player owns its timeline (the last lesson stays readable
// after unloading, until the next one is taken or the player goes). Timer
// and bus callbacks hold weak handles to the player. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/CoursewareData.h"
#include "courseware/CoursewareDocument.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/ScreenMediaBehaviors.h"
#include "framework/events/EventMgr.h"
#include "framework/events/ObjectArray.h"
#include "framework/timers/Timer.h"
#include "platform/core/Multicast.h"
#include "platform/core/Object.h"

class DialogueLineBehavior;

/// "refreshTextArea" as a value: shown with its text, size and position, or hidden.
struct CoursewareTextArea {
  bool shown = false;
  std::string text;
  int size = 0;
  glm::vec2 position{0.0f};
};

/// "refreshImage" as a value: the picture's url (empty: hide) and the marks covering the frame.
struct CoursewareImage {
  std::string url;
  std::optional<std::vector<ImageMark>> marks;   // none without marks
};

class CoursewarePlayer : public core::Object {
 public:
  enum class Status { Empty, Fetching, Built, Loading, Ready, Playing, Paused, Unloading, Unloaded, Failed };

  CoursewarePlayer();
  /// Stops the clock and leaves the bus; the timeline goes with the player (it unloads what is still loaded).
  ~CoursewarePlayer() override;
  CoursewarePlayer(const CoursewarePlayer&) = delete;
  CoursewarePlayer& operator=(const CoursewarePlayer&) = delete;

  // Loading
  /// Fetches the lesson of a courseware card (its url), builds it and loads its elements (mode 1: stand at the
  /// last frame, else frame 0); onLoaded tells how it ended. False (nothing done) while a lesson is held that is
  /// not unloaded.
  bool Open(const CoursewareData& card, int mode = 0);
  /// Takes a built document (Built) without loading it; a failed one is Failed with its error. False as Open.
  bool Take(CoursewareDocumentResult document);
  /// Loads the taken document's elements; false unless Built. Success ends in RefreshInit, then Ready.
  bool Load(int mode = 0);
  /// Unloads the elements (the timeline stops what runs first) after stopping the clock; false when there is
  /// nothing to unload.
  bool Unload();

  // Playing
  /// From Ready: from the current frame (from frame 0 when at the end), refreshed as a drag unless Seek just did;
  /// from Paused: resumes. False in any other status.
  bool Play();
  /// Holds the pausable behaviours and the clock; false unless Playing.
  bool Pause();
  /// Moves to `frame` (clamped to 0..last) and refreshes as a drag, keeping Playing, Paused or Ready.
  bool Seek(int frame);
  /// Stops the clock and every behaviour and goes back to frame 0 (Ready); false without a loaded lesson.
  bool Stop();

  // State
  Status status() const { return m_status; }
  /// The lesson's timeline, or null before a document was taken.
  CoursewareTimeline* timeline() const { return m_timeline.get(); }
  /// Why the last document failed; empty otherwise.
  const std::string& error() const { return m_error; }
  int currentFrame() const { return m_timeline ? m_timeline->GetCurrentFrame() : 0; }
  int totalFrame() const { return m_timeline ? m_timeline->GetTotalFrame() : 0; }

  core::Multicast<bool> onLoaded;
  core::Multicast<> onUnloaded;
  core::Multicast<int> onFrame;
  core::Multicast<> onEnded;
  core::Multicast<DialogueLineBehavior*> onSubtitle;   // null: the line stopped
  core::Multicast<const CoursewareTextArea&> onTextArea;
  core::Multicast<const CoursewareImage&> onImage;

 private:
  /// Counts the player's own calls into the timeline: refreshes are relayed only inside them.
  class Relaying;

  bool CanTake() const;
  void Retire();                            // the old timeline goes in a later frame, outside its own calls
  void Listen();
  void StopListening();
  void StartClock();
  void StopClock();
  void Tick();
  void OnLoadCompleted(const ObjectArray& args);
  void AnnounceLoaded(bool ok);             // onLoaded in a later frame
  void OnUnloadCompleted(const ObjectArray& args);
  void OnSubtitle(const ObjectArray& args);
  void OnTextArea(const ObjectArray& args);
  void OnImage(const ObjectArray& args);

  std::unique_ptr<CoursewareTimeline> m_timeline;
  Status m_status = Status::Empty;
  std::string m_error;
  int m_loadMode = 0;
  int m_fetchTicket = 0;                    // counts Open and Take calls, so an old document's arrival is dropped
  bool m_needsDrag = true;                  // Play refreshes as a drag first, unless Seek just did
  int m_relaying = 0;
  Timer::Ptr m_clock;
  bool m_listening = false;
  EventMgr::Listener m_onLoad;
  EventMgr::Listener m_onUnload;
  EventMgr::Listener m_onSubtitle;
  EventMgr::Listener m_onTextArea;
  EventMgr::Listener m_onImage;
};
