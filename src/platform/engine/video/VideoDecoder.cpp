/*
 * Decodes one video through FFmpeg into RGBA pictures and, on request, its sound into float
 * samples. open and openMemory each set up their kind of input and meet in finishOpen, where
 * Impl::prepare probes the container, refuses what exceeds the limits and starts the picture
 * decoder. From then on decode runs the receive, read and send cycle behind nextFrame and
 * skipFrame, while seek moves the container and leaves decode a target to skip forward to.
 * decodeAudio shares the container position, packet and frame with the pictures, so one instance
 * cannot interleave the two.
 */
#include "platform/engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine::video {

namespace {

constexpr int kAudioFrequency = 48000;
constexpr int kMaxAudioChannels = 64;
constexpr int kMaxBadPacketsInARow = 64;   // a damaged stretch is skipped; a file of nothing else fails
constexpr int kMemoryBufferBytes = 32 * 1024;

std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

/// Bytes in memory read through a custom I/O context.
struct MemoryReader {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
};

int readMemory(void* opaque, std::uint8_t* buf, int size) {
  auto* m = static_cast<MemoryReader*>(opaque);
  // seekMemory keeps pos at or below size, so this cannot wrap.
  const std::size_t left = m->size - m->pos;
  // FFmpeg expects AVERROR_EOF at the end of the data, not a count of 0.
  if (left == 0 || size <= 0) return AVERROR_EOF;
  const std::size_t n = std::min(left, static_cast<std::size_t>(size));
  std::memcpy(buf, m->data + m->pos, n);
  m->pos += n;
  return static_cast<int>(n);
}

std::int64_t seekMemory(void* opaque, std::int64_t offset, int whence) {
  auto* m = static_cast<MemoryReader*>(opaque);
  if (whence & AVSEEK_SIZE) return static_cast<std::int64_t>(m->size);
  whence &= ~AVSEEK_FORCE;
  std::int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<std::int64_t>(m->pos);
  else if (whence == SEEK_END) base = static_cast<std::int64_t>(m->size);
  else if (whence != SEEK_SET) return AVERROR(EINVAL);
  // base is not negative, so the sum can only overflow upwards; this rules that out before adding.
  if (offset > std::numeric_limits<std::int64_t>::max() - base) return AVERROR(EINVAL);
  const std::int64_t target = base + offset;
  // The end itself is a valid position: with 100 bytes, 100 is accepted and the next read reports
  // the end, while 101 is refused.
  if (target < 0 || target > static_cast<std::int64_t>(m->size)) return AVERROR(EINVAL);
  m->pos = static_cast<std::size_t>(target);
  return target;
}

int interrupted(void* opaque) {
  // FFmpeg polls this during blocking work and gives up with AVERROR_EXIT on 1. Without a flag
  // nothing is interrupted.
  const auto* cancel = static_cast<const std::atomic<bool>*>(opaque);
  return cancel && cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

/// FFmpeg writes its own complaints to stderr; the player reports each failure as one line of its own instead.
void quietFfmpeg() {
  static std::once_flag once;
  // The level holds for the whole process, and several threads may open videos at the same moment,
  // so it is set once.
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace

struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVStream* videoStream = nullptr;
  int audioIndex = -1;
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  AVIOContext* memoryIo = nullptr;
  // memoryIo keeps a pointer to this member, so the Impl must stay at its address; the unique_ptr
  // that holds it may move.
  MemoryReader memory;
  double startMs = 0;
  double frameMs = 40;
  double skipBeforeMs = -1;   // a seek's target: pictures that end before it are not handed out
  double lastTimeMs = -1;
  bool flushed = false;       // the end of the file was sent to the decoder

  ~Impl() {
    sws_freeContext(sws);
    avcodec_free_context(&video);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avformat_close_input(&format);
    // Closing format leaves an I/O context it was handed alone, so it is freed here, afterwards.
    // The buffer is taken from the context because FFmpeg may have replaced the one openMemory
    // allocated.
    if (memoryIo) {
      av_freep(&memoryIo->buffer);
      avio_context_free(&memoryIo);
    }
  }

  /// Probes the opened container and opens its picture decoder; "" on success.
  std::string prepare(StreamInfo& info);
};

std::string VideoDecoder::Impl::prepare(StreamInfo& info) {
  int code = avformat_find_stream_info(format, nullptr);
  if (code < 0) return "no streams could be read: " + describe(code);
  const AVCodec* codec = nullptr;
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (index < 0 || !codec) return index == AVERROR_DECODER_NOT_FOUND ? "no decoder for its pictures" : "it holds no pictures";
  videoStream = format->streams[index];
  const AVCodecParameters* par = videoStream->codecpar;
  if (par->width < 1 || par->height < 1 || par->width > kMaxVideoSide || par->height > kMaxVideoSide)
    return "its picture size " + std::to_string(par->width) + "x" + std::to_string(par->height) + " is outside 1.." +
           std::to_string(kMaxVideoSide);
  if (videoStream->time_base.num <= 0 || videoStream->time_base.den <= 0) return "its picture clock is invalid";

  const double rate = av_q2d(av_guess_frame_rate(format, videoStream, nullptr));
  if (!std::isfinite(rate) || rate < 0 || rate > kMaxFrameRate) return "its frame rate is not sane";
  info.frameRate = rate > 0 ? rate : 25.0;   // a container that names none: the usual rate
  // 25 pictures a second make 40 ms. decode uses this length to date pictures without a stamp and
  // to tell when one ends.
  frameMs = 1000.0 / info.frameRate;

  double durationMs = 0;
  // The container's length is in microseconds, the stream's in its own time base: 900000 units of
  // 1/90000 s are 10000 ms.
  if (format->duration != AV_NOPTS_VALUE && format->duration > 0) durationMs = static_cast<double>(format->duration) / 1000.0;
  else if (videoStream->duration != AV_NOPTS_VALUE && videoStream->duration > 0)
    durationMs = static_cast<double>(videoStream->duration) * av_q2d(videoStream->time_base) * 1000.0;
  if (!std::isfinite(durationMs) || durationMs <= 0) return "its length is unknown";
  if (durationMs > kMaxDurationMs) return "it declares a length of more than a day";
  info.durationMs = durationMs;
  info.width = par->width;
  info.height = par->height;
  // Pictures may start at a stamp other than 0; decode subtracts startMs and seek adds it, so that
  // callers count from 0.
  if (videoStream->start_time != AV_NOPTS_VALUE)
    startMs = static_cast<double>(videoStream->start_time) * av_q2d(videoStream->time_base) * 1000.0;
  if (!std::isfinite(startMs)) startMs = 0;

  const AVCodec* audioCodec = nullptr;
  audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, index, &audioCodec, 0);
  if (audioIndex < 0 || !audioCodec) audioIndex = -1;
  info.hasAudio = audioIndex >= 0;
  // Asks the container for packets of the picture stream alone; decodeAudio turns this round for
  // the sound.
  for (unsigned i = 0; i < format->nb_streams; ++i)
    format->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

  video = avcodec_alloc_context3(codec);
  if (!video) return "out of memory";
  code = avcodec_parameters_to_context(video, par);
  if (code < 0) return "its picture settings are invalid: " + describe(code);
  // The size checked above is the container's claim; this bounds what the decoder accepts from the
  // stream itself.
  video->max_pixels = static_cast<std::int64_t>(kMaxVideoSide) * kMaxVideoSide;
  video->pkt_timebase = videoStream->time_base;
  code = avcodec_open2(video, codec, nullptr);
  if (code < 0) return "its picture decoder failed to start: " + describe(code);
  packet = av_packet_alloc();
  frame = av_frame_alloc();
  if (!packet || !frame) return "out of memory";
  return {};
}

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::string& location, const OpenOptions& options,
                                                 std::string& error) {
  quietFfmpeg();
  auto impl = std::make_unique<Impl>();
  impl->format = avformat_alloc_context();
  if (!impl->format) {
    error = "out of memory";
    return nullptr;
  }
  // Set before the opening, so that a connection attempt can be interrupted too. The flag is kept
  // by address and must outlive the decoder.
  impl->format->interrupt_callback = AVIOInterruptCB{interrupted, const_cast<std::atomic<bool>*>(options.cancel)};
  AVDictionary* settings = nullptr;
  const bool stream = startsWith(location, "http://") || startsWith(location, "https://");
  // A file may only read itself; a stream only the network. A playlist in
  // a downloaded file must not reach out to other files or hosts.
  av_dict_set(&settings, "protocol_whitelist", stream ? "http,https,tcp,tls" : "file", 0);
  if (stream) {
    // FFmpeg takes these timeouts in microseconds: 5000 ms becomes 5000000.
    const auto us = [](std::chrono::milliseconds ms) { return std::to_string(ms.count() * 1000); };
    av_dict_set(&settings, "timeout", us(options.connectTimeout).c_str(), 0);
    av_dict_set(&settings, "rw_timeout", us(options.readTimeout).c_str(), 0);
  }
  int code = avformat_open_input(&impl->format, location.c_str(), nullptr, &settings);
  // The opening leaves options it did not use in settings, so the dictionary is freed on success
  // and failure alike.
  av_dict_free(&settings);
  return finishOpen(std::move(impl), code, error);
}

std::unique_ptr<VideoDecoder> VideoDecoder::openMemory(const std::uint8_t* data, std::size_t size, std::string& error) {
  quietFfmpeg();
  auto impl = std::make_unique<Impl>();
  // The bytes are not copied: data must stay valid as long as the decoder. Null data counts as
  // zero bytes.
  impl->memory = MemoryReader{data, data ? size : 0, 0};
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kMemoryBufferBytes));
  if (buffer) impl->memoryIo = avio_alloc_context(buffer, kMemoryBufferBytes, 0, &impl->memory, readMemory, nullptr, seekMemory);
  if (!impl->memoryIo) av_free(buffer);
  impl->format = impl->memoryIo ? avformat_alloc_context() : nullptr;
  if (!impl->format) {
    error = "out of memory";
    return nullptr;
  }
  impl->format->pb = impl->memoryIo;
  AVDictionary* settings = nullptr;
  av_dict_set(&settings, "protocol_whitelist", "none", 0);   // bytes in memory open nothing else
  int code = avformat_open_input(&impl->format, nullptr, nullptr, &settings);
  av_dict_free(&settings);
  return finishOpen(std::move(impl), code, error);
}

std::unique_ptr<VideoDecoder> VideoDecoder::finishOpen(std::unique_ptr<Impl> impl, int code, std::string& error) {
  // On failure avformat_open_input has already freed format and set it to null, so ~Impl finds
  // nothing to close there.
  if (code < 0) {
    error = "it cannot be opened: " + describe(code);
    return nullptr;
  }
  StreamInfo info;
  error = impl->prepare(info);
  if (!error.empty()) return nullptr;
  std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(impl)));
  decoder->m_info = info;
  return decoder;
}

VideoDecoder::Step VideoDecoder::nextFrame(DecodedFrame& out, std::string& error) { return decode(&out, error); }

VideoDecoder::Step VideoDecoder::skipFrame(std::string& error) { return decode(nullptr, error); }

// Takes a picture the decoder has ready before reading more, since a packet may yield none or
// several. With out null the picture is still decoded and timed, but not converted.
VideoDecoder::Step VideoDecoder::decode(DecodedFrame* out, std::string& error) {
  Impl& d = *m_impl;
  int badPackets = 0;
  for (;;) {
    int code = avcodec_receive_frame(d.video, d.frame);
    if (code == 0) {
      const std::int64_t ts = d.frame->best_effort_timestamp;
      // A picture without a stamp follows the last one by one frame length: after 960 ms, at 40 ms
      // a frame, comes 1000.
      double timeMs = ts == AV_NOPTS_VALUE ? d.lastTimeMs + d.frameMs
                                           : static_cast<double>(ts) * av_q2d(d.videoStream->time_base) * 1000.0 - d.startMs;
      if (!std::isfinite(timeMs)) timeMs = d.lastTimeMs + d.frameMs;
      d.lastTimeMs = timeMs;
      // After a seek to 1000 ms with 40 ms frames, the picture at 960 ends at the target and is
      // dropped; after a seek to 990 it is still showing, so it is kept.
      if (timeMs + d.frameMs <= d.skipBeforeMs + 1e-3) {
        av_frame_unref(d.frame);
        continue;
      }
      d.skipBeforeMs = -1;
      if (out) {
        const int w = d.frame->width, h = d.frame->height;
        if (w < 1 || h < 1 || w > kMaxVideoSide || h > kMaxVideoSide || d.frame->format < 0) {
          av_frame_unref(d.frame);
          error = "a picture has an invalid size";
          return Step::Failed;
        }
        // The output keeps the size announced in m_info even if the pictures change size midway;
        // the context is rebuilt when the input differs from the last.
        d.sws = sws_getCachedContext(d.sws, w, h, static_cast<AVPixelFormat>(d.frame->format), m_info.width,
                                     m_info.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!d.sws) {
          av_frame_unref(d.frame);
          error = "its pictures cannot be converted";
          return Step::Failed;
        }
        const int stride = m_info.width * 4;
        out->rgba.resize(static_cast<std::size_t>(stride) * m_info.height);
        // The engine's rows go bottom first: write from the last row up.
        std::uint8_t* planes[4] = {out->rgba.data() + static_cast<std::size_t>(stride) * (m_info.height - 1), nullptr,
                                   nullptr, nullptr};
        // With a width of 2 and a height of 3 a row is 8 bytes: writing starts at byte 16 and the
        // negative stride leads to 8, then 0.
        int strides[4] = {-stride, 0, 0, 0};
        sws_scale(d.sws, d.frame->data, d.frame->linesize, 0, h, planes, strides);
        out->timeMs = timeMs;
      }
      av_frame_unref(d.frame);
      return Step::Frame;
    }
    if (code == AVERROR_EOF) return Step::End;
    if (code != AVERROR(EAGAIN)) {
      error = "its pictures cannot be decoded: " + describe(code);
      return Step::Failed;
    }
    if (d.flushed) return Step::End;
    code = av_read_frame(d.format, d.packet);
    // A read error with the input at its end counts as the end too. The null packet makes the
    // decoder give out pictures it still holds back for reordering, which the next rounds collect
    // before End.
    if (code == AVERROR_EOF || (code < 0 && d.format->pb && avio_feof(d.format->pb))) {
      avcodec_send_packet(d.video, nullptr);
      d.flushed = true;
      continue;
    }
    if (code == AVERROR_EXIT) {
      error = "it was closed";
      return Step::Failed;
    }
    if (code < 0) {
      error = "it cannot be read: " + describe(code);
      return Step::Failed;
    }
    if (d.packet->stream_index == d.videoStream->index) {
      code = avcodec_send_packet(d.video, d.packet);
      if (code == AVERROR_INVALIDDATA) {
        // 64 refused packets in a row are skipped and the 65th fails; an accepted one starts the
        // count again.
        if (++badPackets > kMaxBadPacketsInARow) {
          av_packet_unref(d.packet);
          error = "its pictures are damaged";
          return Step::Failed;
        }
      } else if (code < 0 && code != AVERROR(EAGAIN)) {
        av_packet_unref(d.packet);
        error = "its pictures cannot be decoded: " + describe(code);
        return Step::Failed;
      } else {
        badPackets = 0;
      }
    }
    av_packet_unref(d.packet);
  }
}

bool VideoDecoder::seek(double ms, std::string& error) {
  Impl& d = *m_impl;
  if (!std::isfinite(ms)) ms = 0;
  // With startMs = 500, ms = 1000 becomes 1500000 us, which is 135000 in a time base of 1/90000.
  const auto us = static_cast<std::int64_t>((std::max(0.0, ms) + d.startMs) * 1000.0);
  const std::int64_t ts = av_rescale_q(us, AVRational{1, 1000000}, d.videoStream->time_base);
  // Aims at a key picture at or before the target, since the pictures after it need it to decode;
  // decode then runs forward and drops what ends before skipBeforeMs.
  const int code = av_seek_frame(d.format, d.videoStream->index, ts, AVSEEK_FLAG_BACKWARD);
  if (code < 0) {
    error = "it cannot be moved to " + std::to_string(static_cast<long long>(ms)) + " ms: " + describe(code);
    return false;
  }
  // Throws out pictures from the old position and lets a decoder that was drained at the end take
  // packets again.
  avcodec_flush_buffers(d.video);
  d.flushed = false;
  d.skipBeforeMs = ms;
  // Makes a first picture without a stamp land on ms: 1000 - 40 = 960, and decode adds the 40
  // back.
  d.lastTimeMs = ms - d.frameMs;
  return true;
}

// Reads on from the container's current position and does not restore it or the discard flags, so
// it wants a decoder opened just for the sound, as DecodeWorker does. The result is true with an
// empty out when there is no sound, and true with the part decoded so far when the sound is
// damaged.
bool VideoDecoder::decodeAudio(DecodedAudio& out, std::string& error) {
  Impl& d = *m_impl;
  out = DecodedAudio{};
  if (d.audioIndex < 0) return true;
  AVStream* stream = d.format->streams[d.audioIndex];
  for (unsigned i = 0; i < d.format->nb_streams; ++i)
    d.format->streams[i]->discard = static_cast<int>(i) == d.audioIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    error = "no decoder for its sound";
    return false;
  }
  struct Resources {
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVChannelLayout outLayout{};
    ~Resources() {
      swr_free(&swr);
      avcodec_free_context(&codec);
      av_channel_layout_uninit(&outLayout);
    }
  } r;
  r.codec = avcodec_alloc_context3(codec);
  if (!r.codec || avcodec_parameters_to_context(r.codec, stream->codecpar) < 0 || avcodec_open2(r.codec, codec, nullptr) < 0) {
    error = "its sound decoder failed to start";
    return false;
  }
  const int inChannels = r.codec->ch_layout.nb_channels;
  if (inChannels < 1 || inChannels > kMaxAudioChannels || r.codec->sample_rate < 1 || r.codec->sample_rate > 768000) {
    error = "its sound format is invalid";
    return false;
  }
  // The converter needs a definite layout; an unspecified one is taken as the default for its
  // channel count.
  if (r.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_uninit(&r.codec->ch_layout);
    av_channel_layout_default(&r.codec->ch_layout, inChannels);
  }
  // Mono stays mono; 5.1 sound, with 6 channels, is mixed down to 2.
  out.channels = std::min(inChannels, 2);
  out.frequency = kAudioFrequency;
  av_channel_layout_default(&r.outLayout, out.channels);
  if (swr_alloc_set_opts2(&r.swr, &r.outLayout, AV_SAMPLE_FMT_FLT, kAudioFrequency, &r.codec->ch_layout,
                          r.codec->sample_fmt, r.codec->sample_rate, 0, nullptr) < 0 ||
      swr_init(r.swr) < 0) {
    error = "its sound cannot be converted";
    return false;
  }
  const std::size_t cap = static_cast<std::size_t>(kMaxAudioSeconds * kAudioFrequency) * out.channels;
  const auto convert = [&](const std::uint8_t** in, int inSamples) {
    // An upper bound that includes samples the converter still holds. The vector grows by it and
    // is then cut back to what was made, a negative result counting as none.
    const int room = swr_get_out_samples(r.swr, inSamples);
    if (room <= 0) return;
    const std::size_t at = out.samples.size();
    out.samples.resize(at + static_cast<std::size_t>(room) * out.channels);
    auto* dst = reinterpret_cast<std::uint8_t*>(out.samples.data() + at);
    const int made = swr_convert(r.swr, &dst, room, in, inSamples);
    out.samples.resize(at + static_cast<std::size_t>(std::max(made, 0)) * out.channels);
  };
  bool flushed = false;
  while (out.samples.size() < cap) {
    int code = avcodec_receive_frame(r.codec, d.frame);
    if (code == 0) {
      const bool sameFormat = d.frame->format == r.codec->sample_fmt && d.frame->sample_rate == r.codec->sample_rate &&
                              d.frame->ch_layout.nb_channels == inChannels;
      // A frame that changes format mid-track is left out rather than misread.
      if (sameFormat) convert(const_cast<const std::uint8_t**>(d.frame->extended_data), d.frame->nb_samples);
      av_frame_unref(d.frame);
      continue;
    }
    if (code == AVERROR_EOF) break;
    if (code != AVERROR(EAGAIN)) break;   // damaged sound ends the track; the pictures go on
    if (flushed) break;
    code = av_read_frame(d.format, d.packet);
    // Read errors other than an interruption are treated like the end of the file, so the sound
    // decoded so far is kept.
    if (code < 0) {
      if (code == AVERROR_EXIT) {
        error = "it was closed";
        return false;
      }
      avcodec_send_packet(r.codec, nullptr);
      flushed = true;
      continue;
    }
    // The decoder has just asked for input, so it has room; a damaged packet that it refuses is
    // passed over.
    if (d.packet->stream_index == d.audioIndex) avcodec_send_packet(r.codec, d.packet);
    av_packet_unref(d.packet);
  }
  // A call without input makes the converter give out the tail it held back while resampling.
  convert(nullptr, 0);
  // The loop tests the cap between frames, so the last frame and the tail may overshoot it.
  if (out.samples.size() > cap) out.samples.resize(cap);
  return true;
}

}  // namespace engine::video
