// Camera-track waypoints: conversions between track and smooth-track
// waypoints and their JSON text (vector text with five decimals, the roll
// widened to double, a smooth track's no-point tangent left out).

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/utils/VectorExtension.h"
#include "world/path/WaypointExtension.h"

namespace {

using QzPath::WaypointExtension;

const float kNan = std::numeric_limits<float>::quiet_NaN();

TEST(TrackWaypoints, JsonTextOfEachKindOfWaypoint) {
  struct Case {
    engine::TrackWaypoint waypoint;
    std::string json;
  };
  const Case cases[] = {
      {{{1, 2, 3}, {kNan, kNan, kNan}, 0.0f}, R"j([{"position":"(1.00000, 2.00000,3.00000)"}])j"},
      {{{-0.5f, 0, 12.25f}, {0, 0, 1}, 0.0f},
       R"j([{"position":"(-0.50000, 0.00000,12.25000)","tangent":"(0.00000, 0.00000,1.00000)"}])j"},
      {{{0, 0, 0}, {kNan, kNan, kNan}, 0.1f}, R"j([{"position":"(0.00000, 0.00000,0.00000)","roll":0.10000000149011612}])j"},
      {{{0, 0, 0}, {1, 0, 0}, -90.0f},
       R"j([{"position":"(0.00000, 0.00000,0.00000)","roll":-90.0,"tangent":"(1.00000, 0.00000,0.00000)"}])j"},
      // Only the x of a tangent marks it as none.
      {{{0, 0, 0}, {kNan, 1, 1}, 0.0f}, R"j([{"position":"(0.00000, 0.00000,0.00000)"}])j"},
  };
  for (const Case& c : cases) EXPECT_EQ(WaypointExtension::ToJsonData({c.waypoint}).dump(), c.json);
  EXPECT_EQ(WaypointExtension::ToJsonData({}).dump(), "[]");
}

TEST(TrackWaypoints, ConversionsKeepPositionsAndRolls) {
  const std::vector<engine::TrackWaypoint> track{{{1, 2, 3}, {0, 0, 1}, 15.0f}, {{4, 5, 6}, {1, 0, 0}, 0.0f}};

  std::vector<engine::TrackWaypoint> copy = WaypointExtension::DeepClone(track);
  ASSERT_EQ(copy.size(), track.size());
  copy[0].position.x = 99;
  EXPECT_EQ(track[0].position.x, 1.0f);
  EXPECT_EQ(copy[1].tangent, track[1].tangent);

  std::vector<engine::SmoothWaypoint> smooth = WaypointExtension::ToSmoothPathWaypoint(track);
  ASSERT_EQ(smooth.size(), 2u);
  EXPECT_EQ(smooth[1].position, track[1].position);
  EXPECT_EQ(smooth[0].roll, 15.0f);

  std::vector<engine::TrackWaypoint> back = WaypointExtension::ToPathWaypoint(smooth);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].position, track[0].position);
  EXPECT_EQ(back[0].roll, 15.0f);
  for (const auto& w : back) EXPECT_TRUE(VectorExtension::IsKNoPoint(w.tangent));
  // A smooth track written out carries no tangents.
  EXPECT_EQ(WaypointExtension::ToJsonData(back).dump(),
            R"j([{"position":"(1.00000, 2.00000,3.00000)","roll":15.0},{"position":"(4.00000, 5.00000,6.00000)"}])j");
}

}  // namespace
