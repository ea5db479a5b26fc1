#pragma once
// CoursewareDubbingMode: a game in which the child dubs the lesson. It runs
// through the courseware twice on the same timeline. In the first pass
// (Record) the clock holds 3 frames after each line's start and hands the
// line to the child ("triggerGame"); the window scores it as in the reading
// games and sends the child's recording by "dubbingComplete" [clip, line].
// At the last frame the mode raises "allDubbingComplete", rewinds, waits
// 2 s and plays the lesson again (Playback), starting each recording on the
// tick at which the timeline stands on its line's start frame, neither
// holding nor reporting progress; 1 s after the last frame the game ends,
// without a closing line. The characters' own line audio is muted in both
// passes (their bubbles still show).
//
// A recording is kept under the start frame of the line it was made for,
// not of the line that is current when it arrives: the clip loads after the
// evaluation and the score comes 2 s later, by which time the clock may have
// moved on. A second recording for one start frame replaces the first; one
// for a line that is not among this game's lines (or for none) is dropped.
//
// The recordings play through an audio source on a scene object of the
// mode's own, made when the game starts and destroyed when it ends. Nothing
// of the game runs after EndGame: the 2 s wait and the last second are owned
// timers, held by Pause, and the clock never starts again; a Resume during
// the wait or the last second leaves the clock standing.

#include <map>
#include <memory>

#include "framework/events/ObjectArray.h"
#include "missions/modes/CoursewareGameMode.h"
#include "platform/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace engine

enum class DubbingPhase : int {
  Record = 0,     // the first pass: the child speaks each line
  Playback = 1,   // the second pass: the lesson with the child's recordings
};

class CoursewareDubbingMode : public CoursewareGameMode {
 public:
  static constexpr int TriggerDelayFrames = 3;        // frames after a line's start
  static constexpr float PlaybackDelay = 2.0f;        // from "allDubbingComplete" to the second pass
  static constexpr const char* AudioObjectName = "CoursewareDubbingAudio";

  ~CoursewareDubbingMode() override;

  std::map<int, std::shared_ptr<engine::AudioClip>> recordings;   // by the start frame of the line recorded
  DubbingPhase phase = DubbingPhase::Record;
  core::WeakRef<engine::AudioSource> audioSource;     // plays the recordings; from StartGame until EndGame

  void StartGame(bool isAwakeGame) override;          // no recordings yet, a new audio source, then as the base
  void EndGame() override;                            // timers, listener and audio source gone; then as the base
  void Pause() override;                              // the base's; also holds the wait and the last second
  void Resume() override;                             // the base's; the clock stays standing while they run

  void Init(CoursewareTimeline* timeline) override;   // the base's, every line muted, Record, listening
  bool CheckLineStop() override;                      // first pass: holds and hands over 3 frames into the line
  void Tick() override;                               // TickRecord or TickPlayback by phase

 protected:
  void TickRecord();                                  // the base's tick, whose end starts the playback
  void OnTimelineEnd() override;                      // first pass: StartPlayback; second: the end 1 s later
  void TickPlayback();                                // recordings started, then one frame; the end 1 s later
  void StartPlayback();                               // "allDubbingComplete", rewind, 2 s, then the clock
  void CompletePlayback();                            // EndGame, then onGameEnd(failCount)
  void OnDubbingComplete(const ObjectArray& args);    // [clip, the line it was recorded for]

  void AddListeners();                                // "dubbingComplete" (source Courseware)
  void RemoveListeners();                             // this mode's listener only

 private:
  void DestroyAudioSource();
  bool ClockHeld() const;                             // the wait or the last second runs

  core::WeakRef<engine::SceneObject> m_audioObject;
  Timer::Ptr m_playbackWait;                          // the 2 s before the second pass, owned
  Timer::Ptr m_completeTimer;                         // the last second, owned
  bool m_listening = false;
  bool m_playbackStarted = false;
};
