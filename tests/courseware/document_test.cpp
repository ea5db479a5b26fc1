// Reading documents: the fixture documents of tests/fixtures/courseware
// (every type code built so far, the codes of later families, empty and
// malformed documents), gzip bytes, a fetch through the resource manager,
// and a whole document with props played by the test driver.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CoursewareDriver.h"
#include "CoursewareTestDoubles.h"
#include "content/ContentStoreTest.h"
#include "courseware/CoursewareDocument.h"
#include "courseware/behaviours/CompositeBehavior.h"
#include "courseware/behaviours/MovementBehaviors.h"
#include "courseware/behaviours/VisibilityBehaviors.h"
#include "courseware/elements/FireLightElement.h"
#include "courseware/elements/PropsElement.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "server/services/MD5Util.h"
#include "support/Gzip.h"
#include "support/EngineTest.h"
#include "support/PackageBuilder.h"

namespace {

// Derived from the path the compiler recorded for this source: two parents up from
// tests/courseware/document_test.cpp is tests, and fixtures/courseware is added below it. Moving
// the source to another depth breaks the fixture reads, and a relative __FILE__ resolves only from
// a matching working directory.
std::filesystem::path fixtures() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "courseware"; }

// Reads in binary mode so that the bytes reach the parser unchanged. A file that cannot be opened
// is recorded as a failure by EXPECT, which does not stop the test: the caller then goes on with
// an empty text, so the first failure reported is the one to look at.
std::string fixture(const std::string& name) {
  std::ifstream in(fixtures() / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using test_support::gzip;

// Gives a view into the string, not a copy, so the string must outlive the use of the span. A
// temporary argument is good enough inside one call expression, because it lives until that full
// expression ends.
std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

class DocumentTest : public EngineTest {};

TEST_F(DocumentTest, EveryTypeCodeOfTheFirstFamilies) {
  auto result = CoursewareDocument::FromText(fixture("all_types.json"));
  // Items that cannot be made do not fail the document: the result is ok with an empty error
  // although six items are reported in the log below. It must be an ASSERT, since the next lines
  // dereference the timeline.
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.error, "");
  CoursewareTimeline& timeline = *result.timeline;
  EXPECT_EQ(timeline.GetTotalFrame(), 30);

  // Unmade items leave no null entries behind: the fixture's element items 3 and 4 are absent
  // here, and the three that remain keep their document order. The size is asserted before the
  // indexing below.
  ASSERT_EQ(timeline.elements.size(), 3u);
  auto* box = dynamic_cast<PropsElement*>(timeline.elements[0].get());
  auto* chair = dynamic_cast<PropsElement*>(timeline.elements[1].get());   // type 4 reads as Props
  auto* fire = dynamic_cast<FireLightElement*>(timeline.elements[2].get());
  // dynamic_cast gives null for an element of another class, so this one check covers the class of
  // all three before any of them is dereferenced.
  ASSERT_TRUE(box && chair && fire);
  EXPECT_EQ(box->GetUrl(), "props/box.ab");
  EXPECT_EQ(box->GetIcon(), "icons/box.png");
  EXPECT_TRUE(box->GetCanEdit());
  EXPECT_EQ(box->Position, glm::vec3(1, 0, 2));
  EXPECT_EQ(chair->Position, glm::vec3(-2, 0, 1));
  // The glm constructor takes w first, so (1, 0, 0, 0) is the quaternion of no rotation.
  EXPECT_EQ(chair->Rotation, glm::quat(1, 0, 0, 0));   // no "rotation": the identity

  std::vector<int> types;
  for (const auto& b : timeline.behaviors) types.push_back(b->GetBehaviorType());
  // Eight behaviours remain in document order. The composite is the seventh entry and shows up as
  // 9, so the code alone does not tell it from a plain behaviour of that type; the cast to
  // CompositeBehavior further down does.
  EXPECT_EQ(types, (std::vector<int>{1, 9, 6, 7, 2, 58, 9, 9}));   // the composite answers with its first child
  EXPECT_EQ(timeline.behaviors[2]->GetStartFrame(), 2);           // numbers given as texts
  EXPECT_EQ(timeline.behaviors[2]->GetEndFrame(), 8);
  auto* move = dynamic_cast<KeyframeMoveBehavior*>(timeline.behaviors[4].get());
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->positions.size(), 2u);
  EXPECT_EQ(dynamic_cast<LookAtBehavior*>(timeline.behaviors[5].get())->targetId, "box");
  auto* group = dynamic_cast<CompositeBehavior*>(timeline.behaviors[6].get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetId(), "group");
  // The composite's third child, index 2 with type 8, could not be made. It is left out with a log
  // line, and the composite stays with the two children that were readable.
  EXPECT_EQ(group->GetSubBehaviors().size(), 2u);
  EXPECT_EQ(group->GetStartFrame(), 12);   // its own "frame" and "endFrame" are not read
  EXPECT_EQ(group->GetEndFrame(), 18);
  EXPECT_EQ(group->GetElementId(), "fire");

  // The numbers are positions in the document's lists, not in the kept ones. Seven behaviours (0
  // to 6) are kept, items 7 and 8 are reported, and the last kept one therefore comes from item 9.
  // The order of the lines follows the reading: elements, then behaviours, then npc behaviours,
  // with the composite's child reported while item 6 is read, before item 7.
  EXPECT_EQ(log.texts(core::LogLevel::Error), (std::vector<std::string>{
                                                  "element is none. Type:Npc Index:3",
                                                  "element is none. Type:6 Index:4",
                                                  "subBehavior is none. Type:8 Index:2",
                                                  "behavior is none. Type:5 Index:7",
                                                  "behavior is none. Type:10 Index:8",
                                                  "npcbehavior is none. Type:123 Index:1",
                                              }));
  ASSERT_NE(timeline.GetNpcBehaviors(), nullptr);
  // The size counts the element ids that have npc behaviours, not the behaviours themselves: one
  // entry for the chair and one for the box.
  EXPECT_EQ(timeline.GetNpcBehaviors()->size(), 2u);
  EXPECT_TRUE(timeline.HasNpcBehaviors(*chair));
  EXPECT_TRUE(timeline.HasNpcBehaviors(*box));
  EXPECT_FALSE(timeline.HasNpcBehaviors(*fire));
}

TEST_F(DocumentTest, EveryFamilyOfOneDocumentMakesItsItems) {
  auto result = CoursewareDocument::FromText(fixture("all_families.json"));
  ASSERT_TRUE(result.ok()) << result.error;
  std::vector<std::string> ids;
  for (const auto& element : result.timeline->elements) ids.push_back(element->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"camera", "scene", "kid", "dog", "sky", "rain", "fireworks", "text", "image",
                                           "video", "audio", "simple", "follow", "track", "ball"}));
  std::vector<int> types;
  for (const auto& behavior : result.timeline->behaviors) types.push_back(behavior->GetBehaviorType());
  EXPECT_EQ(types, (std::vector<int>{11, 12, 13, 32, 33, 34, 39, 40, 42, 70, 80, 81, 82, 83, 84, 9}));
  ASSERT_NE(result.timeline->GetNpcBehaviors(), nullptr);
  // Flattened to pairs of id and list length, in the container's own iteration order. "kid" is
  // expected before "ball", so that order is not alphabetical, and a container that sorts its keys
  // would break this comparison.
  std::vector<std::pair<std::string, std::size_t>> npcs;
  for (const auto& [id, list] : *result.timeline->GetNpcBehaviors()) npcs.emplace_back(id, list.size());
  EXPECT_EQ(npcs, (std::vector<std::pair<std::string, std::size_t>>{{"kid", 6}, {"ball", 1}}));
  // No Error line at all means that no item of the fixture was dropped, which the lists above
  // could not show for an item missing from both the fixture's expectations and the timeline.
  EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(DocumentTest, EmptyDocuments) {
  for (const char* name : {"empty.json", "bare.json"}) {
    auto result = CoursewareDocument::FromText(fixture(name));
    ASSERT_TRUE(result.ok()) << name << ": " << result.error;
    EXPECT_TRUE(result.timeline->elements.empty());
    EXPECT_TRUE(result.timeline->behaviors.empty());
    // A document without npc behaviours answers with a null pointer rather than an empty
    // container, so users of GetNpcBehaviors have to test the pointer first.
    EXPECT_EQ(result.timeline->GetNpcBehaviors(), nullptr);
  }
  EXPECT_EQ(CoursewareDocument::FromText(fixture("empty.json")).timeline->GetTotalFrame(), 20);
}

TEST_F(DocumentTest, AnEmptyDocumentPlaysThroughTheDriver) {
  // Made before the driver so that it is already listening when Build, Load and Unload run; it
  // gathers the progress reports and counts the unloads checked below.
  cwtest::TimelineEvents events;
  CoursewareDriver driver(eng());
  ASSERT_TRUE(driver.Build(fixture("empty.json")));
  ASSERT_TRUE(driver.Load());
  // With no elements there is nothing to report progress on, yet the load still succeeds and still
  // makes the npc timer.
  EXPECT_TRUE(events.progress.empty());
  EXPECT_NE(driver.timeline().GetNpcTimer(), nullptr);
  std::vector<int> ticks = driver.PlayPass();
  // One pass over a document of 20 frames gives 20 ticks, numbered 1 to 20: frame 0 is the
  // starting state and has no tick of its own. The size is asserted first because front and back
  // need a non-empty vector.
  ASSERT_EQ(ticks.size(), 20u);
  EXPECT_EQ(ticks.front(), 1);
  EXPECT_EQ(ticks.back(), 20);
  ASSERT_TRUE(driver.Unload());
  EXPECT_EQ(driver.timeline().GetNpcTimer(), nullptr);
  EXPECT_EQ(events.unloaded, 1);
}

TEST_F(DocumentTest, MalformedDocumentsGiveAFailureWithTheReason) {
  struct Case {
    const char* file;
    const char* reason;   // a part of the reason
  };
  const Case cases[] = {
      {"not_json.txt", "not JSON"},
      {"not_an_object.json", "not a JSON object"},
      {"element_without_type.json", "element item 0: no \"type\""},
      {"behavior_type_as_text.json", "behavior item 0: \"type\" is not an integer"},
      {"behavior_type_fraction.json", "behavior item 0: \"type\" is not an integer"},
      {"npc_without_element_id.json", "npcBehavior item 0: no \"elementId\""},
      {"value_not_a_number.json", "frame"},
      {"total_frame_not_a_number.json", "totalFrame"},
      {"element_value_not_a_bool.json", "canEdit"},
      {"composite_child_without_type.json", "subBehavior item 1: no \"type\""},
  };
  for (const auto& c : cases) {
    // The log gathers lines across the loop. Without clearing it, the exact comparison below would
    // also see the error of the case before.
    log.clear();
    CoursewareDocumentResult result;
    // Whatever the JSON library throws on bad text or a wrong value type must have been turned
    // into a failed result before FromText returns. The result is declared outside so that the
    // macro can assign to it.
    ASSERT_NO_THROW(result = CoursewareDocument::FromText(fixture(c.file))) << c.file;
    EXPECT_FALSE(result.ok()) << c.file;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.file << ": " << result.error;
    // The reason is logged exactly once and with the same words as the returned error, so neither
    // the log nor the caller knows more than the other.
    EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{result.error}) << c.file;
    EXPECT_FALSE(log.containsPart("is none")) << c.file;   // a known type is not misreported
  }
}

// The parser would stop at a NUL byte as at the end of the input; a huge
// number is reported apart from text that is not JSON.
TEST_F(DocumentTest, TextThatIsNotAllJsonIsRefusedAndAHugeNumberIsOutOfRange) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    // A std::string rather than a C string, since a case can hold a NUL. The s suffix keeps the
    // full length: "{}\0"s has three characters, whereas a conversion from a plain literal would
    // stop after two and test an intact document.
    std::string text;
    const char* reason;   // the start of the reason; nullptr: the document reads
  };
  const Case cases[] = {
      {"NUL after a whole document", "{\"totalFrame\": 20}\0<html>error</html>"s, "courseware document is not JSON: "},
      {"NUL inside a key", "{\"total\0Frame\": 20}"s, "courseware document is not JSON: "},
      {"a trailing NUL", "{}\0"s, "courseware document is not JSON: "},
      {"a number beyond a double", R"({"totalFrame": 1e999})", "courseware document holds a number out of range: "},
      {"a whole document", R"({"totalFrame": 20})", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    CoursewareDocumentResult result = CoursewareDocument::FromText(c.text);
    // The one case without a reason is the control: the same key with an ordinary number reads, so
    // the refusals come from the NUL or from 1e999, which lies beyond the largest double of about
    // 1.8e308.
    if (!c.reason) {
      ASSERT_TRUE(result.ok()) << result.error;
      EXPECT_EQ(result.timeline->GetTotalFrame(), 20);
      continue;
    }
    EXPECT_FALSE(result.ok());
    // rfind with position 0 can match only at the very start, so this is a prefix test. What
    // follows the prefix is left open.
    EXPECT_EQ(result.error.rfind(c.reason, 0), 0u) << result.error;
    EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{result.error});
  }
}

// A keyframe move with too few poses cannot be played: it is left out with
// its own message (not as an unknown type), at the top level and inside a
// composite, and the rest of the document plays.
TEST_F(DocumentTest, AKeyframeMoveWithTooFewPosesIsSkippedWithItsOwnMessage) {
  struct Case {
    const char* file;
    std::vector<int> types;   // what the document keeps, in order
  };
  const Case cases[] = {
      {"keyframe_one_position.json", {9, 1}},
      {"keyframe_one_rotation.json", {9}},   // the composite keeps its show
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    log.clear();
    auto result = CoursewareDocument::FromText(fixture(c.file));
    // Dropping the move does not fail the document, unlike the malformed values tested above. That
    // is why the result is ok while exactly one error is in the log.
    ASSERT_TRUE(result.ok()) << result.error;
    std::vector<int> types;
    for (const auto& behavior : result.timeline->behaviors) types.push_back(behavior->GetBehaviorType());
    EXPECT_EQ(types, c.types);
    const auto errors = log.texts(core::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("KeyframeMoveBehavior needs two positions and two rotations"), std::string::npos)
        << errors[0];
    EXPECT_FALSE(log.containsPart("is none"));
  }
}

TEST_F(DocumentTest, GzipBytes) {
  // Kept in a named string because the span made from it only points into it.
  std::string packed = gzip(fixture("all_types.json"));
  auto result = CoursewareDocument::FromGzip(bytes(packed));
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.timeline->elements.size(), 3u);

  auto broken = CoursewareDocument::FromGzip(bytes(std::string("not gzip at all")));
  EXPECT_FALSE(broken.ok());
  EXPECT_NE(broken.error.find("gzip"), std::string::npos) << broken.error;
  // The outer layer is valid gzip here and the text inside is not JSON, so the failure has to come
  // through from the parsing step rather than from the unpacking.
  auto badInside = CoursewareDocument::FromGzip(bytes(gzip(fixture("not_json.txt"))));
  EXPECT_FALSE(badInside.ok());
}

// The ending is removed wherever it stands, in a folder name too, and the match is case-sensitive.
// In "a..txttxt" the first ".txt" starts at index 2; taking it out joins "a." and "txt" to
// "a.txt", which stays because the scan goes on behind the removal and does not look back.
TEST_F(DocumentTest, TheDocumentPathDropsEveryTextEnding) {
  const struct {
    const char* url;
    const char* path;
  } cases[] = {
      {"courseware/lesson1.txt", "courseware/lesson1"},
      {"courseware/lesson1", "courseware/lesson1"},
      {"courseware/a.txt.bak", "courseware/a.bak"},
      {"courseware.txt/c10101.txt", "courseware/c10101"},
      {".txt", ""},
      {".txt.txt", ""},
      // One pass from the left, as the store names its files: what a removal joins is kept.
      {"a..txttxt", "a.txt"},
      {"courseware/lesson1.TXT", "courseware/lesson1.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(CoursewareDocument::DocumentPath(c.url), c.path) << c.url;
}

// ---------------------------------------------------------------- fetched from the store

class FetchedDocumentTest : public ContentStoreTest {
 protected:
  /// Serves a props or effects package the way the store keeps them: scrambled, under the MD5 of its path.
  void servePackage(const std::string& path, const std::string& objectName) {
    // The smallest tree the tests need: a root named after the object, with one untagged child.
    std::string tree = cwtest::cat(R"({"name": ")", objectName, R"(", "children": [{"name": "Part", "tag": "Untagged"}]})");
    std::string package = PackageBuilder().add(objectName, "template", "object.json", tree).build();
    // The junk bytes are computed from the path, so the package must be served under the same path
    // it was scrambled for; the loader has to skip the same prefix to reach the real package.
    auto junk = engine::ContentPackage::bundleJunk(path);
    serve(cwtest::cat("android2018/encrypt/", MD5Util::MD5Encrypt(path)), cwtest::cat(std::string(junk.begin(), junk.end()), package));
  }
  // An element without a scene object counts as not shown. Only the object's own flag is read, so
  // a hidden parent would not be noticed.
  static bool shown(ObjectElement& element) {
    auto* object = element.GetSceneObject();
    return object && object->activeSelf();
  }
};

TEST_F(FetchedDocumentTest, FetchesTheGzippedTextWithoutItsEnding) {
  serve("courseware/lesson", gzip(fixture("all_types.json")));
  CoursewareDriver driver(eng());
  // The document names the file with its .txt ending while the store has it without one, so the
  // fetch succeeds only if the ending is dropped before the request. The count below shows that
  // the longer name was not reached by way of a second request for the same path.
  ASSERT_TRUE(driver.Fetch("courseware/lesson.txt")) << driver.error;
  EXPECT_EQ(driver.timeline().elements.size(), 3u);
  EXPECT_EQ(fetches("courseware/lesson"), 1u);
}

TEST_F(FetchedDocumentTest, AFailedOrMalformedDownloadIsAFailedDocument) {
  serve("courseware/broken", gzip(fixture("value_not_a_number.json")));
  CoursewareDriver driver(eng());
  EXPECT_FALSE(driver.Fetch("courseware/broken.txt"));
  EXPECT_NE(driver.error.find("frame"), std::string::npos) << driver.error;
  EXPECT_FALSE(driver.Fetch("courseware/missing.txt"));
  // The error names the path that was asked for. The same driver is used for all three fetches, so
  // a parse failure and a missing file must both leave it able to fetch again.
  EXPECT_NE(driver.error.find("courseware/missing"), std::string::npos) << driver.error;
  // The queue goes on.
  serve("courseware/good", gzip(fixture("empty.json")));
  EXPECT_TRUE(driver.Fetch("courseware/good.txt")) << driver.error;
}

TEST_F(FetchedDocumentTest, PlaysADocumentWithPropsFromStartToEnd) {
  servePackage("props/box.ab", "BoxModel");
  servePackage("props/chair.ab", "ChairModel");
  servePackage("sfx/fire.ab", "FireModel");
  serve("courseware/props", gzip(fixture("props_scene.json")));
  cwtest::TimelineEvents events;
  CoursewareDriver driver(eng());
  ASSERT_TRUE(driver.Fetch("courseware/props.txt")) << driver.error;
  ASSERT_TRUE(driver.Load());
  CoursewareTimeline& timeline = driver.timeline();
  EXPECT_EQ(events.loaded, (std::vector<bool>{true}));
  ASSERT_FALSE(events.progress.empty());
  EXPECT_FLOAT_EQ(events.progress.back(), 100.0f);
  // Progress may stand still but not go back. The small tolerance allows for float rounding
  // between two reports.
  for (std::size_t i = 1; i < events.progress.size(); ++i) EXPECT_LE(events.progress[i - 1], events.progress[i] + 1e-3f);

  // A cast to a reference throws std::bad_cast if the element is of another class, which ends the
  // test here instead of passing a null on.
  auto& box = dynamic_cast<ObjectElement&>(*timeline.FindElementById("box"));
  auto& chair = dynamic_cast<ObjectElement&>(*timeline.FindElementById("chair"));
  auto& fire = dynamic_cast<ObjectElement&>(*timeline.FindElementById("fire"));
  ASSERT_NE(box.GetSceneObject(), nullptr);
  EXPECT_EQ(box.GetSceneObject()->name(), "Box");
  EXPECT_EQ(chair.GetSceneObject()->transform().position(), glm::vec3(5, 0, 0));
  EXPECT_FALSE(shown(chair));   // hidden from frame 0 to 4
  EXPECT_FALSE(shown(fire));    // hidden by the composite's hide

  std::vector<int> ticks = driver.PlayPass();
  ASSERT_EQ(ticks.size(), 20u);
  EXPECT_TRUE(timeline.IsAtEnd());
  EXPECT_TRUE(shown(chair));
  EXPECT_TRUE(shown(fire));     // the sticky show leaves it shown
  // The last tick starts or continues a glide that takes further frames to finish, so the position
  // is read only after these, and with a tolerance.
  frames(30);                   // the last glide of the move has ended by now
  glm::vec3 end = box.GetSceneObject()->transform().position();
  EXPECT_NEAR(end.x, 4.0f, 1e-3f);

  // A second pass starts over from frame 0.
  ticks = driver.PlayPass();
  EXPECT_EQ(ticks.size(), 20u);

  ASSERT_TRUE(driver.Unload());
  // Unloading destroys the scene object, not the element: the reference taken before stays valid
  // and the element is back in its first state.
  EXPECT_EQ(box.GetSceneObject(), nullptr);
  EXPECT_EQ(box.GetState(), ElementState::NotLoaded);
  EXPECT_EQ(timeline.GetNpcTimer(), nullptr);
}

TEST_F(FetchedDocumentTest, AMissingPackageFailsTheLoadAtThatElement) {
  servePackage("props/box.ab", "BoxModel");
  serve("courseware/props", gzip(fixture("props_scene.json")));
  CoursewareDriver driver(eng());
  ASSERT_TRUE(driver.Fetch("courseware/props.txt"));
  EXPECT_FALSE(driver.Load());
  // The chair's package is the one not served. The box at index 0 loads, index 1 fails and the
  // load stops there with a single false result, so the element at index 2 is left untouched and
  // no npc timer is made.
  EXPECT_EQ(driver.loadResults(), (std::vector<bool>{false}));
  EXPECT_EQ(driver.timeline().GetLoadIndex(), 1);
  EXPECT_EQ(driver.timeline().elements[2]->GetState(), ElementState::NotLoaded);   // never asked for
  EXPECT_TRUE(log.contains("props/chair.ab"));
  EXPECT_EQ(driver.timeline().GetNpcTimer(), nullptr);
}
