// MPEG audio through libmpg123's feed interface: the bytes are fed in
// slices and decoded as they go, so the library never copies the whole
// file, and the decoded length is checked against the cap after every
// read. Output is forced to 32-bit float (16-bit integers when the
// library was built without float output) and converted to -1..1.

#include <mpg123.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/engine/AudioReaders.h"

namespace engine::audio {
namespace {

constexpr const char* kFormat = "MP3";
constexpr std::size_t kFeedSlice = 64 * 1024;
constexpr std::size_t kOutputValues = 16 * 1024;
// Reads that neither produce samples nor need more input; libmpg123 does
// not loop like this, the bound only keeps a damaged stream from spinning.
constexpr int kMaxIdleReads = 10000;

// mpg123_init must run once before any handle is made; decoding may start
// on several threads at the same time.
int initialiseLibrary() {
  static std::once_flag once;
  static int result = MPG123_ERR;
  std::call_once(once, [] { result = mpg123_init(); });
  return result;
}

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

bool fail(std::string& error, const std::string& reason) {
  error = std::string(kFormat) + ": " + reason;
  return false;
}

bool libraryOutputsFloat() {
  const int* encodings = nullptr;
  std::size_t count = 0;
  mpg123_encodings(&encodings, &count);
  return std::find(encodings, encodings + count, MPG123_ENC_FLOAT_32) != encodings + count;
}

}  // namespace

bool readMpeg(std::span<const std::uint8_t> bytes, std::size_t maxValues, DecodedAudio& out, std::string& error) {
  if (int status = initialiseLibrary(); status != MPG123_OK)
    return fail(error, std::string("the decoder could not start: ") + mpg123_plain_strerror(status));
  int status = MPG123_OK;
  Handle handle(mpg123_new(nullptr, &status));
  if (!handle) return fail(error, mpg123_plain_strerror(status));
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  const int encoding = libraryOutputsFloat() ? MPG123_ENC_FLOAT_32 : MPG123_ENC_SIGNED_16;
  if (mpg123_format_none(handle.get()) != MPG123_OK ||
      mpg123_format2(handle.get(), 0, MPG123_MONO | MPG123_STEREO, encoding) != MPG123_OK ||
      mpg123_open_feed(handle.get()) != MPG123_OK)
    return fail(error, mpg123_strerror(handle.get()));

  std::vector<float> floats(kOutputValues);
  std::vector<std::int16_t> shorts(kOutputValues);
  void* buffer = encoding == MPG123_ENC_FLOAT_32 ? static_cast<void*>(floats.data()) : static_cast<void*>(shorts.data());
  const std::size_t sampleBytes = encoding == MPG123_ENC_FLOAT_32 ? sizeof(float) : sizeof(std::int16_t);
  std::size_t fed = 0;
  bool haveFormat = false;
  int idleReads = 0;
  for (;;) {
    std::size_t done = 0;
    status = mpg123_read(handle.get(), buffer, kOutputValues * sampleBytes, &done);
    if (status == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, got = 0;
      mpg123_getformat(handle.get(), &rate, &channels, &got);
      if (std::string shape = checkShape(kFormat, channels, rate); !shape.empty()) {
        error = shape;
        return false;
      }
      if (got != encoding) return fail(error, "unexpected output encoding");
      if (haveFormat && (channels != out.channels || rate != out.frequency))
        return fail(error, "the stream changes its channels or sample rate");
      haveFormat = true;
      out.channels = channels;
      out.frequency = static_cast<int>(rate);
      continue;
    }
    if (status != MPG123_OK && status != MPG123_NEED_MORE && status != MPG123_DONE)
      return fail(error, mpg123_strerror(handle.get()));
    const std::size_t values = done / sampleBytes;
    if (values > 0) {
      if (!haveFormat) return fail(error, "samples before the stream's format");
      if (values > maxValues - std::min(maxValues, out.values.size())) {
        error = tooLongError(kFormat, maxValues);
        return false;
      }
      if (encoding == MPG123_ENC_FLOAT_32)
        for (std::size_t i = 0; i < values; ++i) out.values.push_back(clampSample(floats[i]));
      else
        for (std::size_t i = 0; i < values; ++i) out.values.push_back(shorts[i] / 32768.0f);
      idleReads = 0;
    }
    if (status == MPG123_DONE) break;
    if (status == MPG123_NEED_MORE) {
      if (fed == bytes.size()) break;   // everything decoded that the bytes hold
      const std::size_t slice = std::min(kFeedSlice, bytes.size() - fed);
      if (mpg123_feed(handle.get(), bytes.data() + fed, slice) != MPG123_OK) return fail(error, mpg123_strerror(handle.get()));
      fed += slice;
      idleReads = 0;
    } else if (values == 0 && ++idleReads > kMaxIdleReads) {
      return fail(error, "the decoder makes no progress");
    }
  }
  if (!haveFormat) return fail(error, "no MPEG audio frames found");
  return true;
}

}  // namespace engine::audio
