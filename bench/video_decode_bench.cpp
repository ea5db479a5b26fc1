// A 10 s 640x360 video at 30 fps (a busy moving pattern, encoded in the
// set-up) played through the media player on a stepped clock, one update per
// picture, every picture decoded, converted to RGBA and put in the player's
// texture; against the floor of a bare FFmpeg loop that reads, decodes and
// converts the same file into one buffer. The ratio is the cost of the
// player's own work: its thread and queue, the hand-over to the main thread,
// the texture update and the frames of the engine around it. The sound is
// left out on both sides (the player is muted).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/VideoPlayer.h"
#include "support/RatioReporter.h"
#include "support/TestVideoWriter.h"

namespace {

constexpr int kFps = 30;

/// The benchmark's video, written once.
const std::string& videoFile() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "video_decode_bench.mp4").string();
    testvideo::VideoRecipe recipe;
    recipe.width = 640;
    recipe.height = 360;
    recipe.fps = kFps;
    recipe.seconds = 10;
    recipe.keyFrameEvery = 2 * kFps;
    recipe.audio = false;
    recipe.moving = true;
    const std::string error = testvideo::writeVideo(p, recipe);
    if (!error.empty()) std::fprintf(stderr, "video_decode_bench: %s\n", error.c_str());
    return p;
  }();
  return path;
}

void BM_VideoPlayer(benchmark::State& state) {
  const std::string& file = videoFile();
  int shown = 0;
  for (auto _ : state) {
    engine::EngineOptions options;
    options.simulatedStep = 1.0 / kFps;
    engine::Engine eng(options);
    auto& player = engine::createObject("Player").addComponent<engine::VideoPlayer>();
    player.setWaitForFrames(true);
    player.setMuted(true);
    player.setPrepareFrames(0);
    player.openVideo(engine::FileLocation::AbsolutePathOrURL, file);
    for (int i = 0; i < 20 * kFps && !player.isFinished() && !player.hasError(); ++i) eng.step();
    if (player.hasError()) state.SkipWithError(player.errorMessage().c_str());
    shown = player.framesMade();
  }
  state.counters["frames"] = shown;
}

void BM_FloorBareFfmpeg(benchmark::State& state) {
  const std::string& file = videoFile();
  int decoded = 0;
  for (auto _ : state) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(format, nullptr) < 0) {
      state.SkipWithError("cannot open the video");
      break;
    }
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, format->streams[index]->codecpar);
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(ctx->width) * ctx->height * 4);
    decoded = 0;
    const auto drain = [&] {
      while (avcodec_receive_frame(ctx, frame) == 0) {
        sws = sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   ctx->width, ctx->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {ctx->width * 4, 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
        benchmark::DoNotOptimize(rgba.data());
        ++decoded;
        av_frame_unref(frame);
      }
    };
    while (av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index) avcodec_send_packet(ctx, packet);
      av_packet_unref(packet);
      drain();
    }
    avcodec_send_packet(ctx, nullptr);
    drain();
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    avformat_close_input(&format);
  }
  state.counters["frames"] = decoded;
}

BENCHMARK(BM_VideoPlayer)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FloorBareFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_VideoPlayer", "BM_FloorBareFfmpeg", "10 s 640x360 video through the player",
                      "floor (bare FFmpeg decode + convert)");
  std::filesystem::remove(videoFile());
  return 0;
}
