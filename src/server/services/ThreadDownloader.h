#pragma once
// Downloads one file over HTTP(S) on a worker thread of its own, for code
// that wants a file on disk without holding it in memory (the content of
// the game goes through the resource manager instead). Both listeners run
// on the main thread, through the main-thread dispatcher, so they may touch
// the game and the UI.
//
// The body is written to savePath + ".tmp" and moved onto savePath only
// when it is complete, so no half file ever stands under the final name
// and an older file there survives a failed download. A failure (no
// connection, an HTTP error status, a write error) is caught on the worker
// and logged; the partial file is removed and no listener is called.
//
// Progress: with a progress listener, `percent` follows the bytes received
// against the declared length after every 1024-byte block; the listener
// gets the latest percentage each time it passes a whole percent, at most
// once per frame (a main thread busy for a while sees the newest value,
// not a backlog of blocks), and 100 before the completion. Without a
// declared length it gets 100 once, at the end.
// Without a listener `percent` stays 0.
//
// One download at a time: a second AsyDownLoad while one runs is refused
// and logged. Destruction aborts a running transfer, then joins.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/utils/IHasEvents.h"
#include "platform/core/Multicast.h"

namespace net {
class StreamedGet;
}

class ThreadDownloader : public IHasEvents {
 public:
  using ProgressListener = std::function<void(float)>;

  ThreadDownloader();
  ~ThreadDownloader() override;                                  // aborts a running transfer, then joins
  ThreadDownloader(const ThreadDownloader&) = delete;
  ThreadDownloader& operator=(const ThreadDownloader&) = delete;

  /// Starts downloading `url` into `savePath` on a new worker thread and returns at once; refused (logged) while one runs.
  void AsyDownLoad(std::string savePath, std::string url, core::Handler<const std::string&> callback,
                   ProgressListener progressFlag = nullptr);
  float Percent() const { return percent.load(); }
  void Percent(float value) { percent = value; }
  bool isRunning() const { return m_running; }                   // from AsyDownLoad until its end reached the main thread
  std::vector<NamedEvent> namedEvents() override;

  std::string savePath;                                          // the file being written
  core::Multicast<const std::string&> OnDownloadCompleted;       // the path, once complete; emptied after the call
  std::thread thread;                                            // the worker of the running download
  ProgressListener progress;                                     // the percentage, on the main thread

 private:
  struct Life {
    ThreadDownloader* self;
  };
  /// The worker: the transfer into the ".tmp" file, then its end posted to the main thread.
  void AsyDownLoadWithThread(std::string path, net::StreamedGet* get, bool reportProgress, std::weak_ptr<Life> life);
  void reportPercent(float value, const std::weak_ptr<Life>& life);                               // worker: the latest value, posted unless one is pending
  void Callback(const std::string& path);                        // main thread: the listeners, then they are dropped

  std::atomic<float> percent{0.0f};
  std::shared_ptr<Life> m_life;                                  // posted jobs hold it weakly: none runs after destruction
  std::unique_ptr<net::StreamedGet> m_get;                       // the running transfer, for abort()
  std::atomic<bool> m_progressPending{false};
  int m_postedWhole = -1;                                        // worker: the whole percent last posted
  bool m_running = false;                                        // main thread only
};
