// Ogg Vorbis through vorbisfile, reading from memory through callbacks
// (seekable, so chained streams are found). A chain whose links differ in
// channels or sample rate fails: one clip has one shape.

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/engine/AudioReaders.h"

namespace engine::audio {
namespace {

constexpr const char* kFormat = "Ogg Vorbis";
constexpr int kReadFrames = 4096;

struct MemoryReader {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
};

std::size_t readMemory(void* into, std::size_t size, std::size_t count, void* source) {
  auto* reader = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (reader->size - reader->position) / size);
  std::memcpy(into, reader->data + reader->position, items * size);
  reader->position += items * size;
  return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<ogg_int64_t>(reader->position);
  else if (whence == SEEK_END)
    base = static_cast<ogg_int64_t>(reader->size);
  else if (whence != SEEK_SET)
    return -1;
  if (offset < -base || offset > static_cast<ogg_int64_t>(reader->size) - base) return -1;
  reader->position = static_cast<std::size_t>(base + offset);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }

std::string describe(long code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Vorbis data";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis header";
    case OV_EFAULT: return "decoder fault";
    case OV_EBADLINK: return "damaged stream";
    case OV_EINVAL: return "invalid stream";
    case OV_EIMPL: return "unsupported stream feature";
    default: return "decoding error " + std::to_string(code);
  }
}

bool fail(std::string& error, const std::string& reason) {
  error = std::string(kFormat) + ": " + reason;
  return false;
}

// Opened in place (the structure points into itself, it must not be
// copied); ov_clear only after a successful open, since a failed
// ov_open_callbacks has already cleaned up.
struct VorbisFile {
  OggVorbis_File file{};
  bool opened = false;
  ~VorbisFile() {
    if (opened) ov_clear(&file);
  }
};

}  // namespace

bool readVorbis(std::span<const std::uint8_t> bytes, std::size_t maxValues, DecodedAudio& out, std::string& error) {
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  VorbisFile open;
  if (int status = ov_open_callbacks(&reader, &open.file, nullptr, 0, callbacks); status < 0) return fail(error, describe(status));
  open.opened = true;
  // Opening a chain can leave the read position past a first link whose
  // audio fits in one page, losing that link: read from the first byte.
  if (int status = ov_raw_seek(&open.file, 0); status != 0) return fail(error, describe(status));
  const vorbis_info* info = ov_info(&open.file, -1);
  if (!info) return fail(error, "no stream information");
  if (std::string shape = checkShape(kFormat, info->channels, info->rate); !shape.empty()) {
    error = shape;
    return false;
  }
  out.channels = info->channels;
  out.frequency = static_cast<int>(info->rate);
  for (;;) {
    float** planes = nullptr;
    int link = 0;
    const long frames = ov_read_float(&open.file, &planes, kReadFrames, &link);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;   // a gap in the data; decoding goes on after it
    if (frames < 0) return fail(error, describe(frames));
    const vorbis_info* linkInfo = ov_info(&open.file, link);
    if (!linkInfo || linkInfo->channels != out.channels || linkInfo->rate != out.frequency)
      return fail(error, "the stream changes its channels or sample rate");
    const std::size_t values = static_cast<std::size_t>(frames) * static_cast<std::size_t>(out.channels);
    if (values > maxValues - std::min(maxValues, out.values.size())) {
      error = tooLongError(kFormat, maxValues);
      return false;
    }
    for (long frame = 0; frame < frames; ++frame)
      for (int channel = 0; channel < out.channels; ++channel) out.values.push_back(clampSample(planes[channel][frame]));
  }
  return true;
}

}  // namespace engine::audio
