/*
 * Runs the decoding thread and answers the player's polling. The thread publishes the stream's
 * details, then its sound, then feeds pictures into a queue; frameAt and firstFrame take them out,
 * and the room they make wakes the thread again. State that both sides change is guarded by
 * m_mutex, and m_changed wakes whichever side waits. Pictures are decoded with the mutex free, so
 * each is checked against m_cancel and m_generation before it is queued.
 */
#include "platform/engine/video/DecodeWorker.h"

#include <algorithm>

namespace engine::video {

namespace {

/// A file whose pictures stop this far before its declared length was cut short (a broken download).
bool endsEarly(double reachedMs, double durationMs) { return reachedMs < durationMs * 0.9 - 1000.0; }

}  // namespace

DecodeWorker::DecodeWorker(std::string location, OpenOptions options, bool wantAudio, int ahead)
    : m_location(std::move(location)),
      m_options(options),
      m_wantAudio(wantAudio),
      m_ahead(static_cast<std::size_t>(std::max(ahead, 1))) {
  // Replaces any flag the caller set with the worker's own, so the destructor can break off a
  // blocked read. It must be set before the thread starts, since run opens with these options.
  m_options.cancel = &m_cancel;
  m_opening = core::Dispatcher::main().beginWork();
  m_thread = std::thread([this] { run(); });
}

DecodeWorker::~DecodeWorker() {
  {
    // m_cancel is atomic, yet set under the mutex: otherwise the thread could test its wait
    // condition, miss the notification and sleep on, and join would not return.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancel = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void DecodeWorker::fail(const std::string& why) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_error = why.empty() ? "it cannot be read" : why;
  // A failed opening counts as opened too, so that info(true) wakes up; it then returns an empty
  // m_info.
  m_opened = true;
  m_ended = true;
  m_opening.release();
  m_changed.notify_all();
}

void DecodeWorker::run() {
  std::string why;
  std::unique_ptr<VideoDecoder> decoder = VideoDecoder::open(m_location, m_options, why);
  if (!decoder) {
    fail(why);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_info = decoder->info();
    m_opened = true;
  }
  m_changed.notify_all();
  if (m_wantAudio && decoder->info().hasAudio) {
    // The sound is read whole by a reader of its own, so the mixer holds
    // one clip and the pictures' reader never waits on it.
    std::unique_ptr<VideoDecoder> sound = VideoDecoder::open(m_location, m_options, why);
    DecodedAudio audio;
    // Sound that fails to decode is not reported: m_audio stays empty and the pictures go on.
    if (sound && sound->decodeAudio(audio, why) && !audio.samples.empty()) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_audio = std::move(audio);
    }
  }
  decodeLoop(*decoder);
}

void DecodeWorker::decodeLoop(VideoDecoder& decoder) {
  const double durationMs = decoder.info().durationMs;
  double reachedMs = 0;
  bool anyPicture = false;   // since the opening or the last seek
  std::string why;
  for (;;) {
    int generation = 0;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait(lock, [&] { return m_cancel || m_seekTo || (!m_ended && m_frames.size() < m_ahead); });
      if (m_cancel) return;
      if (m_seekTo) {
        const double to = *m_seekTo;
        m_seekTo.reset();
        // Seeking may read from the location, so the player's calls are not held up meanwhile. A
        // newer seek fills m_seekTo again and is found on the next round.
        lock.unlock();
        if (!decoder.seek(to, why)) {
          fail(why);
          return;
        }
        reachedMs = to;
        anyPicture = to >= durationMs;   // a seek to the very end may find none
        continue;
      }
      generation = m_generation;
    }
    DecodedFrame frame;
    const VideoDecoder::Step step = decoder.nextFrame(frame, why);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cancel) return;
    if (generation != m_generation) continue;   // a seek came in meanwhile: this picture is from before it
    if (step == VideoDecoder::Step::Frame) {
      frame.generation = generation;
      reachedMs = std::max(reachedMs, frame.timeMs);
      anyPicture = true;
      m_frames.push_back(std::move(frame));
      m_opening.release();
    } else if (step == VideoDecoder::Step::End) {
      // A 60000 ms video whose pictures end before 60000 * 0.9 - 1000 = 53000 ms counts as cut
      // short; those already queued can still be taken.
      if (!anyPicture)
        m_error = "none of its pictures decodes";
      else if (endsEarly(reachedMs, durationMs))
        m_error = "its pictures stop at " + std::to_string(static_cast<long long>(reachedMs)) + " ms of " +
                  std::to_string(static_cast<long long>(durationMs)) + " ms: the file is cut short";
      m_ended = true;
      m_opening.release();
    } else {
      m_error = why.empty() ? "it cannot be read" : why;
      m_ended = true;
      m_opening.release();
      m_changed.notify_all();
      return;
    }
    m_changed.notify_all();
  }
}

std::optional<StreamInfo> DecodeWorker::info(bool wait) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (wait) m_changed.wait(lock, [&] { return m_opened; });
  return m_info;
}

std::string DecodeWorker::error() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_error;
}

std::optional<DecodedAudio> DecodeWorker::takeAudio() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::optional<DecodedAudio> audio = std::move(m_audio);
  // A moved-from optional still holds a value, so without the reset a second call would return an
  // emptied clip.
  m_audio.reset();
  return audio;
}

void DecodeWorker::seek(double ms) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The new number makes decodeLoop discard a picture it is decoding right now; clearing m_ended
    // lets a video that ran to its end start again.
    ++m_generation;
    m_frames.clear();
    m_ended = false;
    m_seekTo = ms;
  }
  m_changed.notify_all();
}

std::optional<DecodedFrame> DecodeWorker::frameAt(double ms, bool wait) {
  std::optional<DecodedFrame> due;
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    bool took = false;
    // With 0, 40 and 80 ms queued and ms = 50, this takes 0 and 40, counts 0 as dropped and leaves
    // 80.
    while (!m_frames.empty() && m_frames.front().timeMs <= ms + 1e-6) {
      if (due) ++m_dropped;
      due = std::move(m_frames.front());
      m_frames.pop_front();
      took = true;
    }
    if (took) m_changed.notify_all();   // room in the queue
    // A picture left in the queue is later than ms, which proves that no later due one is still to
    // come.
    if (!wait || !m_frames.empty() || m_ended || !m_error.empty() || m_cancel) break;
    m_changed.wait(lock);
  }
  return due;
}

std::optional<DecodedFrame> DecodeWorker::firstFrame(bool wait) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (wait) m_changed.wait(lock, [&] { return !m_frames.empty() || m_ended || !m_error.empty() || m_cancel; });
  if (m_frames.empty()) return std::nullopt;
  std::optional<DecodedFrame> frame = std::move(m_frames.front());
  m_frames.pop_front();
  m_changed.notify_all();
  return frame;
}

int DecodeWorker::dropped() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dropped;
}

}  // namespace engine::video
