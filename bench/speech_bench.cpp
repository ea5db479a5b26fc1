// Costs of scoring speech replies and of text similarity, each against a
// floor measured in the same run: scoring and marking up a 40-word
// sentence reply (REST and device rules) against one plain pass over the
// bytes the rules read (the content and every word item's index and
// score), and the edit distance of two 200-character texts against a plain
// loop comparing the same 200 x 200 pairs of characters. Prints the time
// per call of each and the ratio; the machines are shared, so the ratios
// are the figures to compare between runs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "server/services/TextEncoding.h"
#include "speech/IseScoring.h"
#include "speech/StringCompute.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWords = 40;
constexpr std::size_t kTextLength = 200;

const char* const kVocabulary[] = {"apple", "banana", "can't", "read", "the", "little", "cat", "sat", "on", "mat"};

/// The 40-word sentence, its word items with scores mixed around the threshold (one word missing).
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

void BM_RestSentenceScore(benchmark::State& state) {
  const SentenceResponse reply = restReply();
  for (auto _ : state) {
    IseResponse result;
    IseScoring::ApplySentence(&reply, result);
    benchmark::DoNotOptimize(result.ResultTxt.data());
  }
}

void BM_DeviceSentenceScore(benchmark::State& state) {
  const ISESentence reply = deviceReply();
  for (auto _ : state) {
    IseResponse result = IseScoring::ScoreDeviceSentence(reply);
    benchmark::DoNotOptimize(result.ResultTxt.data());
  }
}

void BM_FloorSentenceBytes(benchmark::State& state) {
  const SentenceResponse reply = restReply();
  const ReadChapter& chapter = reply.data.read_sentence.rec_paper.read_chapter;
  for (auto _ : state) {
    unsigned sum = 0;
    for (char c : chapter.content) sum += static_cast<unsigned char>(c);
    for (const WordItem& item : chapter.sentence.word) {
      for (char c : item.index) sum += static_cast<unsigned char>(c);
      for (char c : item.total_score) sum += static_cast<unsigned char>(c);
    }
    benchmark::DoNotOptimize(sum);
  }
}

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
BENCHMARK(BM_FloorSentenceBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditDistance200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorPairs200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  const char* floorBytes = "floor (one pass over the bytes read)";
  reporter.printRatio("BM_RestSentenceScore", "BM_FloorSentenceBytes", "REST score and mark-up of 40 words", floorBytes);
  reporter.printRatio("BM_DeviceSentenceScore", "BM_FloorSentenceBytes", "device score and mark-up of 40 words", floorBytes);
  reporter.printRatio("BM_EditDistance200", "BM_FloorPairs200", "edit distance of 2 x 200 characters",
                      "floor (compare the 200 x 200 pairs)");
  return 0;
}
