#pragma once
// The thread that reads one video for a player: it opens the location,
// decodes the whole sound track (when asked), then decodes and converts
// pictures a few ahead into a bounded queue. The player polls it from its
// update on the main thread; nothing is called back, so a player that goes
// away only has to destroy its worker, which stops and joins the thread.
// Seeks are numbered: pictures decoded for an older seek are never handed out.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Dispatcher.h"
#include "platform/engine/video/VideoDecoder.h"

namespace engine::video {

class DecodeWorker {
 public:
  /// Starts reading `location`; `wantAudio` decodes its sound too. `ahead` pictures are decoded ahead at most.
  DecodeWorker(std::string location, OpenOptions options, bool wantAudio, int ahead = 4);
  /// Abandons any read in progress and joins the thread.
  ~DecodeWorker();
  DecodeWorker(const DecodeWorker&) = delete;
  DecodeWorker& operator=(const DecodeWorker&) = delete;

  /// What the container holds, once opened; with `wait`, blocks until it is opened or has failed.
  std::optional<StreamInfo> info(bool wait);
  /// Why reading failed; "" while it has not.
  std::string error();
  /// The sound track once decoded (taken once); none before, or without sound.
  std::optional<DecodedAudio> takeAudio();
  /// Starts over from the picture showing ms; the queue is emptied at once.
  void seek(double ms);
  /// The first picture after the opening or a seek, whatever its time; with `wait`, blocks until there is one (or the end or a failure).
  std::optional<DecodedFrame> firstFrame(bool wait);
  /// The latest picture due at ms that is newer than any handed out, dropping
  /// older due ones. With `wait`, blocks until the picture after ms is decoded
  /// (or the end or a failure), so the answer is exact.
  std::optional<DecodedFrame> frameAt(double ms, bool wait);
  /// The pictures decoded on time but dropped because a later one was due.
  int dropped();

 private:
  void run();
  void decodeLoop(VideoDecoder& decoder);
  void fail(const std::string& why);

  std::string m_location;
  OpenOptions m_options;
  bool m_wantAudio;
  std::size_t m_ahead;
  std::atomic<bool> m_cancel{false};

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::optional<StreamInfo> m_info;
  std::string m_error;
  bool m_opened = false;            // opening finished (m_info or m_error set)
  std::optional<DecodedAudio> m_audio;
  std::deque<DecodedFrame> m_frames;
  bool m_ended = false;             // no more pictures until a seek
  int m_generation = 0;
  std::optional<double> m_seekTo;   // a seek for the thread to make
  int m_dropped = 0;
  // Held until the first picture or a failure, so a loop that steps frames
  // (Engine::runUntil) waits for the opening instead of running past it.
  core::Dispatcher::WorkToken m_opening;

  std::thread m_thread;             // last: it starts with everything above in place
};

}  // namespace engine::video
