#pragma once
// The single-file kinds of load request: raw bytes, text (optionally
// gzipped), a picture, a sound, and synthesised speech. Each GETs its load
// address ("file:///" + the cache file when cached, else the content
// store), decodes what arrived, and only then keeps the file in the cache
// when it is to be saved: a file that does not decode is never cached.
// Every failure logs the kind's "[LoadError]" line and delivers an empty
// result.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/loader/LoadRequest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Texture.h"

namespace Vesk::Loader {

class BytesLoadRequest final : public TypedLoadRequest<std::vector<std::uint8_t>> {
 public:
  BytesLoadRequest(std::string baseUrl, std::string path, bool save, Loaded onLoaded, Progress onProgress)
      : TypedLoadRequest(std::move(baseUrl), std::move(path), save, std::move(onLoaded), std::move(onProgress)) {}

 protected:
  engine::Routine Run() override;
};

class TextLoadRequest final : public TypedLoadRequest<std::string> {
 public:
  static constexpr std::size_t GunzipChunk = 50000;
  static constexpr std::size_t MaxGunzipped = 64u * 1024 * 1024;   // a gzip bomb stops here

  TextLoadRequest(std::string baseUrl, std::string path, bool save, bool gzipped, Loaded onLoaded, Progress onProgress)
      : TypedLoadRequest(std::move(baseUrl), std::move(path), save, std::move(onLoaded), std::move(onProgress)),
        gzipped(gzipped) {}

  /// The bytes of a gzip stream, decompressed; throws std::runtime_error for a damaged or oversized stream.
  static std::vector<std::uint8_t> Gunzip(std::span<const std::uint8_t> bytes);

 protected:
  engine::Routine Run() override;

 private:
  bool gzipped = false;
};

class TextureLoadRequest final : public TypedLoadRequest<std::shared_ptr<engine::Texture>> {
 public:
  TextureLoadRequest(std::string baseUrl, std::string path, bool save, Loaded onLoaded, Progress onProgress)
      : TypedLoadRequest(std::move(baseUrl), std::move(path), save, std::move(onLoaded), std::move(onProgress)) {}

 protected:
  engine::Routine Run() override;
};

class AudioLoadRequest final : public TypedLoadRequest<std::shared_ptr<engine::AudioClip>> {
 public:
  AudioLoadRequest(std::string baseUrl, std::string path, bool save, Loaded onLoaded, Progress onProgress)
      : TypedLoadRequest(std::move(baseUrl), std::move(path), save, std::move(onLoaded), std::move(onProgress)) {}

 protected:
  engine::Routine Run() override;
};

/// Speech the synthesis service wrote into the temporary cache folder as raw
/// 16 kHz mono PCM; it is kept in the cache as a ".wav" beside its path.
class SynthesizedAudioLoadRequest final : public TypedLoadRequest<std::shared_ptr<engine::AudioClip>> {
 public:
  SynthesizedAudioLoadRequest(std::string path, bool save, Loaded onLoaded, Progress onProgress)
      : TypedLoadRequest("", std::move(path), save, std::move(onLoaded), std::move(onProgress)) {}

  std::string LocalPath() const override;   // RelativePath with every ".pcm" replaced by ".wav"
  std::string RemoteUrl() const override;   // "file:///" + temporary cache folder + "/" + RelativePath, escaped

 protected:
  void DecideSave() override;               // no "http" rule: the file is always local
  engine::Routine Run() override;
};

}  // namespace Vesk::Loader
