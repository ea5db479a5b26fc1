/*
 * Runs the transfers behind the single-file loads and turns each received body into the typed
 * result that Complete() later hands out. Every Run() waits in Fetch, asks TransferError for the
 * outcome, and works on a view of the body held by the transfer. A failure at any step becomes an
 * error text that ends in one log line and leaves the result empty. The closing order matters: the
 * result is set and the view finished with before ReleaseTransfer drops the body, and RaiseDone
 * comes last.
 */
#include "content/loader/FileLoadRequests.h"

#include <zlib.h>

#include <stdexcept>

#include "content/loader/CachePath.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/AudioDecoder.h"
#include "platform/engine/ImageCodec.h"
#include "speech/PCM2WAVService.h"
#include "speech/WavUtility.h"

namespace Vesk::Loader {
namespace {

// The two error lines of the kinds, with the status as a 64-bit number.
void logCodeLine(int status, const std::string& error, const std::string& url) {
  core::Log::error(
      core::format("[LoadError] Code: {0} Msg:{1}. URL '{2}'.", static_cast<std::int64_t>(status), error, url));
}

void logErrorCodeLine(int status, const std::string& error, const std::string& url) {
  core::Log::error(core::format("[LoadError] ErrorCode: {0} Msg:{1}. RemoteURL '{2}'.",
                                static_cast<std::int64_t>(status), error, url));
}

// A view, not a copy: it is valid only while the string lives, which for a transfer body means
// until ReleaseTransfer.
std::span<const std::uint8_t> bytesOf(const std::string& body) {
  return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

// The last part of a path, without its ending: the name a decoded asset carries.
std::string assetName(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Searched in the last part only, so a dot in a folder name cuts nothing: "v1.2/door" gives
  // "door", and "a/tune.v2.mp3" gives "tune.v2".
  auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

engine::Routine BytesLoadRequest::Run() {
  const std::string url = LoadUrl();
  co_await Fetch(url, 1.0f, net::BodyKind::Package);
  std::string error = TransferError();
  if (error.empty()) {
    const auto bytes = bytesOf(TransferBody());
    if (shouldSave) SaveToCache(bytes);
    loaded.assign(bytes.begin(), bytes.end());
  } else {
    logErrorCodeLine(TransferStatus(), error, url);
  }
  ReleaseTransfer();
  // The handler of the load queue calls Complete() and starts the next request from inside this
  // call, so nothing of the result may be set after it.
  RaiseDone();
}

std::vector<std::uint8_t> TextLoadRequest::Gunzip(std::span<const std::uint8_t> bytes) {
  z_stream stream{};
  // 15 is the largest window and 16 more makes zlib accept a gzip wrapper only.
  if (inflateInit2(&stream, 15 + 16) != Z_OK) throw std::runtime_error("cannot start a gzip reader");
  std::vector<std::uint8_t> out;
  out.reserve(GunzipChunk);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    const std::size_t used = out.size();
    // Checked before growing, so memory stays bounded whatever the stream claims. Full chunks of
    // 50000 fit 1342 times (67100000 bytes) under the limit of 67108864; needing one more throws.
    if (used + GunzipChunk > MaxGunzipped) {
      inflateEnd(&stream);
      throw std::runtime_error("gzip text larger than " + std::to_string(MaxGunzipped) + " bytes");
    }
    out.resize(used + GunzipChunk);
    stream.next_out = out.data() + used;
    stream.avail_out = static_cast<uInt>(GunzipChunk);
    status = inflate(&stream, Z_NO_FLUSH);
    // Trims to what was written: 120000 bytes of text take two full chunks, then a third that
    // leaves 30000 unused.
    out.resize(used + (GunzipChunk - stream.avail_out));
    if (status == Z_STREAM_END) break;
    // Input used up with output room left means the end marker never came. With the output full as
    // well, zlib may still hold text, so the loop goes round again.
    if (status != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0)) {
      // Z_BUF_ERROR with input left means nothing could move: a cut stream.
      std::string why = stream.msg ? stream.msg : (stream.avail_in == 0 ? "the gzip stream is cut short" : "damaged");
      inflateEnd(&stream);
      throw std::runtime_error("gzip: " + why);
    }
  }
  inflateEnd(&stream);
  return out;
}

engine::Routine TextLoadRequest::Run() {
  co_await Fetch(LoadUrl(), 1.0f);
  std::string error = TransferError();
  std::string text;
  if (error.empty()) {
    const std::string& body = TransferBody();
    if (gzipped) {
      try {
        auto plain = Gunzip(bytesOf(body));
        text.assign(plain.begin(), plain.end());
      } catch (const std::exception& e) {
        error = e.what();
      }
    } else {
      text = body;
    }
    // Keeps the body as received, still gzipped, because a later load from the cache passes
    // through Gunzip again.
    if (error.empty() && shouldSave) SaveToCache(bytesOf(body));
  }
  if (error.empty()) {
    loaded = std::move(text);
  } else {
    logCodeLine(TransferStatus(), error, LoadUrl());
  }
  ReleaseTransfer();
  RaiseDone();
}

engine::Routine TextureLoadRequest::Run() {
  const std::string url = LoadUrl();
  co_await Fetch(url, 1.0f, net::BodyKind::Picture);
  std::string error = TransferError();
  if (error.empty()) {
    auto texture = std::make_shared<engine::Texture>();
    const auto bytes = bytesOf(TransferBody());
    if (engine::ImageCodec::decode(bytes, *texture, &error)) {
      texture->name = assetName(RelativePath());
      if (shouldSave) SaveToCache(bytes);
      loaded = std::move(texture);
    } else if (error.empty()) {
      // The decoder may fail without giving a reason; an empty error would skip the log line
      // below.
      error = "the picture cannot be decoded";
    }
  }
  if (!error.empty()) logCodeLine(TransferStatus(), error, url);
  ReleaseTransfer();
  RaiseDone();
}

engine::Routine AudioLoadRequest::Run() {
  const std::string url = LoadUrl();
  const engine::AudioType type = engine::AudioDecoder::typeFromAddress(url);
  co_await Fetch(url, 1.0f);
  std::string error = TransferError();
  if (error.empty()) {
    const auto bytes = bytesOf(TransferBody());
    auto decoded = engine::AudioDecoder::decode(bytes, type, assetName(RelativePath()));
    if (decoded.ok()) {
      if (shouldSave) SaveToCache(bytes);
      loaded = std::move(decoded.clip);
    } else {
      error = decoded.error.empty() ? std::string("the sound cannot be decoded") : decoded.error;
    }
  }
  if (!error.empty()) logErrorCodeLine(TransferStatus(), error, url);
  ReleaseTransfer();
  RaiseDone();
}

std::string SynthesizedAudioLoadRequest::LocalPath() const {
  std::string path = RelativePath();
  // Both endings are four characters long, so the search resumes just past each replacement.
  // "say/a.pcm" is cached as "say/a.wav".
  for (auto at = path.find(".pcm"); at != std::string::npos; at = path.find(".pcm", at + 4)) path.replace(at, 4, ".wav");
  return CacheRoot() + "/" + path;
}

std::string SynthesizedAudioLoadRequest::RemoteUrl() const {
  return FileUrl(engine::AppEnvironment::temporaryCachePath() + "/" + RelativePath());
}

void SynthesizedAudioLoadRequest::DecideSave() {
  CheckPath();
  // CheckPath has to run first, since IsCached relies on the path problem and cache root it sets.
  shouldSave = askedToSave && !IsCached();
}

engine::Routine SynthesizedAudioLoadRequest::Run() {
  const std::string url = LoadUrl();
  // The address tells the format: "a.pcm" is raw samples on its first load, but once cached it is
  // fetched as "a.wav" and decoded as such.
  const bool rawPcm = url.ends_with("pcm");
  co_await Fetch(url, 1.0f);
  std::string error = TransferError();
  if (error.empty()) {
    const auto bytes = bytesOf(TransferBody());
    if (!rawPcm) {
      auto decoded = engine::AudioDecoder::decode(bytes, engine::AudioType::Wav, "wav");
      if (decoded.ok()) {
        loaded = std::move(decoded.clip);
      } else {
        error = decoded.error;
      }
    } else if (bytes.empty()) {
      error = "the speech file is empty";
    } else {
      core::Log::info(core::format("[LoadPCM] {0} bytes of speech from '{1}'.", bytes.size(), url));
      auto wav = PCM2WAVService::Instance().Pcm2WAV(bytes);
      auto clip = WavUtility::ToAudioClip(wav, 0, "wav");
      if (clip) {
        // Saves the converted WAV rather than the raw samples, to match the ".wav" name in
        // LocalPath, and only after a clip could be made from it.
        if (shouldSave) SaveToCache(wav);
        loaded = std::move(clip);
      } else {
        error = "the speech cannot be read as 16-bit samples";
      }
    }
  }
  if (!error.empty()) logErrorCodeLine(TransferStatus(), error, url);
  ReleaseTransfer();
  RaiseDone();
}

}  // namespace Vesk::Loader
