// Audio files to clips: the type named by a load address, WAV sample
// formats and chunk layouts, MP3 and Ogg Vorbis encoded here from sine
// waves and decoded back (shape, length, pitch), sniffing, the length cap,
// and broken or hostile bytes, which fail with a reason and never crash.

#include <gtest/gtest.h>
#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/AudioDecoder.h"

namespace {

using engine::AudioClip;
using engine::AudioDecoder;
using engine::AudioType;
using Bytes = std::vector<std::uint8_t>;

// ---- signals -------------------------------------------------------------

/// Interleaved sines of amplitude 0.5, one pitch per channel.
std::vector<float> sines(const std::vector<double>& pitches, int rate, int frames) {
  // Values go out frame by frame, so frame i of channel c lands at i * pitches.size() + c. The
  // phase is computed from the absolute index i instead of being summed up, so no rounding error
  // builds up over long signals. One second of {440, 660} at 48000 Hz gives 96000 values.
  std::vector<float> out;
  for (int i = 0; i < frames; ++i)
    for (double pitch : pitches) out.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * pitch * i / rate)));
  return out;
}

/// Crossings of one channel between +0.1 and -0.1 (noise around zero does not count).
int crossings(const AudioClip& clip, int channel) {
  // `side` remembers the last side the signal was clearly on, +1 or -1, and values within 0.1 of
  // zero leave it alone. A crossing counts when the signal turns up on the opposite side.
  int count = 0, side = 0;
  const auto& data = clip.data();
  // Starting at the channel's index and stepping by the channel count visits the values of that
  // one channel in the interleaved data.
  for (std::size_t i = static_cast<std::size_t>(channel); i < data.size(); i += static_cast<std::size_t>(clip.channels())) {
    int now = data[i] > 0.1f ? 1 : (data[i] < -0.1f ? -1 : 0);
    // The first excursion has no earlier side, so it does not count: 440 full periods make 880
    // half waves and 879 crossings.
    if (now != 0 && side != 0 && now != side) ++count;
    if (now != 0) side = now;
  }
  return count;
}

// Root mean square of one channel. It tells a real signal from silence or a wrong scale, which a
// count of crossings alone would not show.
double rms(const AudioClip& clip, int channel) {
  double sum = 0;
  const auto& data = clip.data();
  for (std::size_t i = static_cast<std::size_t>(channel); i < data.size(); i += static_cast<std::size_t>(clip.channels()))
    sum += data[i] * data[i];
  // The sum covers one channel, so it is divided by the samples per channel, not by the size of
  // the interleaved data. The lower bound of 1 makes an empty clip give 0 instead of 0 / 0.
  return std::sqrt(sum / std::max(1, clip.samples()));
}

/// The clip holds a sine of about each pitch on its channels, for about `seconds`.
void expectSines(const AudioClip& clip, const std::vector<double>& pitches, int rate, double seconds) {
  // A mismatch leaves this helper before the loop below can index past the end of `pitches`. It
  // does not end the calling test, which goes on after the call.
  ASSERT_EQ(clip.channels(), static_cast<int>(pitches.size()));
  EXPECT_EQ(clip.frequency(), rate);
  // The margin leaves room for the samples a lossy codec may add at either end: 0.08 s is 3528
  // frames at 44100 Hz, about three MP3 frames of 1152.
  EXPECT_NEAR(clip.length(), seconds, 0.08);
  for (int channel = 0; channel < clip.channels(); ++channel) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    EXPECT_GT(rms(clip, channel), 0.25);   // a 0.5 sine has 0.35
    // A sine crosses zero twice per period, so 440 Hz over one second should give about 880
    // crossings. The 3% margin allows 26 either way, so swapped channels show up: 660 Hz would
    // give about 1320.
    const double expected = 2 * pitches[static_cast<std::size_t>(channel)] * seconds;
    EXPECT_NEAR(crossings(clip, channel), expected, expected * 0.03);
  }
}

// ---- encoders ------------------------------------------------------------

Bytes encodeMp3(const std::vector<float>& interleaved, int channels, int rate) {
  // LAME wants its settings made before lame_init_params, which checks them and readies the
  // encoder. After that come the samples, the flush, the tag frame and the close, in this order.
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, channels);
  lame_set_in_samplerate(lame, rate);
  // The output rate is set to the input rate so that LAME does not pick another one for the bit
  // rate; the tests compare the clip's frequency with the rate given here.
  lame_set_out_samplerate(lame, rate);
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame, 128);
  lame_set_quality(lame, 5);
  EXPECT_GE(lame_init_params(lame), 0);
  const int frames = static_cast<int>(interleaved.size()) / channels;
  // LAME's float call takes one plane per channel, so the interleaved input is split first.
  std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    left[i] = interleaved[static_cast<std::size_t>(i * channels)];
    // With one channel, channels - 1 is 0 and the right plane becomes a copy of the left. With two
    // it picks the second value of the frame.
    right[i] = interleaved[static_cast<std::size_t>(i * channels + channels - 1)];
  }
  // LAME's worst case for one call is 1.25 bytes per sample plus 7200. The 7200 is doubled to
  // leave room for the flush as well: 44100 frames get 55125 + 14400 = 69525 bytes.
  Bytes out(static_cast<std::size_t>(frames) * 5 / 4 + 7200 * 2);
  int size = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), frames, out.data(), static_cast<int>(out.size()));
  EXPECT_GE(size, 0);
  // The encoder still holds samples that have not filled a frame. The flush writes them right
  // behind the bytes already there, so its buffer starts at `size` and is shorter by the same
  // amount.
  size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
  out.resize(static_cast<std::size_t>(size));
  // The first frame was left for the tag that tells decoders the exact length.
  std::uint8_t tag[2880];
  // This has to come after the flush, because the total length is known only then. The size check
  // skips the copy when there is no tag or when it would not fit over the encoded bytes.
  std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
  lame_close(lame);
  return out;
}

// Moves finished Ogg pages from the stream to the end of `out`. Without `flush`, libogg hands out
// a page once enough data has gathered; with it, whatever is waiting is forced into a page,
// however small.
void appendPages(Bytes& out, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    // The page points into memory owned by the stream, so header and body are copied out before
    // the next call to libogg.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
}

// Encodes interleaved floats as one Vorbis stream in Ogg pages. `serial` marks the logical stream;
// files joined into a chain need different numbers, which is why the chain test passes 2 and 3.
Bytes encodeOgg(const std::vector<float>& interleaved, int channels, int rate, int serial = 1) {
  vorbis_info info;
  vorbis_info_init(&info);
  EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.4f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);
  ogg_packet header, commentHeader, codeHeader;
  // A Vorbis stream opens with three header packets: identification, comments and codebooks. A
  // decoder needs them in this order, before any audio.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  Bytes out;
  // The forced flush ends the page after the headers, since Vorbis in Ogg requires the first audio
  // packet to begin on a fresh page.
  appendPages(out, stream, true);

  const int frames = static_cast<int>(interleaved.size()) / channels;
  // The loop has no end condition because it needs one more pass after the last samples, to report
  // the end. For 44100 frames, 43 passes take 1024 each, one takes the remaining 68, and the 45th
  // has a count of 0.
  for (int at = 0;; at += 1024) {
    const int count = std::max(0, std::min(1024, frames - at));
    if (count > 0) {
      // libvorbis lends a buffer with one plane per channel. It is asked for anew in each pass,
      // and vorbis_analysis_wrote then says how many values were really filled in.
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[static_cast<std::size_t>((at + i) * channels + c)];
    }
    vorbis_analysis_wrote(&dsp, count);   // 0 marks the end
    // One write can yield no block or several, as blocks overlap and vary in size. The inner loop
    // therefore drains what is ready before more samples go in; after the end mark it drains the
    // rest.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      // With a null packet in vorbis_analysis the result goes through the bitrate manager, and the
      // finished packets are collected from there.
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        appendPages(out, stream, false);
      }
    }
    if (count <= 0) break;
  }
  // The last packets may not fill a page, so they are forced out here. Without this the end of the
  // audio would be missing from the bytes.
  appendPages(out, stream, true);
  // Teardown runs against the order of setup: the block and the analysis state refer to `info`, so
  // `info` is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// ---- WAV files -----------------------------------------------------------

void putLE(Bytes& out, std::uint64_t value, int bytes) {
  // Lowest byte first, with everything above `bytes` cut off. A negative number cast to uint64
  // keeps its two's complement form: -2 in two bytes becomes FE FF.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// `declaredSize` goes into the header unchecked against the body, so a test can build a chunk that
// lies about its length. `id` must have four characters.
Bytes chunk(const char* id, const Bytes& body, std::uint32_t declaredSize) {
  Bytes out(id, id + 4);
  putLE(out, declaredSize, 4);
  out.insert(out.end(), body.begin(), body.end());
  // RIFF chunks start at even offsets. The pad byte is not part of the declared size: a body of
  // "abc" declares 3 but takes 8 + 3 + 1 = 12 bytes.
  if (body.size() % 2 == 1) out.push_back(0);   // pad byte
  return out;
}
Bytes chunk(const char* id, const Bytes& body) { return chunk(id, body, static_cast<std::uint32_t>(body.size())); }

Bytes wavFile(const std::vector<Bytes>& chunks) {
  Bytes body = {'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes out = {'R', 'I', 'F', 'F'};
  // The RIFF size counts everything behind the size field, the WAVE mark included. A file without
  // chunks declares 4 and is 12 bytes long.
  putLE(out, body.size(), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The plain 16-byte format body: code, channels, rate, bytes per second, block size, bits. A
// negative `blockAlign` asks for the matching block size; tests pass their own to create a
// mismatch or to describe odd sample widths.
Bytes fmtBody(int code, int channels, std::uint32_t rate, int bits, int blockAlign = -1) {
  // Two channels of 16 bits give a block of 4 bytes. The division rounds down, so 12-bit mono
  // would give 1; that case passes 2 itself.
  if (blockAlign < 0) blockAlign = channels * bits / 8;
  Bytes out;
  putLE(out, static_cast<std::uint64_t>(code), 2);
  putLE(out, static_cast<std::uint64_t>(channels), 2);
  putLE(out, rate, 4);
  putLE(out, static_cast<std::uint64_t>(rate) * static_cast<std::uint64_t>(blockAlign), 4);
  putLE(out, static_cast<std::uint64_t>(blockAlign), 2);
  putLE(out, static_cast<std::uint64_t>(bits), 2);
  return out;
}

/// WAVE_FORMAT_EXTENSIBLE around `subFormat` (1 PCM, 3 float); `guidOk` false spoils the GUID.
Bytes extensibleBody(int subFormat, int channels, std::uint32_t rate, int bits, bool guidOk = true) {
  // The plain body comes first and is then extended to 40 bytes: 16, plus the 2-byte extension
  // size, plus the 22 bytes that size announces (2 valid bits, 4 channel mask, 16 GUID).
  Bytes out = fmtBody(0xFFFE, channels, rate, bits);
  putLE(out, 22, 2);                                   // extension size
  putLE(out, static_cast<std::uint64_t>(bits), 2);     // valid bits
  putLE(out, channels == 1 ? 4 : 3, 4);                // channel mask
  // The real format code sits in the first two bytes of the sub-format GUID; the 14 bytes after it
  // are the same for PCM and float.
  putLE(out, static_cast<std::uint64_t>(subFormat), 2);
  const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  out.insert(out.end(), tail, tail + 14);
  // Flipping the last byte leaves the format code in front intact, so a decoder that looks at the
  // code alone would wrongly accept the file.
  if (!guidOk) out.back() ^= 0xFF;
  return out;
}

Bytes floatBytes(const std::vector<float>& values) {
  // The floats are copied as they lie in memory, which matches the little-endian WAV layout on a
  // little-endian host.
  Bytes out(values.size() * 4);
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

// Keeps the low `bytes` bytes of each value, so the values have to fit that width. The 64-bit
// input type lets one helper serve 16-, 24- and 32-bit samples.
Bytes intBytes(const std::vector<std::int64_t>& values, int bytes) {
  Bytes out;
  for (std::int64_t v : values) putLE(out, static_cast<std::uint64_t>(v), bytes);
  return out;
}

/// A 16-bit mono WAV of the given sample values at 8000 Hz.
Bytes pcm16Wav(const std::vector<std::int64_t>& values) {
  return wavFile({chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("data", intBytes(values, 2))});
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A size beyond the end gives a full copy instead of reading past the bytes.
Bytes prefix(const Bytes& bytes, std::size_t size) { return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size()))); }

// Fixtures shared by the tests below; encoding takes a moment, so once per run.
const Bytes& monoMp3() {
  // Encoded on the first call and kept until the program ends, so the returned reference stays
  // valid in test tables. One second of 440 Hz, mono.
  static const Bytes bytes = encodeMp3(sines({440}, 44100, 44100), 1, 44100);
  return bytes;
}
const Bytes& monoOgg() {
  static const Bytes bytes = encodeOgg(sines({440}, 44100, 44100), 1, 44100);
  return bytes;
}

// ---- the type of a load address -------------------------------------------

TEST(AudioDecoderTest, TypeFromAddressComparesTheEndOfTheText) {
  struct Case {
    const char* address;
    AudioType type;
  };
  const Case cases[] = {
      {"http://host/audio/word.wav", AudioType::Wav},
      {"file:///data/cache/word.mp3", AudioType::Mpeg},
      {"sounds/intro.ogg", AudioType::OggVorbis},
      {"wav", AudioType::Wav},                       // the ending alone, no dot needed
      {"http://host/stream/ogg", AudioType::OggVorbis},
      {"word.WAV", AudioType::Unknown},              // case as given
      {"word.Mp3", AudioType::Unknown},
      {"word.mp3?version=2", AudioType::Unknown},    // the end of the text, not of the path
      {"word.wav.tmp", AudioType::Unknown},
      {"word.pcm", AudioType::Unknown},
      {"word.oga", AudioType::Unknown},
      {"", AudioType::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(AudioDecoder::typeFromAddress(c.address), c.type) << c.address;
}

// ---- WAV -----------------------------------------------------------------

TEST(AudioDecoderTest, WavSampleFormatsBecomeFloatsInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* label;
    Bytes format;
    Bytes data;
    std::vector<float> expected;
  };
  // Signed samples are divided by 2^(bits - 1), so the lowest value is exactly -1 and the highest
  // falls just short of 1: 32767 / 32768. 8-bit samples are unsigned with silence at 128: 64
  // becomes (64 - 128) / 128 = -0.5. Floats are clamped to the range -1 to 1, and NaN becomes 0.
  const Case cases[] = {
      {"8-bit unsigned", fmtBody(1, 1, 8000, 8), Bytes{0, 64, 128, 192, 255}, {-1.0f, -0.5f, 0.0f, 0.5f, 127 / 128.0f}},
      {"16-bit", fmtBody(1, 1, 8000, 16), intBytes({-32768, -16384, 0, 16384, 32767}, 2),
       {-1.0f, -0.5f, 0.0f, 0.5f, 32767 / 32768.0f}},
      {"24-bit", fmtBody(1, 1, 8000, 24), intBytes({-8388608, -4194304, 0, 4194304, 8388607}, 3),
       {-1.0f, -0.5f, 0.0f, 0.5f, 8388607 / 8388608.0f}},
      {"32-bit", fmtBody(1, 1, 8000, 32), intBytes({INT32_MIN, -1073741824, 0, 1073741824, INT32_MAX}, 4),
       {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}},
      {"32-bit float, out of range and NaN", fmtBody(3, 1, 8000, 32), floatBytes({-1.0f, -0.25f, 0.0f, 2.0f, nan}),
       {-1.0f, -0.25f, 0.0f, 1.0f, 0.0f}},
      {"extensible 16-bit", extensibleBody(1, 1, 8000, 16), intBytes({-16384, 16384}, 2), {-0.5f, 0.5f}},
      {"extensible float", extensibleBody(3, 1, 8000, 32), floatBytes({0.75f, -0.75f}), {0.75f, -0.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto result = AudioDecoder::decode(wavFile({chunk("fmt ", c.format), chunk("data", c.data)}), AudioType::Wav, "word");
    // A failed decode ends the test here, since the checks below dereference the clip.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(result.clip->name(), "word");
    EXPECT_EQ(result.clip->channels(), 1);
    EXPECT_EQ(result.clip->frequency(), 8000);
    ASSERT_EQ(result.clip->data().size(), c.expected.size());
    // Dividing 16-bit samples by 32767 instead of 32768 would be off by about 3e-5 at full scale,
    // well outside this margin.
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(result.clip->data()[i], c.expected[i], 1e-6) << i;
  }
}

// Each layout below holds the same three stereo frames and must give the same clip. A reader that
// forgets the pad byte after an odd chunk would look for the next header one byte too early.
TEST(AudioDecoderTest, WavChunksAreWalkedBySizeAndPadding) {
  const Bytes samples = intBytes({1000, -1000, 2000, -2000, 3000, -3000}, 2);
  const Bytes format = fmtBody(1, 2, 22050, 16);
  const std::vector<float> expected = {1000 / 32768.0f, -1000 / 32768.0f, 2000 / 32768.0f,
                                       -2000 / 32768.0f, 3000 / 32768.0f, -3000 / 32768.0f};
  Bytes partialFrame = samples;
  // 14 bytes of data with 4 bytes per frame make three whole frames; the two bytes left over must
  // not turn into a sample.
  partialFrame.insert(partialFrame.end(), {0x11, 0x22});   // half of a stereo frame
  struct Case {
    const char* label;
    Bytes file;
  };
  const Case cases[] = {
      {"plain", wavFile({chunk("fmt ", format), chunk("data", samples)})},
      {"odd-sized chunk before fmt", wavFile({chunk("LIST", text("abc")), chunk("fmt ", format), chunk("data", samples)})},
      {"odd-sized chunk between", wavFile({chunk("fmt ", format), chunk("junk", text("12345")), chunk("data", samples)})},
      {"fmt after data", wavFile({chunk("data", samples), chunk("fmt ", format)})},
      {"chunk after data", wavFile({chunk("fmt ", format), chunk("data", samples), chunk("LIST", text("INFOtitle"))})},
      {"second data chunk ignored", wavFile({chunk("fmt ", format), chunk("data", samples), chunk("data", samples)})},
      {"partial last frame dropped", wavFile({chunk("fmt ", format), chunk("data", partialFrame)})},
      {"RIFF size wrong", [&] {
         Bytes file = wavFile({chunk("fmt ", format), chunk("data", samples)});
         // Bytes 4 to 7 hold the RIFF size. A value of 4 claims that the file ends right after the
         // WAVE mark, yet the chunks behind it must still be found.
         file[4] = 4;
         file[5] = file[6] = file[7] = 0;
         return file;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto result = AudioDecoder::decode(c.file, AudioType::Wav, "w");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.clip->channels(), 2);
    EXPECT_EQ(result.clip->frequency(), 22050);
    EXPECT_EQ(result.clip->samples(), 3);
    // Exact comparison works here because dividing a 16-bit value by 32768, a power of two, loses
    // nothing in a float.
    EXPECT_EQ(result.clip->data(), expected);
  }
}

TEST(AudioDecoderTest, WavManyChannelsStayInterleaved) {
  Bytes data;
  // Each channel carries its own constant, 1000 to 6000, so a value in the wrong place shows at
  // once: index 8 is channel 2 of the second frame and must hold 3000.
  for (int frame = 0; frame < 4; ++frame)
    for (int channel = 0; channel < 6; ++channel) putLE(data, static_cast<std::uint64_t>((channel + 1) * 1000), 2);
  auto result = AudioDecoder::decode(wavFile({chunk("fmt ", fmtBody(1, 6, 48000, 16)), chunk("data", data)}), AudioType::Wav, "w");
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.clip->channels(), 6);
  ASSERT_EQ(result.clip->samples(), 4);
  for (std::size_t i = 0; i < result.clip->data().size(); ++i)
    EXPECT_FLOAT_EQ(result.clip->data()[i], static_cast<float>((i % 6 + 1) * 1000) / 32768.0f) << i;
}

// A data chunk that claims more than the file holds keeps the whole frames present.
TEST(AudioDecoderTest, WavDataChunkLongerThanTheFileIsClamped) {
  const Bytes samples = intBytes({100, 200, 300, 400, 500}, 2);
  Bytes withHalfSample = samples;
  withHalfSample.push_back(0x7F);
  // 1000 is merely too large. 0xFFFFFFFF is the largest size the field can hold, where adding the
  // chunk's offset in 32 bits would wrap around.
  for (std::uint32_t declared : {1000u, 0xFFFFFFFFu}) {
    // The cast gives both pointers the same type, const Bytes*, which a braced list in a range-for
    // needs.
    for (const Bytes* data : {&samples, static_cast<const Bytes*>(&withHalfSample)}) {
      SCOPED_TRACE("declared " + std::to_string(declared) + ", bytes " + std::to_string(data->size()));
      // The data chunk is added behind a finished file, so the RIFF size does not cover it either.
      Bytes file = wavFile({chunk("fmt ", fmtBody(1, 1, 8000, 16))});
      Bytes dataChunk = chunk("data", *data, declared);
      if (data->size() % 2 == 1) dataChunk.pop_back();   // no pad byte: the file ends inside the chunk
      file.insert(file.end(), dataChunk.begin(), dataChunk.end());
      auto result = AudioDecoder::decode(file, AudioType::Wav, "w");
      ASSERT_TRUE(result.ok()) << result.error;
      // Both variants give five samples: 10 bytes are exactly five, and 11 bytes are five and a
      // half, of which the half is dropped.
      EXPECT_EQ(result.clip->samples(), 5);
      EXPECT_FLOAT_EQ(result.clip->data().back(), 500 / 32768.0f);
    }
  }
}

// ---- MP3 and Ogg Vorbis ----------------------------------------------------

struct Encoded {
  const char* label;
  // The number of pitches is also the number of channels; the tests derive the channel count from
  // it.
  std::vector<double> pitches;
  int rate;
};
// The rates cover both MPEG families: 44.1 and 48 kHz are MPEG-1 rates, 22.05 kHz is an MPEG-2
// rate with shorter frames. Different pitches in the stereo case reveal swapped or mixed channels.
const Encoded kEncodedCases[] = {
    {"mono 44.1 kHz", {440}, 44100},
    {"stereo 48 kHz, a pitch per channel", {440, 660}, 48000},
    {"mono 22.05 kHz", {300}, 22050},
};

// The same bytes are decoded twice, once with the type named and once as Unknown. Both ways must
// yield identical samples, so sniffing may choose the decoder but not change its result.
TEST(AudioDecoderTest, Mp3DecodesToTheEncodedSine) {
  for (const Encoded& c : kEncodedCases) {
    SCOPED_TRACE(c.label);
    const int channels = static_cast<int>(c.pitches.size());
    // Passing the rate as the frame count makes exactly one second, which is the 1.0 that
    // expectSines gets below.
    const Bytes mp3 = encodeMp3(sines(c.pitches, c.rate, c.rate), channels, c.rate);
    auto result = AudioDecoder::decode(mp3, AudioType::Mpeg, "mp3");
    ASSERT_TRUE(result.ok()) << result.error;
    expectSines(*result.clip, c.pitches, c.rate, 1.0);
    auto sniffed = AudioDecoder::decode(mp3, AudioType::Unknown, "mp3");
    ASSERT_TRUE(sniffed.ok()) << sniffed.error;
    EXPECT_EQ(sniffed.clip->data(), result.clip->data());
  }
}

TEST(AudioDecoderTest, OggVorbisDecodesToTheEncodedSine) {
  for (const Encoded& c : kEncodedCases) {
    SCOPED_TRACE(c.label);
    const int channels = static_cast<int>(c.pitches.size());
    const Bytes ogg = encodeOgg(sines(c.pitches, c.rate, c.rate), channels, c.rate);
    auto result = AudioDecoder::decode(ogg, AudioType::OggVorbis, "ogg");
    ASSERT_TRUE(result.ok()) << result.error;
    expectSines(*result.clip, c.pitches, c.rate, 1.0);
    // The last Ogg page carries the final sample position, which lets a decoder cut off the
    // padding of the last block. MP3 gets the looser check on length instead.
    EXPECT_EQ(result.clip->samples(), c.rate);   // Vorbis keeps the exact length
    auto sniffed = AudioDecoder::decode(ogg, AudioType::Unknown, "ogg");
    ASSERT_TRUE(sniffed.ok()) << sniffed.error;
    EXPECT_EQ(sniffed.clip->data(), result.clip->data());
  }
}

TEST(AudioDecoderTest, Mp3AfterAnId3TagIsSniffed) {
  // A sync-safe size uses seven bits of each byte, so 100 fits in the last byte alone. The MP3
  // data then begins at offset 110.
  Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 100};   // ID3v2.3, 100 bytes of tag (sync-safe size)
  tagged.resize(tagged.size() + 100, 0);                     // padding only
  tagged.insert(tagged.end(), monoMp3().begin(), monoMp3().end());
  // The file starts with the tag and not with an MP3 frame, so the type has to be recognised from
  // the ID3 mark.
  EXPECT_EQ(AudioDecoder::sniff(tagged), AudioType::Mpeg);
  auto result = AudioDecoder::decode(tagged, AudioType::Unknown, "tagged");
  ASSERT_TRUE(result.ok()) << result.error;
  expectSines(*result.clip, {440}, 44100, 1.0);
}

// An Ogg file may hold several streams one after another. They become one clip as long as channels
// and rate stay the same.
TEST(AudioDecoderTest, OggChainKeepsOneShape) {
  const Bytes second = encodeOgg(sines({440}, 44100, 22050), 1, 44100, 2);
  Bytes sameShape = monoOgg();
  sameShape.insert(sameShape.end(), second.begin(), second.end());
  auto chained = AudioDecoder::decode(sameShape, AudioType::OggVorbis, "chain");
  ASSERT_TRUE(chained.ok()) << chained.error;
  // Both streams count in full: 44100 + 22050 = 66150 samples, or 1.5 seconds.
  EXPECT_EQ(chained.clip->samples(), 44100 + 22050);

  // A clip has one frequency for all its data, so a second stream at half the rate would play at
  // double speed. The decoder has to refuse the file instead of returning a part or a mix.
  const Bytes otherRate = encodeOgg(sines({440}, 22050, 22050), 1, 22050, 3);
  Bytes mixed = monoOgg();
  mixed.insert(mixed.end(), otherRate.begin(), otherRate.end());
  auto result = AudioDecoder::decode(mixed, AudioType::OggVorbis, "chain");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("changes its channels or sample rate"), std::string::npos) << result.error;
}

/// The offset of the last Ogg page in the bytes.
std::size_t lastOggPage(const Bytes& bytes) {
  // Searches backwards from the last place where four bytes still fit, so the first match is the
  // last page. The input must hold at least four bytes, or the unsigned start would wrap around.
  for (std::size_t at = bytes.size() - 4; at > 0; --at)
    if (std::memcmp(&bytes[at], "OggS", 4) == 0) return at;
  // Offset 0 is returned without a comparison, as an Ogg file begins with a page anyway.
  return 0;
}

// A compressed stream that stops early keeps the audio before the cut.
TEST(AudioDecoderTest, StreamCutInTheMiddleKeepsTheAudioBeforeTheCut) {
  // Four seconds leave room on both sides of the cut: what remains must be longer than 1 second
  // and clearly shorter than the whole.
  const std::vector<float> fourSeconds = sines({440}, 44100, 4 * 44100);
  const Bytes mp3 = encodeMp3(fourSeconds, 1, 44100);
  const Bytes ogg = encodeOgg(fourSeconds, 1, 44100);
  struct Case {
    const char* label;
    Bytes bytes;
    AudioType type;
  };
  // The MP3 has a constant bit rate, so three fifths of its bytes hold about 2.4 of the 4 seconds.
  // The Ogg cut lies 10 bytes into the last page, inside the 27-byte fixed part of its header.
  const Case cases[] = {{"MP3", prefix(mp3, mp3.size() * 3 / 5), AudioType::Mpeg},
                        // a Vorbis page decodes whole or not at all: cut inside the last one
                        {"Ogg Vorbis", prefix(ogg, lastOggPage(ogg) + 10), AudioType::OggVorbis}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto result = AudioDecoder::decode(c.bytes, c.type, "cut");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_GT(result.clip->length(), 1.0);
    // The upper bound catches a decoder that fills the missing part with silence up to the length
    // the file announces.
    EXPECT_LT(result.clip->length(), 3.5);
    EXPECT_GT(rms(*result.clip, 0), 0.25);
  }
}

// ---- the length cap ------------------------------------------------------

TEST(AudioDecoderTest, DecodedLengthIsCapped) {
  const Bytes wav = pcm16Wav(std::vector<std::int64_t>(1000, 5));
  struct Case {
    const char* label;
    // A reference, so the bytes must outlive the table: `wav` is a local declared before it, and
    // the other two are the static fixtures.
    const Bytes& bytes;
    AudioType type;
  };
  const Case cases[] = {{"WAV", wav, AudioType::Wav}, {"MP3", monoMp3(), AudioType::Mpeg}, {"Ogg Vorbis", monoOgg(), AudioType::OggVorbis}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto full = AudioDecoder::decode(c.bytes, c.type, "full");
    ASSERT_TRUE(full.ok()) << full.error;
    // The cap is measured on a decode without an explicit limit, so the test does not depend on
    // how many samples a codec adds.
    const std::size_t values = full.clip->data().size();
    // The limit is inclusive: for the WAV, 1000 values pass with a cap of 1000 and fail with 999.
    auto atCap = AudioDecoder::decode(c.bytes, c.type, "cap", values);
    ASSERT_TRUE(atCap.ok()) << atCap.error;
    EXPECT_EQ(atCap.clip->data().size(), values);
    auto over = AudioDecoder::decode(c.bytes, c.type, "over", values - 1);
    // A file over the cap is refused as a whole, not shortened to fit.
    EXPECT_FALSE(over.ok());
    EXPECT_NE(over.error.find("too long"), std::string::npos) << over.error;
  }
}

// ---- broken input --------------------------------------------------------

TEST(AudioDecoderTest, BrokenInputFailsWithAReason) {
  // About 11 KB of plain text, so decoders that search ahead for a sync mark have plenty to scan
  // before they give up.
  const Bytes garbage = [] {
    Bytes out;
    for (int i = 0; i < 300; ++i) {
      Bytes line = text("this is not a sound file, only words. ");
      out.insert(out.end(), line.begin(), line.end());
    }
    return out;
  }();
  const Bytes samples = intBytes({1, 2, 3}, 2);
  const Bytes pcmFormat = fmtBody(1, 1, 8000, 16);
  // Built by hand because chunk() writes the whole body: the 12-byte file header is followed by
  // just the first 16 bytes of a 24-byte fmt chunk.
  Bytes fmtCutShort = wavFile({});
  {
    Bytes head = chunk("fmt ", pcmFormat);
    fmtCutShort.insert(fmtCutShort.end(), head.begin(), head.begin() + 16);   // 8 of the 16 declared bytes
  }
  // Three size bytes of 0x7F at seven bits each claim 2097151 bytes, while the file has 200.
  // Skipping the tag must not lead past the end.
  Bytes id3Only = {'I', 'D', '3', 3, 0, 0, 0, 0x7F, 0x7F, 0x7F};   // a tag that claims far more than follows
  id3Only.resize(200, 0);
  // The capture mark is enough for sniffing to choose Ogg, so the failure has to come from the Ogg
  // decoder and not as an unrecognised type.
  Bytes oggNotVorbis = text("OggS");
  oggNotVorbis.insert(oggNotVorbis.end(), garbage.begin(), garbage.end());

  struct Case {
    const char* label;
    Bytes bytes;
    AudioType type;
    // Matching a part of the message pins each case to its own cause; without it a file could fail
    // for another reason and the test would still pass.
    const char* reason;   // part of the error text
  };
  // Sizes matter in several rows. A prefix of 16 bytes keeps the 12-byte header and the chunk's id
  // but not its size. A format body of 14 bytes is 2 below the minimum. One data byte is half of a
  // 16-bit mono frame, so it counts as no audio.
  const Case cases[] = {
      {"empty, unknown", {}, AudioType::Unknown, "no audio data"},
      {"empty WAV", {}, AudioType::Wav, "no audio data"},
      {"empty MP3", {}, AudioType::Mpeg, "no audio data"},
      {"empty Ogg", {}, AudioType::OggVorbis, "no audio data"},
      {"garbage, unknown", garbage, AudioType::Unknown, "unrecognised"},
      {"garbage as WAV", garbage, AudioType::Wav, "WAV: not a RIFF/WAVE"},
      {"garbage as MP3", garbage, AudioType::Mpeg, "MP3:"},
      {"garbage as Ogg", garbage, AudioType::OggVorbis, "Ogg Vorbis:"},
      {"RIFF but not WAVE, unknown", [] { Bytes b = pcm16Wav({1, 2}); b[11] = 'X'; return b; }(), AudioType::Unknown, "unrecognised"},
      {"RIFF mark only", text("RIFF"), AudioType::Wav, "not a RIFF/WAVE"},
      {"RIFF header only", wavFile({}), AudioType::Wav, "no format chunk"},
      {"chunk header cut short", prefix(wavFile({chunk("fmt ", pcmFormat)}), 16), AudioType::Wav, "no format chunk"},
      {"fmt chunk cut short", fmtCutShort, AudioType::Wav, "format chunk is cut short"},
      {"fmt chunk too small", wavFile({chunk("fmt ", prefix(pcmFormat, 14)), chunk("data", samples)}), AudioType::Wav, "too short"},
      {"no data chunk", wavFile({chunk("fmt ", pcmFormat)}), AudioType::Wav, "no data chunk"},
      {"no fmt chunk", wavFile({chunk("data", samples)}), AudioType::Wav, "no format chunk"},
      {"empty data chunk", wavFile({chunk("fmt ", pcmFormat), chunk("data", {})}), AudioType::Wav, "holds no audio"},
      {"less than one frame", wavFile({chunk("fmt ", pcmFormat), chunk("data", {7})}), AudioType::Wav, "holds no audio"},
      {"no channels", wavFile({chunk("fmt ", fmtBody(1, 0, 8000, 16)), chunk("data", samples)}), AudioType::Wav, "no channels"},
      {"rate 0", wavFile({chunk("fmt ", fmtBody(1, 1, 0, 16)), chunk("data", samples)}), AudioType::Wav, "sample rate"},
      {"rate too high", wavFile({chunk("fmt ", fmtBody(1, 1, 4000000000u, 16)), chunk("data", samples)}), AudioType::Wav, "sample rate"},
      {"12-bit PCM", wavFile({chunk("fmt ", fmtBody(1, 1, 8000, 12, 2)), chunk("data", samples)}), AudioType::Wav, "12 bits"},
      {"64-bit float", wavFile({chunk("fmt ", fmtBody(3, 1, 8000, 64)), chunk("data", Bytes(16, 0))}), AudioType::Wav, "64 bits"},
      {"ADPCM", wavFile({chunk("fmt ", fmtBody(2, 1, 8000, 4, 256)), chunk("data", samples)}), AudioType::Wav, "format code 2"},
      {"block size mismatch", wavFile({chunk("fmt ", fmtBody(1, 2, 8000, 16, 2)), chunk("data", samples)}), AudioType::Wav, "block size"},
      {"extensible, unknown GUID", wavFile({chunk("fmt ", extensibleBody(1, 1, 8000, 16, false)), chunk("data", samples)}),
       AudioType::Wav, "sub-format"},
      {"extensible, short", wavFile({chunk("fmt ", fmtBody(0xFFFE, 1, 8000, 16)), chunk("data", samples)}), AudioType::Wav, "too short"},
      {"MP3 frame header only", prefix(monoMp3(), 4), AudioType::Mpeg, "MP3:"},
      {"ID3 tag without audio", id3Only, AudioType::Unknown, "MP3:"},
      {"Ogg capture only", prefix(monoOgg(), 4), AudioType::Unknown, "Ogg Vorbis:"},
      {"Ogg first page cut", prefix(monoOgg(), 40), AudioType::OggVorbis, "Ogg Vorbis:"},
      {"Ogg without Vorbis", oggNotVorbis, AudioType::Unknown, "Ogg Vorbis:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto result = AudioDecoder::decode(c.bytes, c.type, "broken");
    EXPECT_FALSE(result.ok());
    // A failure must leave no clip behind, not even a partly filled one.
    EXPECT_EQ(result.clip, nullptr);
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

// Damaged headers and bodies: whatever comes out, a clip or a reason, exactly one of them.
TEST(AudioDecoderTest, DamagedFilesNeverCrash) {
  const Bytes wav = wavFile({chunk("LIST", text("abc")), chunk("fmt ", fmtBody(1, 2, 8000, 16)),
                             chunk("data", intBytes(std::vector<std::int64_t>(200, 300), 2))});
  struct Case {
    const char* label;
    const Bytes& bytes;
    AudioType type;
  };
  const Case cases[] = {{"WAV", wav, AudioType::Wav}, {"MP3", monoMp3(), AudioType::Mpeg}, {"Ogg Vorbis", monoOgg(), AudioType::OggVorbis}};
  // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
  std::mt19937 random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (int round = 0; round < 150; ++round) {
      Bytes damaged = c.bytes;
      // Odd rounds damage the first 128 bytes, where headers and sizes lie; even rounds spread
      // over the whole file. The minimum keeps the index in range for short files.
      const std::size_t span = std::min<std::size_t>(damaged.size(), round % 2 ? 128 : damaged.size());
      for (int flips = 0; flips < 4; ++flips) damaged[random() % span] = static_cast<std::uint8_t>(random());
      // Every fifth round also shortens the file to a random length below its own, which can be 0.
      if (round % 5 == 0) damaged.resize(random() % damaged.size());
      // Each damaged file is tried with its type named and by sniffing, since damage to the first
      // bytes may lead sniffing to another decoder or to none.
      for (AudioType type : {c.type, AudioType::Unknown}) {
        auto result = AudioDecoder::decode(damaged, type, "damaged");
        // The two flags must differ: a clip together with an error text fails, and so does a
        // failure without a reason.
        EXPECT_NE(result.ok(), !result.error.empty()) << result.error;
        if (result.ok()) {
          EXPECT_GT(result.clip->samples(), 0);
          // NaN fails this check too, as every comparison with it is false. ASSERT stops at the
          // first bad value instead of reporting thousands.
          for (float v : result.clip->data()) ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << v;
        }
      }
    }
  }
}

}  // namespace
