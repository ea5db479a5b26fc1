// Dolly paths carried by template nodes: what a node's "dollyPath" gives the
// scene, and the path descriptions that fail the whole creation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/DollyPath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

// Feeds JSON node trees to TemplateInstance::Instantiate and looks the resulting paths up by node
// name through DollyPath::find. The first test reads back one fully described path and one that
// leaves the optional fields out. The second runs a table of unusable descriptions, where
// Instantiate must return null and no path may stay findable under the node's name. The fixture
// adds nothing to EngineTest and only groups the two tests.
class DollyPathTemplates : public EngineTest {};

TEST_F(DollyPathTemplates, ANodesPathIsFoundByItsNameAndEvaluatedInItsSpace) {
  const json tree = json::parse(R"({
    "name": "Set", "children": [
      {"name": "CamTrack", "position": [0, 2, 0],
       "dollyPath": {"waypoints": [[0, 0, 0], [4, 0, 0], [4, 0, 4]], "maxPosition": 8, "duration": 10,
                     "orientation": [15, 90, 0]}},
      {"name": "Short", "dollyPath": {"waypoints": [[0, 0, 0], [1, 0, 0], [2, 0, 0]], "duration": 2}}
    ]})");
  ASSERT_NE(TemplateInstance::Instantiate(tree), nullptr);
  engine::DollyPath* track = engine::DollyPath::find("CamTrack");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->maxPosition(), 8.0f);
  EXPECT_EQ(track->duration(), 10.0f);
  EXPECT_EQ(track->orientation(), glm::vec3(15, 90, 0));
  // Three waypoints make two segments, so a maximum of 8 gives each segment 4 units. Position 6 is
  // then halfway along the second one, (4, 0, 2), and the node's own position lifts it to (4, 2,
  // 2).
  EXPECT_EQ(track->evaluatePosition(6), glm::vec3(4, 2, 2));

  engine::DollyPath* shorter = engine::DollyPath::find("Short");
  ASSERT_NE(shorter, nullptr);
  EXPECT_EQ(shorter->maxPosition(), 2.0f) << "by default one unit per segment";
  EXPECT_EQ(shorter->orientation(), glm::vec3(0.0f));
}

TEST_F(DollyPathTemplates, AnUnusablePathFailsTheWholeTemplate) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not an object", R"("path")"},
      {"no waypoints", R"({"duration": 1})"},
      {"empty waypoints", R"({"waypoints": [], "duration": 1})"},
      {"a short waypoint", R"({"waypoints": [[0, 0]], "duration": 1})"},
      {"no duration", R"({"waypoints": [[0, 0, 0]]})"},
      {"a zero duration", R"({"waypoints": [[0, 0, 0]], "duration": 0})"},
      {"a text duration", R"({"waypoints": [[0, 0, 0]], "duration": "10"})"},
      {"a negative maximum", R"({"waypoints": [[0, 0, 0]], "duration": 1, "maxPosition": -1})"},
      {"a short orientation", R"({"waypoints": [[0, 0, 0]], "duration": 1, "orientation": [0, 0]})"},
  };
  // Each description is pasted in as raw JSON text, so the first case really is a JSON string
  // where an object belongs.
  for (const auto& [name, path] : cases) {
    SCOPED_TRACE(name);
    std::string text = R"({"name": "Set", "children": [{"name": "Bad", "dollyPath": )";
    text += path;
    text += "}]}";
    EXPECT_EQ(TemplateInstance::Instantiate(json::parse(text)), nullptr);
    // Every case reuses the name "Bad", so a path left behind by one case would also be found
    // here.
    EXPECT_EQ(engine::DollyPath::find("Bad"), nullptr);
    frames(1);
  }
}

}  // namespace
