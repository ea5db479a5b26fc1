#pragma once
// The synthesis cache behind the speech hub's StartSpeak: every text that
// was spoken once is kept as "recording/{text}.wav" (16-bit WAV) below the
// persistent data folder, so that it is fetched from the service once per
// installation. A cached text is loaded through the resource manager with
// no token and no request; any other text is synthesised (voice as given,
// speed, pitch and volume 5) and, once spoken, written through a ".tmp"
// file that is then moved onto its name (Utils::PersistenceToLocal); a
// failed synthesis writes nothing. Cache files are never refreshed.
//
// A text names a cache file only when it is not empty, at most
// MaxTextBytes bytes of UTF-8 (the name, its ".wav" and the ".tmp" of the
// write fit the file system's 255-byte names) and holds no "/", no "\",
// no "..", and no control character (NUL, line breaks, ...). Any other text
// is spoken all the same, through the service every time, and never cached.
//
// speakFinish (the hub's SpeakFinish) and then callback get the clip, or
// none when the synthesis failed ("TTs http请求失败!" when no reply came,
// "TTs 音频转换失败!" when the reply was no speech). Both run on the main
// thread, on a later frame than the call.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "speech/Tts.h"

class TtsCache {
 public:
  using AudioCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;

  static constexpr std::size_t MaxTextBytes = 255 - 8;   // room for ".wav.tmp"

  /// "recording/{text}.wav", or "" when the text cannot name a cache file (see above).
  static std::string RelativePath(const std::string& text);

  /// Speaks `content` with the cache; a synthesis runs as a routine on `host` (the hub).
  static void StartSpeak(engine::Component& host, const std::shared_ptr<Orn::BaiduAip::Speech::Tts>& tts,
                         const std::string& content, AudioCallback callback,
                         Orn::BaiduAip::Speech::Tts::Pronouncer pronouncer, AudioCallback speakFinish);
};
