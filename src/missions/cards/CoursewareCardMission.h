#pragma once
// CoursewareCardMission: a card of the course map played on its courseware
// lesson (scene and role-play cards). The lesson's elements are the scene:
// there is no vehicle, road or monster. Load fetches the card's document
// (its url with every ".txt" removed, gzipped) and has the courseware
// player build its timeline and load its elements; then every game of the
// card runs in turn on that one timeline, each a courseware game mode that
// rewinds it to frame 0. A retry starts again from game 1 with ten lives on
// the same loaded timeline: nothing is fetched or loaded again. The kinds
// differ only in the modes they make (CreateGameMode).
//
// While the lesson plays the mission shows each spoken line's bubble over
// its talker's head (anchorless without a talker) and hands the lesson's
// text area to the scene card window. It listens on the bus with source
// Courseware, as the lesson announces them, and takes off only its own
// listeners: the player listens under the same source.
//
// Failures. A document that does not arrive, is not gzip text, is not JSON
// or is no courseware document, and elements that do not all load, end in
// the load-failure alert, whose button leads back to the course map. Games
// without a mode are left out (logged) before anything is fetched; a card
// left with none fails its load. At 0 lives the mode stays held and 0.2 s
// later "openMissionFailedUI" comes, once per start.
//
// Every callback holds the mission weakly; the failure timer is cancelled by
// a retry and by Unload; a mode's reports count only while it is the
// mission's current mode, so an ended game's late end changes nothing.

#include <functional>
#include <memory>
#include <vector>

#include "content/ContentRef.h"
#include "content/CoursewareData.h"
#include "framework/events/ObjectArray.h"
#include "framework/timers/Timer.h"
#include "missions/GameType.h"
#include "missions/core/CardMission.h"

class CoursewarePlayer;
class CoursewareTimeline;
class DialogueLineBehavior;

class CoursewareCardMission : public CardMission {
 public:
  static constexpr float FailedScreenDelay = 0.2f;   // from the last life to "openMissionFailedUI"
  static constexpr float BubbleHeight = 0.2f;        // the bubble's anchor above the talker's head

  ~CoursewareCardMission() override;

  std::vector<GameType> gamesProfile;                // the card's games in play order; into `games` at Load
  ContentRef<CoursewareData> cardData;               // the card's courseware; `url` names the document
  DialogueLineBehavior* subtitleLine = nullptr;      // the line whose bubble shows; compared, never read
  std::function<void()> onUnloaded;                  // Unload's callback, until everything is released

  void Load() override;
  void Unload(std::function<void()> onUnloaded) override;
  void StartMission(bool isFirstStart) override;     // ends a running game; game 1 with ten lives
  void Pause() override;                             // to the game mode, when there is one
  void Resume() override;
  bool LoseLife(int damage, float delay) override;   // at 0: "openMissionFailedUI" 0.2 s later; delay unused

  /// The card's timeline once its document is built, else none.
  CoursewareTimeline* timeline() const;
  bool IsLoaded() const { return m_loaded; }         // elements loaded, games built, not unloaded

 protected:
  CoursewareCardMission(std::vector<GameType> gamesProfile, ContentRef<CoursewareData> cardData);

  /// Makes the current game's mode, connects it, hands it the timeline and starts it.
  virtual void BeginGame();

  void AddListeners();                               // loading progress, subtitles, text area (source Courseware)
  void RemoveListeners();                            // this mission's listeners only
  void BuildGames();                                 // one CoursewareGameItem per profile entry with a mode
  void OnAllElementsLoaded(bool ok);                 // the player's report: games start, or the alert
  void OnAllElementsUnloaded();                      // everything let go; onUnloaded
  void OnGameEnd(int failCount) override;            // the next game, or Complete
  void OnLoadingProgress(const ObjectArray& args);   // [progress 0..100, speed]
  void OnRefreshSubtitle(const ObjectArray& args);   // [line] shows the bubble, [] hides it
  void OnRefreshTextArea(const ObjectArray& args);   // [text, size, position] or []

 private:
  void EndRunningGame();
  void RaiseMissionFailed();

  std::unique_ptr<CoursewarePlayer> m_player;        // fetches, builds, loads and unloads the lesson
  Timer::Ptr m_failedTimer;                          // the 0.2 s before the failure screen
  bool m_listening = false;
  bool m_loaded = false;
  bool m_failedThisStart = false;                    // "openMissionFailedUI" is on its way for this start
};
