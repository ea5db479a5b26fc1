// WAV bytes and audio clips: the fixed header in front of synthesised PCM,
// clips written as 16-bit WAV (sizes, rounding, clamping), WAV bytes read
// back at every bit depth and as floats, chunks in any order, and damaged,
// foreign or hostile bytes from the network, which must fail cleanly.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/engine/AppEnvironment.h"
#include "platform/engine/WallClock.h"
#include "speech/PCM2WAVService.h"
#include "speech/WavUtility.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins four bytes, lowest first, as WAV stores its numbers; 80 3E 00 00 reads as 16000. Each byte
// is widened to unsigned 32 bits before its shift, so a top byte of 0x80 or more never lands in
// the sign bit of an int. Nothing checks the range: at + 3 must lie inside the vector, which is
// why tests assert the size first.
std::uint32_t u32(const Bytes& b, std::size_t at) {
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t u16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
// The same 16 bits taken as two's complement: 0x8001 becomes -32767.
std::int16_t s16(const Bytes& b, std::size_t at) { return static_cast<std::int16_t>(u16(b, at)); }
// Takes exactly four characters, so an id needs no terminator and "fmt " keeps its trailing space.
std::string text(const Bytes& b, std::size_t at) { return std::string(reinterpret_cast<const char*>(b.data()) + at, 4); }

void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Appends the lowest byte first, the mirror of u32; the cast keeps just the low eight bits of each
// shifted value.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Copies four characters without looking for an end, so `t` must hold at least four.
void putText(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }

/// A WAV file with the given header values and sample bytes; `between` goes between the "fmt " and "data" chunks.
Bytes wavFile(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& samples, const Bytes& between = {}) {
  Bytes b;
  putText(b, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36. Four sample bytes with nothing between give 40.
  put32(b, static_cast<std::uint32_t>(36 + between.size() + samples.size()));
  putText(b, "WAVE");
  putText(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, channels);
  put32(b, rate);
  // Bytes per second, multiplied before dividing so that odd depths keep their precision: 8000 Hz
  // mono at 12 bits gives 12000.
  put32(b, rate * channels * bits / 8);
  put16(b, static_cast<std::uint16_t>(channels * bits / 8));
  put16(b, bits);
  // Inserted as it stands, so `between` must already be whole chunks with their own header and
  // padding.
  b.insert(b.end(), between.begin(), between.end());
  putText(b, "data");
  // The size is that of the samples alone, and no pad byte follows an odd count, so such a file
  // ends on an odd length.
  put32(b, static_cast<std::uint32_t>(samples.size()));
  b.insert(b.end(), samples.begin(), samples.end());
  return b;
}

/// One chunk: its id, size and body, padded to an even length.
Bytes chunk(const char* id, const Bytes& body) {
  Bytes b;
  putText(b, id);
  // The size field holds the unpadded length; the pad byte below is extra. A 15-byte body is
  // declared as 15 yet takes 8 + 15 + 1 = 24 bytes.
  put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
  return b;
}

/// A "fmt " chunk body of 16 bytes.
Bytes fmtBody(std::uint16_t code, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  Bytes b;
  put16(b, code);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * channels * bits / 8);
  put16(b, static_cast<std::uint16_t>(channels * bits / 8));
  put16(b, bits);
  return b;
}

/// A RIFF file of form `form` holding `chunks` in order.
Bytes riffOf(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
  Bytes body;
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  putText(b, "RIFF");
  // Counts the four form letters plus the chunks, but not the "RIFF" id or this field.
  put32(b, static_cast<std::uint32_t>(4 + body.size()));
  putText(b, form);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes floatBytes(const std::vector<float>& values) {
  Bytes b;
  // Keeps the bit pattern instead of converting the number: 0.5f is 0x3F000000 and is written as
  // 00 00 00 3F.
  for (float v : values) put32(b, std::bit_cast<std::uint32_t>(v));
  return b;
}

std::shared_ptr<engine::AudioClip> clipOf(std::vector<float> values, int channels, int frequency) {
  // A clip's length is given per channel, so 200 interleaved values on 2 channels make 100
  // samples. The value count should be a multiple of `channels`, as the division drops a
  // remainder.
  auto clip = engine::AudioClip::create("clip", static_cast<int>(values.size()) / channels, channels, frequency);
  clip->setData(values, 0);
  return clip;
}

// Brings a new engine for each test and the `log` capture that the warning checks read. Clips held
// in a test's locals are let go when its body ends, before TearDown checks that no object is left.
class WavTest : public EngineTest {};

TEST_F(WavTest, Pcm2WavPutsTheFixedSpeechHeaderInFrontOfTheBytes) {
  Bytes pcm = {1, 2, 3, 4, 5, 6, 7};   // any bytes are taken as samples, even an odd count
  // The service is shared, and its `databuff` and `wavHander` keep the result of the last call;
  // the checks at the end read them back.
  auto& service = PCM2WAVService::Instance();
  Bytes wav = service.Pcm2WAV(pcm);

  ASSERT_EQ(wav.size(), pcm.size() + 44);
  EXPECT_EQ(text(wav, 0), "RIFF");
  EXPECT_EQ(u32(wav, 4), pcm.size() + 36);
  EXPECT_EQ(text(wav, 8), "WAVE");
  EXPECT_EQ(text(wav, 12), "fmt ");
  EXPECT_EQ(u32(wav, 16), 16u);
  EXPECT_EQ(u16(wav, 20), 1);
  EXPECT_EQ(u16(wav, 22), 1);
  EXPECT_EQ(u32(wav, 24), 16000u);
  // 16000 samples a second, one channel, two bytes each.
  EXPECT_EQ(u32(wav, 28), 32000u);
  EXPECT_EQ(u16(wav, 32), 2);
  EXPECT_EQ(u16(wav, 34), 16);
  EXPECT_EQ(text(wav, 36), "data");
  EXPECT_EQ(u32(wav, 40), pcm.size());
  EXPECT_EQ(Bytes(wav.begin() + 44, wav.end()), pcm);
  EXPECT_EQ(service.databuff, wav);
  EXPECT_EQ(service.wavHander.wav_len, pcm.size());
}

TEST_F(WavTest, FixedDataReadsAHeaderOnlyWhenThereIsOne) {
  auto& service = PCM2WAVService::Instance();
  // Eight zero bytes are two stereo frames of 16 bits, which brings the file to 52 bytes.
  Bytes wav = wavFile(2, 44100, 16, Bytes(8));
  EXPECT_TRUE(service.fixedData(wav));
  EXPECT_EQ(service.wavHander.Channels, 2);
  EXPECT_EQ(service.wavHander.frequency, 44100u);

  Bytes notRiff = wav;
  notRiff[0] = 'X';
  EXPECT_FALSE(service.fixedData(notRiff));
  EXPECT_FALSE(service.fixedData(Bytes(wav.begin(), wav.begin() + 43))) << "too short to hold a header";
  // The values left by the first, successful read must survive both failures, so this check has to
  // come last.
  EXPECT_EQ(service.wavHander.Channels, 2) << "nothing read on failure";
}

TEST_F(WavTest, FromAudioClipWritesSixteenBitsPerSampleAndChannel) {
  struct Case {
    int channels, samplesPerChannel, frequency;
  };
  // The empty clip must still give a complete 44-byte header. The stereo case holds 100 * 2 * 2 =
  // 400 data bytes, so its file is 444 bytes long and its byte rate is 176400.
  for (const Case& k : {Case{1, 0, 16000}, Case{1, 321, 16000}, Case{2, 100, 44100}}) {
    SCOPED_TRACE(k.channels * 1000 + k.samplesPerChannel);
    auto clip = engine::AudioClip::create("c", k.samplesPerChannel, k.channels, k.frequency);
    Bytes wav = WavUtility::FromAudioClip(*clip);
    const std::uint32_t data = static_cast<std::uint32_t>(k.samplesPerChannel * k.channels * 2);
    ASSERT_EQ(wav.size(), data + 44);
    EXPECT_EQ(u32(wav, 4), data + 36);
    EXPECT_EQ(u16(wav, 22), k.channels);
    EXPECT_EQ(u32(wav, 24), static_cast<std::uint32_t>(k.frequency));
    EXPECT_EQ(u32(wav, 28), static_cast<std::uint32_t>(k.frequency * k.channels * 2));
    EXPECT_EQ(u16(wav, 32), k.channels * 2);
    EXPECT_EQ(u32(wav, 40), data);
  }
}

TEST_F(WavTest, SamplesRoundHalvesToEvenAndClampToSixteenBits) {
  // Expected values are the sample times 32767, rounded, then held within -32768 to 32767. So -1
  // gives -32767, and the lowest value is reached only by clamping: -1.5 would be -49150.5. NaN
  // must become silence.
  const std::pair<float, std::int16_t> cases[] = {
      {0.0f, 0},           {0.5f, 16384},   // 16383.5 goes to the even neighbour
      {-0.5f, -16384},     {1.0f, 32767},   {-1.0f, -32767},
      {1.5f, 32767},       {-1.5f, -32768}, {std::numeric_limits<float>::infinity(), 32767},
      {std::nanf(""), 0},
  };
  std::vector<float> values;
  for (const auto& c : cases) values.push_back(c.first);
  Bytes wav = WavUtility::FromAudioClip(*clipOf(values, 1, 16000));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(s16(wav, 44 + 2 * i), cases[i].second) << cases[i].first;
}

TEST_F(WavTest, ClipsComeBackFromTheirWavBytes) {
  std::vector<float> values;
  // The factor 0.9 keeps every value inside the range, so clamping plays no part in the round
  // trip.
  for (int i = 0; i < 200; ++i) values.push_back(std::sin(i * 0.1f) * 0.9f);
  auto clip = clipOf(values, 2, 22050);
  auto back = WavUtility::ToAudioClip(WavUtility::FromAudioClip(*clip));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name(), "wav");
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->frequency(), 22050);
  ASSERT_EQ(back->data().size(), values.size());
  // Rounding moves a value by at most half a step of 1/32767; the tolerance allows a whole step.
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(back->data()[i], values[i], 1.0 / 32767) << i;
}

TEST_F(WavTest, EveryBitDepthReadsToTheSameScale) {
  struct Case {
    std::uint16_t bits;
    Bytes samples;
    std::vector<float> values;
  };
  // 8-bit samples are unsigned with silence at 128, so 0 lies slightly below -1 at -128/127. The
  // wider depths are signed and low byte first: 01 80 is -32767, which gives -1 when divided by
  // 32767, while 00 00 40 is 4194304, half of 8388608.
  const Case cases[] = {
      {8, {0, 128, 255}, {-128.0f / 127, 0.0f, 1.0f}},
      {16, {0x01, 0x80, 0x00, 0x00, 0xFF, 0x7F}, {-1.0f, 0.0f, 1.0f}},
      {24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF}, {-1.0f, 0.5f, -1.0f / 8388608}},
      {32, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40}, {-1.0f, 0.5f}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.bits);
    auto clip = WavUtility::ToAudioClip(wavFile(1, 8000, k.bits, k.samples), 0, "speech");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "speech");
    ASSERT_EQ(clip->data().size(), k.values.size());
    for (std::size_t i = 0; i < k.values.size(); ++i) EXPECT_FLOAT_EQ(clip->data()[i], k.values[i]) << i;
  }
}

TEST_F(WavTest, ABitDepthOtherThan8To32FailsWithItsMessage) {
  try {
    WavUtility::ToAudioClip(wavFile(1, 8000, 12, Bytes(6)));
    // Ends the test as failed when nothing was thrown; otherwise a missing exception would go
    // unnoticed.
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "12 bit depth is not supported.");
  }
}

TEST_F(WavTest, AChunkBetweenFmtAndDataIsSkipped) {
  Bytes list;
  putText(list, "LIST");
  put32(list, 5);   // odd: padded to 6
  // Five counted bytes and one pad byte. The reader has to move on by 8 + 5 + 1 = 14 bytes;
  // stopping after 13 would leave it on the pad byte instead of at "data".
  list.insert(list.end(), {'I', 'N', 'F', 'O', '!', 0});
  auto clip = WavUtility::ToAudioClip(wavFile(1, 16000, 16, {0xFF, 0x7F, 0x01, 0x80}, list));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->data(), (std::vector<float>{1.0f, -1.0f}));
}

TEST_F(WavTest, ChunksAreFoundWhereverTheyStand) {
  const Bytes format = chunk("fmt ", fmtBody(1, 1, 16000, 16));
  const Bytes data = chunk("data", {0xFF, 0x7F, 0x01, 0x80});
  const Bytes list = chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 3, 0, 0, 0, 'a', 'b', 'c'});   // odd: padded
  // Each case must decode to the same two samples. With data ahead of fmt, the samples can't be
  // interpreted until the format has been found. The second data chunk holds a zero sample, which
  // would show up in the result if it were appended or used instead.
  const std::pair<const char*, Bytes> cases[] = {
      {"LIST before fmt", riffOf({list, format, data})},
      {"data before fmt", riffOf({data, format})},
      {"LIST after data", riffOf({format, data, list})},
      {"a second data chunk ignored", riffOf({format, data, chunk("data", {0, 0})})},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    auto clip = WavUtility::ToAudioClip(bytes);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), 16000);
    EXPECT_EQ(clip->data(), (std::vector<float>{1.0f, -1.0f}));
  }
}

TEST_F(WavTest, FloatSamplesAreTakenAsTheyAre) {
  // All of these are exact in binary, so the clip can be compared without a tolerance. Six values
  // on two channels give three samples per channel.
  const std::vector<float> values = {0.5f, -0.25f, 1.0f, -1.0f, 0.125f, 0.0f};
  auto clip = WavUtility::ToAudioClip(riffOf({chunk("fmt ", fmtBody(3, 2, 48000, 32)), chunk("data", floatBytes(values))}));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->samples(), 3);
  EXPECT_EQ(clip->data(), values) << "not scaled as 32-bit integers";
  EXPECT_TRUE(log.texts(core::LogLevel::Warning).empty());
}

TEST_F(WavTest, WhatIsNotAWavOfReadableSamplesIsRefusedWithItsReason) {
  const Bytes data = chunk("data", Bytes(16, 0x40));
  Bytes extensible = fmtBody(0xFFFE, 1, 16000, 16);
  // Lengthened from 16 to 40 bytes so that the format code, not a short chunk, is the reason for
  // refusal.
  extensible.resize(40, 0);
  const std::string text = "ID3 this is an MP3, not a wave file at all";
  // Each entry pairs bytes with the exact message expected. The 14-byte format chunk, filled with
  // ones, also holds an unknown code, so its message shows that the length is checked before the
  // code.
  const std::pair<Bytes, const char*> cases[] = {
      {Bytes(text.begin(), text.end()), "not a readable WAV file: not a RIFF/WAVE file"},
      {riffOf({chunk("fmt ", fmtBody(1, 1, 16000, 16)), data}, "AVI "), "not a readable WAV file: not a RIFF/WAVE file"},
      {riffOf({data}), "not a readable WAV file: no format chunk"},
      {riffOf({chunk("fmt ", fmtBody(1, 1, 16000, 16))}), "not a readable WAV file: no data chunk"},
      {riffOf({chunk("fmt ", Bytes(14, 1)), data}), "not a readable WAV file: the format chunk is too short"},
      {riffOf({chunk("fmt ", fmtBody(2, 1, 16000, 4)), data}), "not a readable WAV file: format code 2 is neither PCM nor IEEE float"},
      {riffOf({chunk("fmt ", fmtBody(7, 1, 8000, 8)), data}), "not a readable WAV file: format code 7 is neither PCM nor IEEE float"},
      {riffOf({chunk("fmt ", extensible), data}), "not a readable WAV file: format code 65534 is neither PCM nor IEEE float"},
      {riffOf({chunk("fmt ", fmtBody(3, 1, 8000, 64)), data}), "64 bit depth is not supported."},
  };
  for (const auto& [bytes, message] : cases) {
    SCOPED_TRACE(message);
    try {
      WavUtility::ToAudioClip(bytes);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
  // The format is still named on the way, an unknown code with its warning.
  log.clear();
  EXPECT_THROW(WavUtility::ToAudioClip(riffOf({chunk("fmt ", fmtBody(85, 1, 8000, 8)), data})), std::runtime_error);
  EXPECT_TRUE(log.contains("Unknown wav code format:85"));
}

TEST_F(WavTest, AValueCountThatIsNotWholeFramesIsPaddedWithSilence) {
  // Seven bytes are three 16-bit values and a stray byte. Three values on two channels round up to
  // two frames, and the missing fourth value is filled with 0.
  auto clip = WavUtility::ToAudioClip(wavFile(2, 16000, 16, {0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0x00}));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_EQ(clip->data(), (std::vector<float>{1.0f, 1.0f, 1.0f, 0.0f})) << "the odd last byte is ignored";
}

TEST_F(WavTest, DamagedOrHostileBytesFailCleanly) {
  const Bytes good = wavFile(1, 16000, 16, Bytes(64, 0x11));
  // Returns a copy of the good file with the four bytes at `at` replaced, low byte first. The
  // offsets used below are 16 for the fmt size, 24 for the sample rate and 40 for the data size.
  auto with = [&](std::size_t at, std::uint32_t value) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return b;
  };
  Bytes noChannels = good;
  noChannels[22] = noChannels[23] = 0;
  // The first case is the tightest: 65 bytes are declared where 64 follow.
  const std::pair<const char*, Bytes> cases[] = {
      {"data size beyond the end", with(40, 65)},
      {"huge data size", with(40, 0xFFFFFFFF)},
      {"huge fmt size", with(16, 0xFFFFFFF0)},
      {"fmt size pointing past the end", with(16, 200)},
      {"no channels", noChannels},
      {"no sample rate", with(24, 0)},
      {"sample rate beyond an int", with(24, 0x80000000)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    EXPECT_THROW(WavUtility::ToAudioClip(bytes), std::runtime_error);
  }
  // Every cut of a good file either reads or fails; none reads past the end.
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    // The loop stops one byte short of the whole file, so every cut must throw, even with the
    // header complete: at 107 of 108 bytes the data chunk still declares 64 bytes but only 63
    // remain.
    EXPECT_THROW(WavUtility::ToAudioClip(Bytes(good.begin(), good.begin() + static_cast<long>(n))), std::runtime_error);
  }
}

TEST_F(WavTest, FormatCodesAreNamedAndUnknownOnesWarned) {
  const std::pair<std::uint16_t, const char*> cases[] = {
      {1, "PCM"}, {2, "ADPCM"}, {3, "IEEE"}, {7, "μ-law"}, {65534, "WaveFormatExtensable"}, {85, ""},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(WavUtility::FormatCode(code), name) << code;
  EXPECT_TRUE(log.contains("Unknown wav code format:85"));
  // One warning in all means the known codes, 65534 included, were named without any.
  EXPECT_EQ(log.texts(core::LogLevel::Warning).size(), 1u);
}

TEST_F(WavTest, SavedRecordingsGoUnderTheDataFolderWithAUtcStamp) {
  TempFolder dir;
  engine::AppEnvironment::setPersistentDataPath(dir.path());
  // Pins the clock so the file name can be predicted: year, month, day, then time, then
  // milliseconds, giving 260307-090504-321.
  engine::WallClock::pinNow(std::chrono::sys_days{std::chrono::year{2026} / 3 / 7} + std::chrono::hours{9} +
                            std::chrono::minutes{5} + std::chrono::seconds{4} + std::chrono::milliseconds{321});
  auto clip = clipOf({0.25f, -0.25f}, 1, 16000);
  // Starts out filled so that both calls below are seen to overwrite it, with the new file's path
  // when saving and with nothing when not.
  std::string path = "left over";

  Bytes wav = WavUtility::FromAudioClip(*clip, path, true, "recordings");
  EXPECT_EQ(path, dir.path() + "/recordings/260307-090504-321.wav");
  // Opened as binary and read through stream buffer iterators, so no byte is translated or skipped
  // as white space.
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), wav);

  WavUtility::FromAudioClip(*clip, path, false);
  EXPECT_EQ(path, "");
  EXPECT_THROW(WavUtility::FromAudioClip(*clip, path, true, "../outside"), std::invalid_argument);
}

TEST_F(WavTest, WavFilesAreReadOnlyFromTheAppsFolders) {
  TempFolder data, elsewhere;
  engine::AppEnvironment::setPersistentDataPath(data.path());
  Bytes wav = wavFile(1, 16000, 16, {0xFF, 0x7F});
  const std::string content(wav.begin(), wav.end());
  const std::string inside = data.write("recording/a.wav", content);
  const std::string outside = elsewhere.write("a.wav", content);

  auto clip = WavUtility::ToAudioClip(inside);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "wav");
  // Begins with the data folder's own path as text, then climbs out and down into the other
  // folder. Comparing prefixes of the unresolved path would let it through.
  const std::string climbingOut = data.path() + "/../" + std::filesystem::path(elsewhere.path()).filename().string() + "/a.wav";
  for (const std::string& path : {outside, climbingOut}) {
    SCOPED_TRACE(path);
    log.clear();
    // A refused path gives null and one warning, whereas unreadable bytes throw. The log is
    // cleared for each path so the count belongs to that path alone.
    EXPECT_EQ(WavUtility::ToAudioClip(path), nullptr);
    EXPECT_EQ(log.texts(core::LogLevel::Warning).size(), 1u);
  }
}

}  // namespace
