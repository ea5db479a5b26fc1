/*
 * Speaks a text from its cached WAV file when there is one, and otherwise has the client
 * synthesise it and then writes the file. An empty RelativePath turns off both the lookup and the
 * write. The cached, synthesised and client-less branches all end in the same deliver, which fixes
 * the order of the two callbacks.
 */
#include "speech/TtsCache.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "content/loader/CachePath.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/utils/UtilsFile.h"
#include "platform/core/Log.h"
#include "speech/WavUtility.h"

namespace {

using Orn::BaiduAip::Speech::Tts;
using Orn::BaiduAip::Speech::TtsResponse;

// With the error_code overload a path that cannot be examined counts as absent instead of
// throwing.
bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool namesAFile(const std::string& text) {
  if (text.empty() || text.size() > TtsCache::MaxTextBytes) return false;
  if (text.find("..") != std::string::npos) return false;
  // The bytes must be unsigned: as signed chars, the UTF-8 bytes from 0x80 up would be negative,
  // fall below 0x20 and keep every non-ASCII text out of the cache.
  for (unsigned char c : text)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

std::string TtsCache::RelativePath(const std::string& text) {
  if (!namesAFile(text)) return "";
  std::string path = "recording/" + text + ".wav";
  return Vesk::Loader::CachePath::Problem(path).empty() ? path : "";
}

void TtsCache::StartSpeak(engine::Component& host, const std::shared_ptr<Tts>& tts, const std::string& content,
                          AudioCallback callback, Tts::Pronouncer pronouncer, AudioCallback speakFinish) {
  const std::string relative = RelativePath(content);
  const std::string file = relative.empty() ? "" : Vesk::Loader::CachePath::Root() + "/" + relative;
  // The callbacks are captured by value because deliver can run after StartSpeak has returned.
  auto deliver = [speakFinish, callback](const std::shared_ptr<engine::AudioClip>& clip) {
    if (speakFinish) speakFinish(clip);
    if (callback) callback(clip);
  };

  if (!file.empty() && fileExists(file)) {
    Vesk::Loader::ResourcesLoadManager::Instance().LoadAudio(relative, false, deliver);
    return;
  }

  auto handler = [deliver, file](std::shared_ptr<TtsResponse> response) {
    if (!response) {
      deliver(nullptr);
      core::Log::info("TTs http请求失败!");
      return;
    }
    if (!response->Success() || !response->clip) {
      deliver(nullptr);
      core::Log::info("TTs 音频转换失败!");
      return;
    }
    // The clip is handed over first, so the listener does not wait for the encoding and the file
    // write.
    deliver(response->clip);
    if (file.empty()) return;   // spoken, never cached
    auto bytes = WavUtility::FromAudioClip(*response->clip);
    // Another request for the same text may have written it meanwhile.
    if (!fileExists(file)) Utils::PersistenceToLocal(bytes, file);
  };

  if (!tts) {
    // No client: the text cannot be spoken; the callers still hear so, on a later frame.
    host.startRoutine([](decltype(handler) h) -> engine::Routine {
      // The handler comes in as a parameter, not a capture: parameters live in the coroutine
      // frame, while the temporary lambda is gone by the time the routine resumes.
      co_await engine::nextFrame();
      h(nullptr);
    }(std::move(handler)));
    return;
  }
  host.startRoutine(tts->Synthesis(content, std::move(handler), pronouncer, 5, 5, 5));
}
