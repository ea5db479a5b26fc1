// The bounds of a downloaded document: nesting (of the text and of the
// composites), "totalFrame" and the numbers of items. A document beyond one
// is a failed document with one log line, never a crash or a timeline; a
// document at each bound still reads. The big documents are generated here.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseware/CoursewareDocument.h"
#include "courseware/CoursewareItems.h"
#include "courseware/behaviours/CompositeBehavior.h"
#include "support/EngineTest.h"
#include "support/Gzip.h"

namespace {

using json = nlohmann::json;
namespace limits = CoursewareLimits;

/// `levels` composites, each the only child of the one before; the innermost holds a show behaviour.
std::string nestedCompositesText(int levels) {
  std::string text = R"({"totalFrame": 10, "behaviors": [)";
  for (int i = 0; i < levels; ++i) text += R"({"type": 99, "subBehaviors": [)";
  text += R"({"type": 9, "elementId": "a", "frame": 0, "endFrame": 5})";
  for (int i = 0; i < levels; ++i) text += "]}";
  text += "]}";
  return text;
}

/// The same document built as parsed JSON, by moves only (a copy of a deep value would recurse).
json nestedCompositesJson(int levels) {
  json inner = {{"type", 9}, {"elementId", "a"}, {"frame", 0}, {"endFrame", 5}};
  for (int i = 0; i < levels; ++i) {
    json children = json::array();
    children.push_back(std::move(inner));
    inner = json::object();
    inner["type"] = 99;
    inner["subBehaviors"] = std::move(children);
  }
  json behaviors = json::array();
  behaviors.push_back(std::move(inner));
  json document = json::object();
  document["totalFrame"] = 10;
  document["behaviors"] = std::move(behaviors);
  return document;
}

/// `count` copies of `item` as a JSON list text.
std::string listOf(std::size_t count, const std::string& item) {
  std::string text = "[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i) text += ',';
    text += item;
  }
  return text + "]";
}

std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

/// How deep composites go below the first top-level behaviour (0: it is no composite).
int compositeDepth(const CoursewareTimeline& timeline) {
  int depth = 0;
  const CoursewareBehavior* at = timeline.behaviors.empty() ? nullptr : timeline.behaviors.front().get();
  while (auto* composite = dynamic_cast<const CompositeBehavior*>(at)) {
    ++depth;
    at = composite->FirstSubBehavior();
  }
  return depth;
}

}  // namespace

class DocumentBoundsTest : public EngineTest {
 protected:
  /// The document is refused with a reason holding `reason`, logged once as it is.
  void expectRefused(const CoursewareDocumentResult& result, const std::string& reason) {
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.timeline, nullptr);
    EXPECT_NE(result.error.find(reason), std::string::npos) << result.error;
    EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{result.error});
  }
};

// The threat itself: a small download that unfolds into 20,000 levels. It
// is refused from the gzip bytes, from the text and as a parsed value,
// without recursing once per level (AddressSanitizer watches the stack).
TEST_F(DocumentBoundsTest, TwentyThousandNestedCompositesAreRefusedCleanly) {
  constexpr int kLevels = 20000;
  const std::string text = nestedCompositesText(kLevels);
  const std::string packed = test_support::gzip(text);
  EXPECT_LT(packed.size(), 4096u) << "a download of a few kilobytes";

  struct Case {
    const char* what;
    std::function<CoursewareDocumentResult()> read;
    const char* reason;
  };
  const Case cases[] = {
      {"gzip bytes", [&] { return CoursewareDocument::FromGzip(bytes(packed)); }, "nests deeper than"},
      {"text", [&] { return CoursewareDocument::FromText(text); }, "levels of arrays and objects"},
      {"parsed", [&] { return CoursewareDocument::FromJson(nestedCompositesJson(kLevels)); },
       "nests composite behaviours deeper than 32 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    CoursewareDocumentResult result;
    ASSERT_NO_THROW(result = c.read());
    expectRefused(result, c.reason);
  }
}

// Either side of each nesting bound: 32 composites read (and are all built),
// 33 are refused by the composite rule although the text is shallow enough;
// a value nested deep inside an ordinary item is refused by the text rule.
TEST_F(DocumentBoundsTest, NestingIsBoundedOnBothSidesOfTheLimit) {
  ASSERT_EQ(limits::kMaxNesting, 32);
  std::string deepValue = std::string(100, '[') + std::string(100, ']');
  std::string deepItem = R"({"behaviors": [{"type": 9, "elementId": "a", "extra": )" + deepValue + "}]}";
  struct Case {
    const char* what;
    std::string text;
    const char* reason;   // nullptr: the document reads
  };
  const Case cases[] = {
      {"32 composites", nestedCompositesText(limits::kMaxNesting), nullptr},
      {"33 composites", nestedCompositesText(limits::kMaxNesting + 1), "nests composite behaviours deeper than 32"},
      {"a value 100 deep", deepItem, "levels of arrays and objects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    CoursewareDocumentResult result = CoursewareDocument::FromText(c.text);
    if (c.reason) {
      expectRefused(result, c.reason);
      continue;
    }
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(compositeDepth(*result.timeline), limits::kMaxNesting);
    EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
  }
  // A parsed value beyond the bound is refused as well (FromJson has no text to scan).
  log.clear();
  expectRefused(CoursewareDocument::FromJson(nestedCompositesJson(limits::kMaxNesting + 1)),
                "nests composite behaviours deeper than 32");
}

// A negative "totalFrame" would make a pass that never ends, a huge one
// one that runs for days; both are refused, as numbers and as texts.
TEST_F(DocumentBoundsTest, TotalFrameMustLieBetweenZeroAndTheLimit) {
  struct Case {
    std::string value;
    bool reads;
  };
  const Case cases[] = {
      {"-1", false},
      {"\"-5\"", false},
      {"-2147483648", false},
      {std::to_string(limits::kMaxTotalFrame + 1), false},
      {"1000000000", false},
      {"0", true},
      {std::to_string(limits::kMaxTotalFrame), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    log.clear();
    CoursewareDocumentResult result = CoursewareDocument::FromText(R"({"totalFrame": )" + c.value + "}");
    if (!c.reads) {
      expectRefused(result, "\"totalFrame\"");
      continue;
    }
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.timeline->GetTotalFrame(), std::stoi(c.value));
  }
}

// Counts of items: elements, and behaviours over every list (composite
// children at any level and NPC items count too), at and beyond each bound.
TEST_F(DocumentBoundsTest, ElementAndBehaviourCountsAreBounded) {
  const std::string element = R"({"type": 24, "id": "a"})";
  const std::string show = R"({"type": 1, "elementId": "a"})";
  const std::string npc = R"({"type": 1, "elementId": "kid"})";
  const std::size_t half = limits::kMaxBehaviors / 2;
  auto composite = [&](std::size_t children) { return R"({"type": 99, "subBehaviors": )" + listOf(children, show) + "}"; };
  auto withBehaviors = [&](std::size_t top, std::size_t inComposite, std::size_t npcItems) {
    std::string behaviors = listOf(top, show);
    if (inComposite) behaviors.insert(1, composite(inComposite) + (top ? "," : ""));
    return R"({"behaviors": )" + behaviors + R"(, "npcBehaviors": )" + listOf(npcItems, npc) + "}";
  };
  const std::string tooManyElements = "more than " + std::to_string(limits::kMaxElements) + " elements";
  const std::string tooManyBehaviours = "more than " + std::to_string(limits::kMaxBehaviors) + " behaviours";
  struct Case {
    const char* what;
    std::string text;
    std::string reason;   // empty: the document reads
  };
  const Case cases[] = {
      {"elements at the limit", R"({"elements": )" + listOf(limits::kMaxElements, element) + "}", ""},
      {"one element more", R"({"elements": )" + listOf(limits::kMaxElements + 1, element) + "}", tooManyElements},
      {"behaviours at the limit", withBehaviors(half, half - 1, 0), ""},   // the composite is one of them
      {"one behaviour more, at the top", withBehaviors(limits::kMaxBehaviors + 1, 0, 0), tooManyBehaviours},
      {"one more inside a composite", withBehaviors(half, half, 0), tooManyBehaviours},
      {"one more among the NPC items", withBehaviors(half, 0, half + 1), tooManyBehaviours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    CoursewareDocumentResult result = CoursewareDocument::FromText(c.text);
    if (!c.reason.empty()) {
      expectRefused(result, c.reason);
      continue;
    }
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
  }
}
