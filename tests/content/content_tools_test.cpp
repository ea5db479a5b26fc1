// The content team's tools: the courseware sweep (its document names and a
// sweep over a store with broken documents) and the map-layout export
// (the layout record of the course-map template and its files).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentStoreTest.h"
#include "content/tools/CheckCourseware.h"
#include "content/tools/EditorUIData.h"
#include "courseware/CoursewareTimeline.h"
#include "framework/profiler/DevGui.h"
#include "framework/utils/JsonDataExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/Gzip.h"
#include "support/TempFolder.h"

namespace {

// ---------------------------------------------------------------- the sweep's names

struct NamesCase {
  // The place where the names begin; they run from here to the end of the course.
  int grade, semester, unit;
  std::size_t count;
  const char* first;   // "" when there are none
  const char* last;
};

TEST(CheckCoursewareNames, CoverTheCourseFromTheStartValues) {
  // The start term applies to the start grade alone, and the start unit to the first term alone;
  // later ones begin at 1 again. The full count is 5 grades of 12 units plus 6 for grade 6, which
  // is 66. Starting at grade 2, term 2, unit 5 leaves 2 units there, 36 in grades 3 to 5 and 6 in
  // grade 6, so 44.
  const NamesCase cases[] = {
      // The whole course: grades 1 to 5 with two terms, grade 6 with one, six units each.
      {1, 1, 1, 66, "g1_v1_u1_1", "g6_v1_u6_1"},
      {2, 2, 5, 2 + 3 * 12 + 6, "g2_v2_u5_1", "g6_v1_u6_1"},
      {6, 1, 3, 4, "g6_v1_u3_1", "g6_v1_u6_1"},
      // A start term above 2 leaves the start grade out, a start unit above 6 the start term.
      {1, 3, 1, 4 * 12 + 6, "g2_v1_u1_1", "g6_v1_u6_1"},
      {1, 1, 7, 6 + 4 * 12 + 6, "g1_v2_u1_1", "g6_v1_u6_1"},
      // Grade 6 has no second term; nothing lies beyond it.
      {6, 2, 1, 0, "", ""},
      {7, 1, 1, 0, "", ""},
  };
  for (const NamesCase& c : cases) {
    const auto names = CheckCourseware::MakeNames(c.grade, c.semester, c.unit);
    SCOPED_TRACE(core::format("from grade {0} term {1} unit {2}", c.grade, c.semester, c.unit));
    ASSERT_EQ(names.size(), c.count);
    // An empty list has no first or last name, and calling front() or back() on it would be
    // undefined.
    if (c.count == 0) continue;
    EXPECT_EQ(names.front(), c.first);
    EXPECT_EQ(names.back(), c.last);
  }
  // Units run fastest, then terms, then grades.
  const auto course = CheckCourseware::MakeNames(1, 1, 1);
  // Eight names are just enough to show the step from unit 6 of term 1 to unit 1 of term 2.
  EXPECT_EQ(std::vector<std::string>(course.begin(), course.begin() + 8),
            (std::vector<std::string>{"g1_v1_u1_1", "g1_v1_u2_1", "g1_v1_u3_1", "g1_v1_u4_1", "g1_v1_u5_1",
                                      "g1_v1_u6_1", "g1_v2_u1_1", "g1_v2_u2_1"}));
}

// ---------------------------------------------------------------- the sweep over a store

constexpr const char* kEmptyDocument = R"({"totalFrame": 10, "elements": [], "behaviors": []})";
// A prop whose package the store does not have: its element fails to load.
constexpr const char* kBrokenProp =
    R"({"totalFrame": 10, "elements": [{"type": 3, "id": "box", "url": "props/missing.ab", "name": "Box",
        "position": "0,0,0"}], "behaviors": []})";

class CheckCoursewareSweep : public ContentStoreTest {
 protected:
  // Documents lie gzipped under "courseware/", and the name is given without that folder. A test
  // that needs a raw download calls serve itself.
  void serveDocument(const std::string& name, const std::string& text) {
    serve("courseware/" + name, test_support::gzip(text));
  }

  // Starts at grade 6, term 1, the last term of the course, so a sweep from unit 1 has just six
  // documents. The fields are filled in after the component is added, so the component must not
  // read them before this function returns.
  CheckCourseware& startCheck(int unit, const std::string& single = "") {
    auto& check = eng().createObject("CheckCourseware").addComponent<CheckCourseware>();
    check.startGrade = 6;
    check.startSemester = 1;
    check.startUnit = unit;
    check.singleCoursewareName = single;
    return check;
  }

  /// The sweep's own result lines, in order.
  std::vector<std::string> results() const {
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
      const std::string& t = line.text;
      // Matches by the end of the line, so whatever else is logged while a document loads, such as
      // the loader's own errors, stays out of the list.
      const bool result = t.ends_with(" LoadSuccessed") || t.ends_with(" LoadFailed") || t == "Check Over!!!";
      // Every level other than Error becomes "I".
      if (result) lines.push_back(core::format("{0} {1}", line.level == core::LogLevel::Error ? "E" : "I", t));
    }
    return lines;
  }
};

// Six documents with two good ones at the ends and four different failures between them. The last
// one can succeed only if the sweep went on after each failure.
TEST_F(CheckCoursewareSweep, LogsEveryDocumentAndGoesOnPastBrokenOnes) {
  serveDocument("g6_v1_u1_1", kEmptyDocument);
  // g6_v1_u2_1 is not in the store at all.
  serve("courseware/g6_v1_u3_1", "");                      // an empty download
  serveDocument("g6_v1_u4_1", "\xEF\xBB\xBFnot a document");   // not JSON behind its byte-order mark
  serveDocument("g6_v1_u5_1", kBrokenProp);                // an element that does not load
  // The same mark as in unit 4, but with a valid document behind it. It has to load, which shows
  // that unit 4 fails for its text and not for the mark.
  serveDocument("g6_v1_u6_1", std::string("\xEF\xBB\xBF") + kEmptyDocument);

  CheckCourseware& check = startCheck(1);
  ASSERT_TRUE(eng().runUntil([&] { return log.contains("Check Over!!!"); }));
  // The number of documents to check, logged as a line of its own; the run with a single document
  // expects 1.
  EXPECT_TRUE(log.contains("6"));
  EXPECT_EQ(results(), (std::vector<std::string>{
                           "I g6_v1_u1_1 LoadSuccessed", "E g6_v1_u2_1 LoadFailed", "E g6_v1_u3_1 LoadFailed",
                           "E g6_v1_u4_1 LoadFailed", "E g6_v1_u5_1 LoadFailed", "I g6_v1_u6_1 LoadSuccessed",
                           "I Check Over!!!"}));
  // The sweep uses up its list of names and keeps no courseware once it is over.
  EXPECT_TRUE(check.coursewareNames.empty());
  EXPECT_EQ(check.courseware, nullptr);
  // Exactly one fetch each, for the missing and the broken documents too: a failure is not tried
  // again.
  for (int unit = 1; unit <= 6; ++unit) EXPECT_EQ(fetches(core::format("courseware/g6_v1_u{0}_1", unit)), 1u);
}

// The given name takes the place of the computed list. A document at the start values is served as
// well, so that a sweep which still used them would find something to fetch.
TEST_F(CheckCoursewareSweep, ASingleDocumentStaysLoadedAfterItsResult) {
  serveDocument("g6_v1_u1_1", kEmptyDocument);
  serveDocument("g3_v2_u4_1", kEmptyDocument);
  CheckCourseware& check = startCheck(1, "g3_v2_u4_1");
  // Waits for the result line and not for "Check Over!!!", which this mode does not log.
  ASSERT_TRUE(eng().runUntil([&] { return log.containsPart("LoadSuccessed"); }));
  // Gives a sweep that wrongly went on some frames to log or fetch more before the checks.
  frames(5);
  EXPECT_EQ(results(), (std::vector<std::string>{"I g3_v2_u4_1 LoadSuccessed"}));
  EXPECT_TRUE(log.contains("1"));
  ASSERT_NE(check.courseware, nullptr);
  EXPECT_EQ(check.coursewareNames, (std::vector<std::string>{"g3_v2_u4_1"}));
  EXPECT_EQ(fetches("courseware/g6_v1_u1_1"), 0u);
}

// ---------------------------------------------------------------- the map layout

class EditorUIDataTest : public EngineTest {
 protected:
  // The base class sets up first, then the data path is pointed at a temporary folder, so the
  // files the tool saves end up there and not in a real data folder.
  void SetUp() override {
    EngineTest::SetUp();
    engine::AppEnvironment::setPersistentDataPath(data.path());
  }

  /// The stops and backgrounds of "unit_城市1" as its package describes them, in child order.
  static void describedTemplate(std::vector<MapCardDataEditor>& stops, std::vector<std::string>& backgrounds,
                                int& width, int& height) {
    // Reads the package's JSON directly, without EditorUIData, so the expected values do not come
    // from the code under test.
    std::ifstream file(core::Paths::asset("ui/Maps.json"));
    const nlohmann::json package = nlohmann::json::parse(file);
    for (const auto& item : package["items"]) {
      if (item["name"] != "unit_城市1") continue;
      width = item["size"][0];
      height = item["size"][1];
      for (const auto& child : item["children"]) {
        const std::string name = child["name"];
        if (name.starts_with("sing")) {
          // Cuts off the four letters of "sing" and keeps the number: a child "sing12" gives the
          // id "12".
          stops.push_back({name.substr(4), core::format("({0}, {1})", child["xy"][0].get<int>(),
                                                        child["xy"][1].get<int>())});
        } else if (name.starts_with("bg")) {
          backgrounds.push_back(name);
        }
      }
    }
  }

  TempFolder data;
};

std::vector<std::string> ids(const MapData& map) {
  std::vector<std::string> out;
  for (const auto& card : map.mapCardDatas) out.push_back(card.id);
  return out;
}

TEST_F(EditorUIDataTest, TheCityTemplateGivesItsStopsInOrderAndItsBackgrounds) {
  // The package has to be added before createObject can find the template by its name.
  ASSERT_NE(gui::UIPackage::addPackage("UI/Maps"), nullptr);
  // Without the package's binder the template is a plain component, as the tool's scene makes it.
  auto* com = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Maps", "unit_城市1"));
  ASSERT_NE(com, nullptr);
  // Of the 192 children, 177 become stops and 14 become backgrounds, so one child has no place in
  // the layout.
  ASSERT_EQ(com->numChildren(), 192);

  const MapData map = EditorUIData::GetMapData(*com, "pinery");
  std::vector<MapCardDataEditor> stops;
  std::vector<std::string> backgrounds;
  int width = 0, height = 0;
  describedTemplate(stops, backgrounds, width, height);

  EXPECT_EQ(map.width, 1080);
  EXPECT_EQ(map.width, width);
  EXPECT_EQ(map.height, height);
  ASSERT_EQ(map.mapCardDatas.size(), 177u);
  for (std::size_t i = 0; i < map.mapCardDatas.size(); ++i) {
    // The ids have no gaps, from "0" to "176". The positions are compared with the children in
    // their own order, so this also needs the template to list its stops by number.
    EXPECT_EQ(map.mapCardDatas[i].id, std::to_string(i));
    EXPECT_EQ(map.mapCardDatas[i].pos, stops[i].pos) << "stop " << i;
  }
  std::vector<std::string> expected;
  // In this template the backgrounds start at 1. The fixture in the next test has a bg0, which is
  // read as well.
  for (int i = 1; i <= 14; ++i) expected.push_back(core::format("bg{0}", i));
  EXPECT_EQ(map.backGroundDatas, expected);
  EXPECT_EQ(map.backGroundDatas, backgrounds);
  com->dispose();
}

TEST_F(EditorUIDataTest, OnlyExactNamesNumberedBelowTheChildCountAreRead) {
  // Five children: stop 1 is missing, stop 7 lies beyond the count, "sing 2" and "bg02" are not the formed names.
  ASSERT_NE(gui::UIPackage::addPackageFromJson(nlohmann::json::parse(R"({
    "package": "Layout", "id": "lyt00001", "items": [{"id": "t", "name": "T", "size": [300.6, 500.9], "children": [
      {"name": "sing7", "kind": "component", "xy": [7, 7]},
      {"name": "sing0", "kind": "component", "xy": [10.4, 20.6]},
      {"name": "bg0", "kind": "image"},
      {"name": "sing 2", "kind": "component"},
      {"name": "sing3", "kind": "component", "xy": [-3.5, 40]},
      {"name": "bg02", "kind": "image"}]}]})"),
                                                 "layout fixture"),
            nullptr);
  auto* com = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Layout", "T"));
  ASSERT_NE(com, nullptr);
  const MapData map = EditorUIData::GetMapData(*com, "");
  // The two kinds of numbers are made whole in different ways: the size is cut, 300.6 to 300 and
  // 500.9 to 500, while the position is rounded, (10.4, 20.6) to (10, 21).
  EXPECT_EQ(map.width, 300);
  EXPECT_EQ(map.height, 500);
  // The six children put the numbers 0 to 5 in range, so sing3 is found and sing7 is not. A gap
  // ends nothing: 1 and 2 are missing and 3 is still read.
  EXPECT_EQ(ids(map), (std::vector<std::string>{"0", "3"}));
  EXPECT_EQ(map.mapCardDatas[0].pos, "(10, 21)");
  // The name looked up for number 2 is "bg2", so the child "bg02" does not match.
  EXPECT_EQ(map.backGroundDatas, (std::vector<std::string>{"bg0"}));
  com->dispose();
}

TEST_F(EditorUIDataTest, SaveWritesTheSameLayoutForEveryMapScene) {
  auto& tool = eng().createObject("EditorUIData").addComponent<EditorUIData>();
  frames(1);
  // Counted after the tool's first frame, so whatever it creates on starting is part of the number
  // compared at the end.
  const std::size_t objectsBefore = gui::UIRuntime::instance().objectCount();

  DevGui gui;
  // The first pass draws the button; before it there is nothing to find or click.
  gui.beginPass();
  tool.onGUI(gui);
  gui.endPass();
  ASSERT_NE(gui.find("保存"), nullptr);
  EXPECT_EQ(gui.find("保存")->rect.width, 200);
  EXPECT_FALSE(std::filesystem::exists(data / "pinery.txt")) << "nothing is written before the button is pressed";

  // The click takes effect in the next pass, when onGUI runs again and its button reports the
  // press. Without that second pass nothing would be saved.
  gui.click("保存");
  gui.beginPass();
  tool.onGUI(gui);
  gui.endPass();

  auto* com = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Maps", "unit_城市1"));
  ASSERT_NE(com, nullptr);
  // One expected record is compared with all nine files, so a scene may change the name of its
  // file but not the layout in it.
  const nlohmann::json expected = nlohmann::json::parse(JsonDataExtension::JsonTransferString(
      EditorUIData::GetMapData(*com, "")));
  // This template belongs to the test and must be gone before the final count, or it would look
  // like one the tool had left behind.
  com->dispose();

  const std::vector<std::string> scenes{"pinery", "desert", "city", "farm", "crystal",
                                        "snow", "rainforest", "marsh", "bamboo"};
  EXPECT_EQ(tool.scene, scenes);
  std::vector<std::string> logged;
  for (const auto& name : scenes) {
    std::ifstream file(data / (name + ".txt"));
    ASSERT_TRUE(file) << name;
    std::stringstream text;
    text << file.rdbuf();
    // Compares parsed JSON, so spacing and the order of keys in the file do not matter.
    EXPECT_EQ(nlohmann::json::parse(text.str()), expected) << name;
    logged.push_back(core::format("{0}/{1}.txt", data.path(), name));
  }
  for (const auto& line : logged) EXPECT_TRUE(log.contains(line)) << line;
  EXPECT_EQ(expected["mapCardDatas"].size(), 177u);
  // Runs one more frame after the disposals before the objects are counted again.
  frames(1);
  EXPECT_EQ(gui::UIRuntime::instance().objectCount(), objectsBefore) << "every template is disposed";
}

}  // namespace
