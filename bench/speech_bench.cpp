// Costs of scoring speech replies and of text similarity, each against a
// floor measured in the same run that does the same job in the plainest
// way:
// - scoring a 40-word sentence from the reply's text (the REST service's
//   reply read into its records, then scored and marked up; the device's
//   reply the same through ScoreDeviceReply), each against a plain
//   nlohmann::json::parse of the same reply text;
// - the edit distance of two 200-character texts, against a plain loop
//   comparing the same 200 x 200 pairs of characters.
// Prints the time per call of each and the ratio; the machines are shared,
// so the ratios are the figures to compare between runs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/JsonRecordReader.h"
#include "server/services/TextEncoding.h"
#include "speech/IseScoring.h"
#include "speech/StringCompute.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWords = 40;
constexpr std::size_t kTextLength = 200;

const char* const kVocabulary[] = {"apple", "banana", "can't", "read", "the", "little", "cat", "sat", "on", "mat"};

/// The 40-word sentence; its replies' word items have scores mixed around the threshold (one word missing).
std::string sentenceContent() {
  std::string content;
  for (int i = 0; i < kWords; ++i) {
    content.append(kVocabulary[i % 10]);
    content.append(i % 7 == 6 ? ", " : " ");
  }
  content.back() = '.';
  return content;
}

SentenceResponse restReply() {
  SentenceResponse reply;
  ReadChapter& chapter = reply.data.read_sentence.rec_paper.read_chapter;
  chapter.is_rejected = "false";
  chapter.total_score = "82.5";
  chapter.content = sentenceContent();
  for (int i = 0; i < kWords; ++i) {
    if (i == 17) continue;
    WordItem item;
    item.index = std::to_string(i);
    item.global_index = item.index;
    item.content = kVocabulary[i % 10];
    item.beg_pos = std::to_string(i * 40);
    item.end_pos = std::to_string(i * 40 + 35);
    item.total_score = std::to_string(45 + (i * 13) % 50);
    chapter.sentence.word.push_back(item);
  }
  return reply;
}

ISESentence deviceReply() {
  Read_chapter_Sentence chapter;
  chapter.is_rejected("false");
  chapter.total_score("4.1");
  chapter.content(sentenceContent());
  std::vector<WordItem_Sentence> words;
  for (int i = 0; i < kWords; ++i) {
    WordItem_Sentence item;
    item.index(std::to_string(i));
    item.global_index(std::to_string(i));
    item.content(kVocabulary[i % 10]);
    item.beg_pos(std::to_string(i * 40));
    item.end_pos(std::to_string(i * 40 + 35));
    item.total_score(std::to_string(2 + (i * 7) % 4));
    item.dp_message(i == 17 ? "16" : "0");
    words.push_back(item);
  }
  Sentence_Sentence sentence;
  sentence.word(std::move(words));
  chapter.sentence(std::move(sentence));
  Rec_paper_Sentence paper;
  paper.read_chapter(std::move(chapter));
  Read_sentence_Sentence read;
  read.rec_paper(std::move(paper));
  Xml_result_Sentence xml;
  xml.read_sentence(std::move(read));
  ISESentence reply;
  reply.xml_result(std::move(xml));
  return reply;
}

/// The replies as the service and the host send them: JSON text.
const std::string& restReplyText() {
  static const std::string text = JsonDataExtension::JsonTransferString(restReply());
  return text;
}

const std::string& deviceReplyText() {
  static const std::string text = JsonDataExtension::JsonTransferString(deviceReply());
  return text;
}

void BM_RestSentenceScore(benchmark::State& state) {
  const std::string& text = restReplyText();
  const auto parsed = JsonRecordReader::FromText<SentenceResponse>(text);
  IseResponse check;
  if (!IseScoring::ApplySentence(&parsed, check) || check.ResultTxt.empty())
    state.SkipWithError("the reply was not scored");
  for (auto _ : state) {
    const auto reply = JsonRecordReader::FromText<SentenceResponse>(text);
    IseResponse result;
    IseScoring::ApplySentence(&reply, result);
    benchmark::DoNotOptimize(result.ResultTxt.data());
  }
}

void BM_DeviceSentenceScore(benchmark::State& state) {
  const std::string& text = deviceReplyText();
  if (IseScoring::ScoreDeviceReply("read_sentence", text).ResultTxt.empty())
    state.SkipWithError("the reply was not scored");
  for (auto _ : state) {
    IseResponse result = IseScoring::ScoreDeviceReply("read_sentence", text);
    benchmark::DoNotOptimize(result.ResultTxt.data());
  }
}

void parseFloor(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto parsed = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(parsed.size());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_FloorParseRestReply(benchmark::State& state) { parseFloor(state, restReplyText()); }
void BM_FloorParseDeviceReply(benchmark::State& state) { parseFloor(state, deviceReplyText()); }

std::string text200(unsigned seed) {
  std::string text;
  for (std::size_t i = 0; i < kTextLength; ++i) {
    seed = seed * 1103515245u + 12345u;
    text.push_back(static_cast<char>('a' + (seed >> 16) % 26));
  }
  return text;
}

void BM_EditDistance200(benchmark::State& state) {
  const std::string a = text200(1), b = text200(2);
  StringCompute compute;
  for (auto _ : state) {
    compute.SpeedyCompute(a, b);
    benchmark::DoNotOptimize(compute.ComputeResult().Difference);
  }
}

void BM_FloorPairs200(benchmark::State& state) {
  const std::u16string a = TextEncoding::toUtf16(text200(1)), b = TextEncoding::toUtf16(text200(2));
  for (auto _ : state) {
    int same = 0;
    for (char16_t x : a)
      for (char16_t y : b) same += x == y;
    benchmark::DoNotOptimize(same);
  }
}

BENCHMARK(BM_RestSentenceScore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeviceSentenceScore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorParseRestReply)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorParseDeviceReply)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditDistance200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorPairs200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  const char* floorParse = "floor (JSON parse of the same reply)";
  reporter.printRatio("BM_RestSentenceScore", "BM_FloorParseRestReply", "REST reply of 40 words read and scored",
                      floorParse);
  reporter.printRatio("BM_DeviceSentenceScore", "BM_FloorParseDeviceReply", "device reply of 40 words read and scored",
                      floorParse);
  reporter.printRatio("BM_EditDistance200", "BM_FloorPairs200", "edit distance of 2 x 200 characters",
                      "floor (compare the 200 x 200 pairs)");
  return 0;
}
