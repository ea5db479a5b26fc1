#include "server/services/ThreadDownloader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "framework/utils/UtilsFile.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/StreamedGet.h"

namespace {

/// The partial file of a download: closed when it goes, removed unless kept.
class PartFile {
 public:
  explicit PartFile(std::string path) : m_path(std::move(path)) {}
  ~PartFile() {
    if (m_file) std::fclose(m_file);
    if (!m_kept) {
      std::error_code ignored;
      std::filesystem::remove(m_path, ignored);
    }
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  void write(const char* data, std::size_t size) {
    open();
    if (size > 0 && std::fwrite(data, 1, size, m_file) != size) throw std::runtime_error("cannot write " + m_path);
  }
  /// Closes the file and moves it onto `target`, replacing what stood there.
  void moveTo(const std::string& target) {
    open();   // an empty body still gives a file
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (closed != 0) throw std::runtime_error("cannot write " + m_path);
    std::filesystem::rename(m_path, target);
    m_kept = true;
  }

 private:
  void open() {
    if (m_file) return;
    m_file = std::fopen(m_path.c_str(), "wb");
    if (!m_file) throw std::runtime_error("cannot create " + m_path);
  }

  std::string m_path;
  std::FILE* m_file = nullptr;
  bool m_kept = false;
};

}  // namespace

ThreadDownloader::ThreadDownloader() : m_life(std::make_shared<Life>(Life{this})) {}

ThreadDownloader::~ThreadDownloader() {
  m_life.reset();
  if (m_get) m_get->abort();
  if (thread.joinable()) thread.join();
}

std::vector<NamedEvent> ThreadDownloader::namedEvents() { return {{"OnDownloadCompleted", OnDownloadCompleted}}; }

void ThreadDownloader::AsyDownLoad(std::string path, std::string url, core::Handler<const std::string&> callback,
                                   ProgressListener progressFlag) {
  if (m_running) {
    core::Log::warning("[ThreadDownloader] a download is already running; the new one is refused");
    return;
  }
  // The worker of a finished download has posted its end and is leaving.
  if (thread.joinable()) thread.join();
  savePath = std::move(path);
  OnDownloadCompleted.add(std::move(callback));
  progress = std::move(progressFlag);
  m_progressPending = false;
  m_postedWhole = -1;
  // Read here, on the main thread, which also sets libcurl up before the worker uses it.
  m_get = std::make_unique<net::StreamedGet>(std::move(url), net::HttpClient::instance().caFile());
  // Taken here, not on the worker: a frame loop waiting for the end must see the work from the start.
  core::Dispatcher::WorkToken work = core::Dispatcher::main().beginWork();
  try {
    thread = std::thread([this, target = savePath, get = m_get.get(), reportProgress = static_cast<bool>(progress),
                          life = std::weak_ptr<Life>(m_life), work = std::move(work)]() mutable {
      AsyDownLoadWithThread(target, get, reportProgress, life);
      work.release();
    });
  } catch (const std::exception& e) {
    core::Log::error(std::string("[ThreadDownloader] the download could not start: ") + e.what());
    OnDownloadCompleted.clear();
    return;
  }
  m_running = true;
}

void ThreadDownloader::AsyDownLoadWithThread(std::string path, net::StreamedGet* get, bool reportProgress,
                                             std::weak_ptr<Life> life) {
  bool complete = false;
  try {
    percent = 0.0f;
    Utils::CreateDirectory(path);
    PartFile part(path + ".tmp");
    std::uint64_t received = 0;
    bool lengthKnown = false;
    const net::StreamedGet::Result result =
        get->run([&](std::span<const char> block, std::optional<std::uint64_t> length) {
          if (reportProgress && length && *length > 0) {
            lengthKnown = true;
            received += block.size();
            const double share = static_cast<double>(received) / static_cast<double>(*length);
            reportPercent(static_cast<float>(std::min(share, 1.0) * 100.0), life);
          }
          part.write(block.data(), block.size());
        });
    if (!result.ok) throw std::runtime_error(result.error);
    part.moveTo(path);
    if (reportProgress && !lengthKnown) reportPercent(100.0f, life);
    complete = true;
  } catch (const std::exception& e) {
    core::Log::error(std::string("[ThreadDownloader] the download failed: ") + e.what());
  } catch (...) {
    core::Log::error("[ThreadDownloader] the download failed");
  }
  core::Dispatcher::main().post([life, path, complete] {
    auto alive = life.lock();
    if (!alive) return;
    ThreadDownloader* self = alive->self;
    self->m_running = false;
    if (complete) self->Callback(path);
  });
}

void ThreadDownloader::reportPercent(float value, const std::weak_ptr<Life>& life) {
  percent = value;
  // Waking the main thread for every block cost a third of a loopback download's time.
  const int whole = static_cast<int>(value);
  if (whole == m_postedWhole) return;
  m_postedWhole = whole;
  if (m_progressPending.exchange(true)) return;   // the job already posted reads the newest value
  core::Dispatcher::main().post([life] {
    auto alive = life.lock();
    if (!alive) return;
    ThreadDownloader* self = alive->self;
    self->m_progressPending = false;
    // A copy: the listener may destroy the downloader.
    ProgressListener listener = self->progress;
    if (listener) listener(self->percent.load());
  });
}

void ThreadDownloader::Callback(const std::string& path) {
  // Dropped before the call, so a listener may start the next download or destroy this one.
  core::Multicast<const std::string&> listeners = OnDownloadCompleted;
  Utils::ClearEvents(this, "OnDownloadCompleted");
  listeners.invoke(path);
}
