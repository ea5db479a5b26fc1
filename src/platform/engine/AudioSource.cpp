/*
 * Keeps track of what an audio source is playing, worked out from the engine's unscaled clock; no
 * sound is output here. There is one main voice for the assigned clip and a list of one-shots, and
 * each voice has an anchor on the clock from which its position follows. settle() drops voices
 * that are over, and the methods that start, pause or move playback call it before they act. The
 * const queries change nothing and test for the end themselves, so their answers hold between
 * calls of settle().
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace engine {
namespace {

// Clock sums of many frame steps land a hair below the exact instant; a
// clip that is due to start or end in a frame starts or ends in it.
constexpr double kSlack = 1e-7;

bool ended(double elapsed, double length) { return elapsed >= length - kSlack; }

}  // namespace

// A held voice does not count as waiting, even before its start time.
bool AudioSource::Voice::waiting(double now) const { return !held && now < startsAt - kSlack; }

AudioSource::Voice AudioSource::running(std::shared_ptr<AudioClip> clip, float scale, double anchor) {
  Voice voice;
  voice.clip = std::move(clip);
  voice.scale = scale;
  voice.anchor = anchor;
  return voice;
}

double AudioSource::now() const { return engine().clock().unscaledTime; }

// In a loop, 7.5 seconds into a 3 second clip is position 1.5. A remainder within the slack of the
// full length counts as the start of the next pass, so 2.9999999999 gives 0.
double AudioSource::clipPosition(const Voice& v, double now) const {
  const double length = v.clip->length();
  const double elapsed = v.elapsed(now);
  if (m_loop && length > 0) {
    const double position = std::fmod(elapsed, length);
    return ended(position, length) ? 0.0 : position;
  }
  return std::min(elapsed, length);
}

// The scheduled end applies to looping and held voices as well. Without it, a loop ends only if
// its clip has no length.
bool AudioSource::clipOver(const Voice& v, double now) const {
  const double length = v.clip->length();
  if (length <= 0) return true;
  if (v.endsAt && now >= *v.endsAt - kSlack) return true;
  return !m_loop && ended(v.elapsed(now), length);
}

// A main voice that ends also clears m_startAt, so the next play() begins at 0. One-shots are
// judged by their length alone; looping and the scheduled end do not touch them.
void AudioSource::settle() {
  const double t = now();
  if (m_main) {
    if (clipOver(*m_main, t)) {
      m_main.reset();
      m_startAt = 0;
    } else if (m_loop && !m_main->held && !m_main->waiting(t)) {
      // Keep the anchor within one loop so that long runs do not lose precision.
      m_main->anchor = t - clipPosition(*m_main, t);
    }
  }
  std::erase_if(m_oneShots, [t](const Voice& v) { return ended(v.elapsed(t), v.clip->length()); });
}

void AudioSource::hold(Voice& v, double now) {
  if (v.held) return;
  // The position is taken while the voice still counts as running, then frozen; resume() builds a
  // new anchor from it, so the time spent paused is not played.
  v.heldAt = v.elapsed(now);
  v.held = true;
}

void AudioSource::resume(Voice& v, double now) {
  if (!v.held) return;
  v.anchor = v.anchorFor(now, v.heldAt);
  v.held = false;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves its play running. Another clip ends the main voice, but
  // one-shots go on, as each holds its own clip.
  if (clip == m_clip) return;
  settle();
  m_clip = std::move(clip);
  m_main.reset();
  m_startAt = 0;
}

void AudioSource::setLoop(bool loop) {
  // Must come before m_loop changes: otherwise turning looping on would revive a clip that had
  // already run out.
  settle();
  if (m_main && m_loop && !loop) {
    // Going on from the position within the current loop, then ending at the clip's end.
    const double t = now();
    const double position = clipPosition(*m_main, t);
    if (m_main->held) m_main->heldAt = position;
    else m_main->anchor = m_main->anchorFor(t, position);
  }
  m_loop = loop;
}

void AudioSource::setVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::play() {
  if (!m_clip) return;
  if (!isActiveAndEnabled()) {
    core::Log::warning("[Audio] a disabled audio source cannot play");
    return;
  }
  settle();
  const double t = now();
  // Playing while paused resumes instead of restarting, and through unpause() the one-shots go on
  // too. Calling play() on a running clip restarts it at 0.
  if (m_main && m_main->held) {
    unpause();
    return;
  }
  // A play still waiting for its scheduled start begins now, where it was to begin.
  const double start = !m_main ? m_startAt : (m_main->waiting(t) ? m_main->elapsed(t) : 0.0);
  // The anchor is the clock time at which position 0 falls: starting 2 seconds in at clock time 10
  // gives 8.
  m_main = running(m_clip, 1.0f, t - start);
  m_startAt = 0;
  settle();   // a clip of no length is over at once
}

double AudioSource::audioClock() { return Engine::current().clock().unscaledTime; }

void AudioSource::playScheduled(double audioTime) {
  if (!m_clip) return;
  if (!isActiveAndEnabled()) {
    core::Log::warning("[Audio] a disabled audio source cannot play");
    return;
  }
  settle();
  const double t = now();
  // Read before m_main is replaced, so a running or paused clip goes on from its present position.
  // At position 2 with a start at 15, the anchor is 13.
  const double position = time();
  // A time in the past, or one that is not finite, means now.
  const double startsAt = std::isfinite(audioTime) ? std::max(audioTime, t) : t;
  Voice voice = running(m_clip, 1.0f, startsAt - position);
  voice.startsAt = startsAt;
  m_main = voice;
  m_startAt = 0;
  settle();
}

void AudioSource::setScheduledEndTime(double audioTime) {
  settle();
  // Without a main voice the end time is not kept for a later play.
  if (!m_main) return;
  // A time that is no number ends nothing rather than everything.
  if (std::isnan(audioTime)) return;
  m_main->endsAt = audioTime;
  // An end time that has already passed stops the clip at once.
  settle();
}

void AudioSource::pause() {
  settle();
  const double t = now();
  if (m_main) hold(*m_main, t);
  for (Voice& v : m_oneShots) hold(v, t);
}

void AudioSource::unpause() {
  settle();
  const double t = now();
  if (m_main) resume(*m_main, t);
  for (Voice& v : m_oneShots) resume(v, t);
}

// Unlike pause(), this also forgets a start position given to setTime() before playing.
void AudioSource::stop() {
  m_main.reset();
  m_startAt = 0;
  m_oneShots.clear();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || clip->length() <= 0) return;
  if (!isActiveAndEnabled()) {
    core::Log::warning("[Audio] a disabled audio source cannot play");
    return;
  }
  settle();
  // The scale has no upper limit, so a one-shot may be louder than the source's own volume.
  m_oneShots.push_back(running(std::move(clip), std::max(0.0f, volumeScale), now()));
}

bool AudioSource::isPlaying() const {
  const double t = now();
  if (m_main && !m_main->held && !m_main->waiting(t) && !clipOver(*m_main, t)) return true;
  return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                     [t](const Voice& v) { return !v.held && !ended(v.elapsed(t), v.clip->length()); });
}

bool AudioSource::isScheduled() const {
  const double t = now();
  return m_main && m_main->waiting(t) && !clipOver(*m_main, t);
}

bool AudioSource::isPaused() const {
  const double t = now();
  if (m_main && m_main->held && !clipOver(*m_main, t)) return true;
  return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                     [t](const Voice& v) { return v.held && !ended(v.elapsed(t), v.clip->length()); });
}

// Before a play this is the position that play() would start from. A clip that is over reads 0,
// the same as after settle() has removed it.
double AudioSource::time() const {
  const double t = now();
  if (!m_main) return m_startAt;
  if (clipOver(*m_main, t)) return 0;
  return clipPosition(*m_main, t);
}

void AudioSource::setTime(double seconds) {
  settle();
  const double length = m_main ? m_main->clip->length() : (m_clip ? m_clip->length() : 0.0);
  // The upper limit is the clip's length: in a 3 second clip, 5 becomes 3, which ends a running
  // play that does not loop in the settle() below.
  const double position = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, length);
  if (!m_main) {
    m_startAt = position;
    return;
  }
  if (m_main->held) m_main->heldAt = position;
  else m_main->anchor = m_main->anchorFor(now(), position);
  settle();
}

int AudioSource::timeSamples() const {
  const std::shared_ptr<AudioClip>& clip = m_main ? m_main->clip : m_clip;
  if (!clip) return 0;
  // The small addition undoes rounding in the product: 0.29 x 100 comes out just below 29 and
  // would be floored to 28.
  return static_cast<int>(std::floor(time() * clip->frequency() + 1e-9));
}

// Paused voices are listed with their held flag set; a main voice still waiting for its start is
// left out.
std::vector<AudioVoice> AudioSource::voices() const {
  const double t = now();
  std::vector<AudioVoice> out;
  if (m_main && !m_main->waiting(t) && !clipOver(*m_main, t))
    out.push_back(AudioVoice{m_main->clip, clipPosition(*m_main, t), m_volume, false, m_main->held});
  for (const Voice& v : m_oneShots)
    if (!ended(v.elapsed(t), v.clip->length()))
      out.push_back(AudioVoice{v.clip, v.elapsed(t), m_volume * v.scale, true, v.held});
  return out;
}

// Paused one-shots count as well; only those that have run out are left out.
int AudioSource::oneShotCount() const {
  const double t = now();
  return static_cast<int>(std::count_if(m_oneShots.begin(), m_oneShots.end(),
                                        [t](const Voice& v) { return !ended(v.elapsed(t), v.clip->length()); }));
}

}  // namespace engine
