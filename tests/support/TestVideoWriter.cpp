/*
 * Encodes a synthetic video file with libavformat and libavcodec. writeVideo sets up the container
 * and its tracks, then loops: the track that is behind gets a painted picture or a frame of sine
 * samples, and encode turns it into packets in the file. The picture's colour comes from
 * secondColour, which a test can also call to learn what a given second must show. Output and
 * Track own the library objects and release them on each return path. A failure comes back as
 * text, success as an empty string.
 */
#include "support/TestVideoWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace testvideo {

namespace {

// Samples a second. It also sets the audio codec's time base, so audio pts count single samples.
constexpr int kAudioRate = 48000;
// Samples in a frame when the encoder reports a frame_size of 0, as PCM encoders do because they
// take frames of any length.
constexpr int kAudioFrame = 1024;

// One encoder, its stream and a single frame reused for all its input. The stream is not freed
// here: it belongs to the format context in Output. A track left unused holds nulls, which the
// free calls accept.
struct Track {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  // Grows by 1 a picture for video and by nb_samples a frame for audio.
  std::int64_t next = 0;   // pts of the next frame, in the codec's time base
  ~Track() {
    av_frame_free(&frame);
    avcodec_free_context(&codec);
  }
};

struct Output {
  AVFormatContext* format = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = av_packet_alloc();
  ~Output() {
    sws_freeContext(sws);
    av_packet_free(&packet);
    // The file must be closed before the context that holds pb is freed. pb is still null when
    // writeVideo returned before opening the file.
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

std::string failed(const char* what, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return std::string(what) + ": " + text;
}

// Sends one frame and writes whatever packets are ready, possibly none. A null frame drains the
// encoder, which takes no further frames afterwards, so writeVideo does this once a track, at its
// end. Returns 0 or a negative library code.
int encode(Output& out, Track& track, AVFrame* frame) {
  int code = avcodec_send_frame(track.codec, frame);
  if (code < 0) return code;
  while ((code = avcodec_receive_packet(track.codec, out.packet)) == 0) {
    // Writing the header may have replaced the stream's time base, so the times are converted: pts
    // 5 at 1/10 becomes 500 in a stream that counts 1/1000.
    av_packet_rescale_ts(out.packet, track.codec->time_base, track.stream->time_base);
    out.packet->stream_index = track.stream->index;
    // The call takes over the packet's data and leaves the packet blank, so the next round can
    // fill it again.
    code = av_interleaved_write_frame(out.format, out.packet);
    if (code < 0) return code;
  }
  // EAGAIN means the encoder wants more input and EOF that it is drained; both end the loop
  // normally.
  return code == AVERROR(EAGAIN) || code == AVERROR_EOF ? 0 : code;
}

void paintPicture(const VideoRecipe& recipe, int index, std::vector<std::uint8_t>& rgba) {
  // Whole-number division picks the second: at 10 fps pictures 0 to 9 get colour 0 and pictures 10
  // to 19 colour 1.
  const engine::Color32 c = secondColour(index / recipe.fps);
  rgba.resize(static_cast<std::size_t>(recipe.width) * recipe.height * 4);
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * recipe.width + x) * 4];
      // The mask keeps the grain in 0..63, so the XOR leaves each channel's top two bits alone: a
      // red of 220 stays within 192..255 and the second can still be told.
      const std::uint8_t grain = recipe.moving ? static_cast<std::uint8_t>(((x * 7 + y * 13 + index * 5) ^ (x * y + index)) & 63) : 0;
      p[0] = static_cast<std::uint8_t>(c.r ^ grain);
      p[1] = static_cast<std::uint8_t>(c.g ^ grain);
      p[2] = static_cast<std::uint8_t>(c.b ^ grain);
      p[3] = 255;
    }
}

}  // namespace

engine::Color32 secondColour(int second) {
  static const engine::Color32 colours[] = {{220, 30, 30, 255}, {30, 200, 40, 255}, {30, 40, 220, 255}, {230, 220, 40, 255}};
  // The second remainder keeps negative seconds in range: -1 % 4 is -1, plus 4 is 3, which gives
  // the fourth colour.
  return colours[((second % 4) + 4) % 4];
}

std::string writeVideo(const std::string& path, const VideoRecipe& recipe) {
  Output out;
  int code = avformat_alloc_output_context2(&out.format, nullptr, nullptr, path.c_str());
  if (code < 0 || !out.format) return failed("no container for this file name", code);
  const auto endsWith = [&](const char* ending) {
    const std::string e = ending;
    return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
  };
  const bool mp4 = endsWith(".mp4") || endsWith(".mov");   // AAC there; plain samples elsewhere
  // No encoder statistics on the console; the level others chose comes back after.
  struct QuietLog {
    int before = av_log_get_level();
    // FFmpeg's levels rise with verbosity, so the minimum never makes a quieter setting louder.
    QuietLog() { av_log_set_level(std::min(before, AV_LOG_ERROR)); }
    ~QuietLog() { av_log_set_level(before); }
  } quiet;

  Track video;
  const AVCodec* videoCodec = avcodec_find_encoder(recipe.mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
  if (!videoCodec) return "no video encoder";
  const AVPixelFormat pixels = recipe.mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
  video.stream = avformat_new_stream(out.format, nullptr);
  video.codec = avcodec_alloc_context3(videoCodec);
  video.codec->width = recipe.width;
  video.codec->height = recipe.height;
  // One tick is one picture, so a picture's pts is its index.
  video.codec->time_base = AVRational{1, recipe.fps};
  video.codec->framerate = AVRational{recipe.fps, 1};
  video.codec->gop_size = recipe.keyFrameEvery;
  video.codec->max_b_frames = 0;
  video.codec->pix_fmt = pixels;
  video.codec->flags |= AV_CODEC_FLAG_BITEXACT;   // the same bytes on every run
  video.codec->flags |= AV_CODEC_FLAG_QSCALE;
  // With the QSCALE flag this fixes the quantiser at 3 instead of aiming at a bit rate; the factor
  // converts it to lambda units.
  video.codec->global_quality = FF_QP2LAMBDA * 3;
  // Containers such as MP4 keep the codec's configuration in their header. The flag must be set
  // before the encoder opens.
  if (out.format->oformat->flags & AVFMT_GLOBALHEADER) video.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((code = avcodec_open2(video.codec, videoCodec, nullptr)) < 0) return failed("video encoder", code);
  avcodec_parameters_from_context(video.stream->codecpar, video.codec);
  video.stream->time_base = video.codec->time_base;
  video.frame = av_frame_alloc();
  video.frame->format = pixels;
  video.frame->width = recipe.width;
  video.frame->height = recipe.height;
  if ((code = av_frame_get_buffer(video.frame, 0)) < 0) return failed("video frame", code);

  Track audio;
  if (recipe.audio) {
    const AVCodec* audioCodec = avcodec_find_encoder(mp4 ? AV_CODEC_ID_AAC : AV_CODEC_ID_PCM_S16LE);
    if (!audioCodec) return "no audio encoder";
    audio.stream = avformat_new_stream(out.format, nullptr);
    audio.codec = avcodec_alloc_context3(audioCodec);
    audio.codec->sample_fmt = mp4 ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
    audio.codec->sample_rate = kAudioRate;
    av_channel_layout_default(&audio.codec->ch_layout, 1);
    audio.codec->time_base = AVRational{1, kAudioRate};
    audio.codec->bit_rate = 96000;
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) audio.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((code = avcodec_open2(audio.codec, audioCodec, nullptr)) < 0) return failed("audio encoder", code);
    avcodec_parameters_from_context(audio.stream->codecpar, audio.codec);
    audio.stream->time_base = audio.codec->time_base;
    audio.frame = av_frame_alloc();
    audio.frame->format = audio.codec->sample_fmt;
    audio.frame->sample_rate = kAudioRate;
    av_channel_layout_copy(&audio.frame->ch_layout, &audio.codec->ch_layout);
    audio.frame->nb_samples = audio.codec->frame_size > 0 ? audio.codec->frame_size : kAudioFrame;
    if ((code = av_frame_get_buffer(audio.frame, 0)) < 0) return failed("audio frame", code);
  }

  // The file is opened only after the encoders are, so a failed encoder setup does not touch an
  // existing file.
  if ((code = avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return failed("cannot write", code);
  out.format->flags |= AVFMT_FLAG_BITEXACT;
  if ((code = avformat_write_header(out.format, nullptr)) < 0) return failed("container header", code);

  const int pictures = static_cast<int>(std::lround(recipe.seconds * recipe.fps));
  const auto samples = static_cast<std::int64_t>(std::llround(recipe.seconds * kAudioRate));
  out.sws = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_RGBA, recipe.width, recipe.height, pixels,
                           SWS_BILINEAR, nullptr, nullptr, nullptr);
  std::vector<std::uint8_t> rgba;
  // Without audio the track counts as done from the start, which also keeps the comparison below
  // from reading its null codec.
  bool videoDone = false, audioDone = !recipe.audio;
  while (!videoDone || !audioDone) {
    // Whichever track is behind goes next, so the file comes out interleaved.
    const bool videoNext = audioDone || (!videoDone && av_compare_ts(video.next, video.codec->time_base, audio.next,
                                                                     audio.codec->time_base) <= 0);
    if (videoNext) {
      if (video.next >= pictures) {
        if ((code = encode(out, video, nullptr)) < 0) return failed("video", code);
        videoDone = true;
        continue;
      }
      // The encoder may still refer to the last picture's buffer; this gives the frame a buffer of
      // its own before it is painted over.
      av_frame_make_writable(video.frame);
      paintPicture(recipe, static_cast<int>(video.next), rgba);
      const std::uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
      const int srcStride[4] = {recipe.width * 4, 0, 0, 0};
      sws_scale(out.sws, src, srcStride, 0, recipe.height, video.frame->data, video.frame->linesize);
      video.frame->pts = video.next++;
      if ((code = encode(out, video, video.frame)) < 0) return failed("video", code);
    } else {
      if (audio.next >= samples) {
        if ((code = encode(out, audio, nullptr)) < 0) return failed("audio", code);
        audioDone = true;
        continue;
      }
      av_frame_make_writable(audio.frame);
      for (int i = 0; i < audio.frame->nb_samples; ++i) {
        const double t = static_cast<double>(audio.next + i) / kAudioRate;
        // The last frame is filled up with silence. Four seconds are 192000 samples, or 187.5
        // frames of 1024, so frame 188 holds 512 samples of tone and 512 zeros.
        const double v = audio.next + i < samples ? 0.5 * std::sin(2 * std::numbers::pi * recipe.toneHz * t) : 0.0;
        if (mp4) reinterpret_cast<float*>(audio.frame->data[0])[i] = static_cast<float>(v);
        else reinterpret_cast<std::int16_t*>(audio.frame->data[0])[i] = static_cast<std::int16_t>(v * 32767);
      }
      audio.frame->pts = audio.next;
      audio.next += audio.frame->nb_samples;
      if ((code = encode(out, audio, audio.frame)) < 0) return failed("audio", code);
    }
  }
  // Must follow the draining of both tracks, since MP4 writes the index of its samples here.
  if ((code = av_write_trailer(out.format)) < 0) return failed("container trailer", code);
  return "";
}

}  // namespace testvideo
