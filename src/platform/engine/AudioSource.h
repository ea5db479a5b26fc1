#pragma once
// A component that plays audio clips on its scene object. There is no
// sound device: a source only keeps time. What it plays is worked out from
// the engine's clock whenever it is asked, so a clip of length L that
// starts in one frame is over in the first frame that begins L seconds
// later, whatever the order of components.
//
// Sources run on unscaled time, as a sound device does: the time scale
// (0 while the game is paused by it) neither stops nor stretches sound.
// Code that must wait for a clip on game time keeps its own timer.
//
// A source has one clip of its own (play, pause, stop, loop, seek) and any
// number of one-shots (playOneShot) that overlap each other and the clip,
// never loop, and end by themselves or with stop(). pause() holds
// everything that plays; unpause() goes on from there. A source that is
// disabled, or whose object is deactivated, stops, and plays nothing until
// it is active and enabled again.
//
// The audio clock (audioClock) is the engine's unscaled time. The clip's
// play can be scheduled on it: playScheduled starts it at a given clock
// time (at once when that time has come), and setScheduledEndTime ends it
// at another, whether it sounds or is held by pause then.

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace engine {

/// One sound a source is playing or holding, as tests and meters see it.
struct AudioVoice {
  std::shared_ptr<AudioClip> clip;
  double time = 0;        // seconds into the clip
  float volume = 1;       // the source's volume times the one-shot's scale
  bool oneShot = false;
  bool paused = false;
};

class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
  void setClip(std::shared_ptr<AudioClip> clip);   // another clip ends the clip's play (one-shots go on)
  bool loop() const { return m_loop; }
  void setLoop(bool loop);                         // takes effect on what plays now
  float volume() const { return m_volume; }
  void setVolume(float volume);                    // clamped to 0..1

  /// Starts the clip: a paused source goes on where it was held (as
  /// unpause), a playing one starts over, a stopped one starts at the time
  /// set while stopped (0 unless setTime was called). Nothing without a clip.
  void play();
  void pause();                                    // holds the clip and every one-shot
  void unpause();                                  // resumes what pause held
  void stop();                                     // ends the clip and every one-shot; time back to 0
  /// Starts the clip at `audioTime` on the audio clock (at once when that
  /// time has passed), from the clip's position now: where it plays or is
  /// held, else the time set while stopped. Nothing without a clip.
  void playScheduled(double audioTime);
  /// Ends the clip's current play (sounding, held or waiting) at `audioTime`; nothing when it is not playing.
  void setScheduledEndTime(double audioTime);
  /// Seconds on the audio clock: the engine's unscaled time.
  static double audioClock();
  /// Plays `clip` once over whatever plays, at volume() * volumeScale.
  void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  bool isPlaying() const;                          // the clip or a one-shot sounds now (not held)
  bool isPaused() const;                           // something is held by pause
  bool isScheduled() const;                        // the clip's play waits for its scheduled start
  double time() const;                             // the clip's position in seconds (0 when stopped)
  void setTime(double seconds);                    // clamped to the clip; a stopped source starts there
  int timeSamples() const;                         // time() in sample frames of the clip
  std::vector<AudioVoice> voices() const;          // the clip first (not while waiting), then one-shots in order of start
  int oneShotCount() const;                        // one-shots sounding or held

 protected:
  void onDisable() override { stop(); }

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float scale = 1;
    bool held = false;
    double anchor = 0;     // clock time at which the voice was at 0 (while running)
    double heldAt = 0;     // seconds into the clip (while held)
    double startsAt = -std::numeric_limits<double>::infinity();   // clock time it begins to sound
    std::optional<double> endsAt;                                 // clock time its play ends
    bool waiting(double now) const;   // not sounding yet: its scheduled start is still to come
    // Stands at its start position until it begins to sound.
    double elapsed(double now) const { return held ? heldAt : std::max(now, startsAt) - anchor; }
    double anchorFor(double now, double position) const { return std::max(now, startsAt) - position; }
  };

  /// A voice sounding from `anchor` on the clock, with no scheduled start or end.
  static Voice running(std::shared_ptr<AudioClip> clip, float scale, double anchor);

  double now() const;                              // the unscaled clock
  double clipPosition(const Voice& v, double now) const;   // with looping applied
  bool clipOver(const Voice& v, double now) const;
  void settle();                                   // drops what has ended before a change
  void hold(Voice& v, double now);
  void resume(Voice& v, double now);

  std::shared_ptr<AudioClip> m_clip;
  bool m_loop = false;
  float m_volume = 1;
  std::optional<Voice> m_main;                     // the clip while playing or held
  double m_startAt = 0;                            // where a stopped clip starts
  std::vector<Voice> m_oneShots;
};

}  // namespace engine
