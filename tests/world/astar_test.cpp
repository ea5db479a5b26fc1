// The maze's A* search on hand-made grids: routes and their costs four-way
// and eight-way, no route to a wall or a closed-off cell, the marks of one
// search cleared by the next, and starts on every side and corner of the
// border, where a step off the grid must not land in another row.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "world/maze/AStarFindPath.h"
#include "world/maze/Maze.h"

namespace {

using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

class AStarTest : public ::testing::Test {
 protected:
  /// A grid of (2w + 1) x (2h + 1) walls with exactly these cells open.
  void grid(int w, int h, const Cells& open) {
    ASSERT_TRUE(maze.Create(w, h, 1));
    for (WallInfo* cell : maze.wallList()) cell->hasWall = true;
    for (auto [x, y] : open) maze(x, y)->hasWall = false;
  }
  std::optional<Cells> find(Cell from, Cell to, bool bMode) {
    auto route = maze.FindPath(maze(from.first, from.second), maze(to.first, to.second), bMode);
    if (!route) return std::nullopt;
    Cells cells;
    for (const WallInfo* c : *route) cells.emplace_back(c->x, c->y);
    return cells;
  }
  const AStarFindPath::Node& node(Cell c) { return *maze._findPath._nodeList[maze.GetIndex(c.first, c.second)]; }
  Cells marked() {
    Cells cells;
    for (const WallInfo* c : maze.wallList())
      if (c->isFindRoad) cells.emplace_back(c->x, c->y);
    return cells;
  }

  Maze maze;
};

struct RouteCase {
  const char* name;
  int w, h;
  Cells open;
  Cell from, to;
  bool bMode;
  std::optional<Cells> route;
  std::vector<int> costs;   // valSrc of each route cell's node
};

TEST_F(AStarTest, RoutesAndCosts) {
  const std::vector<RouteCase> cases = {
      {"one straight line", 2, 1, {{1, 1}, {2, 1}, {3, 1}}, {1, 1}, {3, 1}, false, Cells{{2, 1}, {3, 1}}, {10, 20}},
      {"round the corner four-way", 2, 2, {{2, 1}, {3, 1}, {3, 2}}, {2, 1}, {3, 2}, false, Cells{{3, 1}, {3, 2}},
       {10, 20}},
      {"the diagonal eight-way", 2, 2, {{2, 1}, {3, 1}, {3, 2}}, {2, 1}, {3, 2}, true, Cells{{3, 2}}, {14}},
      {"diagonal past two walls' corner", 2, 2, {{1, 1}, {2, 2}}, {1, 1}, {2, 2}, true, Cells{{2, 2}}, {14}},
      {"no diagonal four-way", 2, 2, {{1, 1}, {2, 2}}, {1, 1}, {2, 2}, false, std::nullopt, {}},
      {"start is the end", 2, 2, {{1, 1}, {2, 1}}, {1, 1}, {1, 1}, false, Cells{}, {}},
      {"the end is a wall", 2, 2, {{1, 1}, {2, 1}}, {1, 1}, {3, 1}, false, std::nullopt, {}},
      {"the end is closed off", 3, 1, {{1, 1}, {2, 1}, {4, 1}, {5, 1}}, {1, 1}, {5, 1}, true, std::nullopt, {}},
      {"the shorter of two ways", 3, 2,
       {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {5, 2}},
       {1, 2}, {5, 3}, false, Cells{{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, {10, 20, 30, 40, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid(c.w, c.h, c.open);
    const auto route = find(c.from, c.to, c.bMode);
    ASSERT_EQ(route, c.route);
    if (!route) {
      EXPECT_TRUE(marked().empty());
      continue;
    }
    EXPECT_EQ(marked().size(), route->size());
    for (const Cell& step : *route) EXPECT_TRUE(maze(step.first, step.second)->isFindRoad);
    EXPECT_FALSE(maze(c.from.first, c.from.second)->isFindRoad) << "the start is left off the route";
    std::vector<int> costs;
    for (const Cell& step : *route) costs.push_back(node(step).valSrc);
    EXPECT_EQ(costs, c.costs);
  }
}

TEST_F(AStarTest, DistanceAndNodeText) {
  grid(2, 2, {{1, 1}});
  AStarFindPath::Node a(maze(1, 1)), b(maze(4, 2)), c(maze(1, 4));
  EXPECT_EQ(AStarFindPath::GetNodeDistance(a, b), 10 * 3 + 4 * 1);
  EXPECT_EQ(AStarFindPath::GetNodeDistance(b, a), 34);
  EXPECT_EQ(AStarFindPath::GetNodeDistance(a, c), 30);
  EXPECT_EQ(AStarFindPath::GetNodeDistance(a, a), 0);

  a.valSrc = 10;
  a.valDis = 20;
  EXPECT_EQ(a.valSum(), 30);
  EXPECT_EQ(a.ToString(), "[Node:valSrc=10 valDis20 valSum30 wallInfo=[WallInfo:x=1 y=1 hasWall=False type=None flag=0]]");
  EXPECT_EQ(AStarFindPath::Node().ToString(), "[Node:valSrc=0 valDis0 valSum0 wallInfo=]");
}

TEST_F(AStarTest, TheNextSearchClearsTheMarksOfTheLast) {
  grid(2, 2, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}});
  ASSERT_EQ(find({1, 1}, {3, 1}, false), (Cells{{2, 1}, {3, 1}}));
  ASSERT_EQ(marked(), (Cells{{2, 1}, {3, 1}}));

  ASSERT_EQ(find({1, 1}, {1, 3}, false), (Cells{{1, 2}, {1, 3}}));
  EXPECT_EQ(marked(), (Cells{{1, 2}, {1, 3}}));
  ASSERT_EQ(find({1, 1}, {1, 1}, false), Cells{});
  EXPECT_TRUE(marked().empty());
  EXPECT_EQ(find({1, 1}, {3, 3}, false), std::nullopt);
  EXPECT_TRUE(marked().empty());
}

TEST_F(AStarTest, CellsThatAreNotTheMazesOwnFindNothing) {
  grid(2, 2, {{1, 1}, {2, 1}});
  WallInfo copy = *maze(2, 1);
  EXPECT_EQ(maze.FindPath(maze(1, 1), &copy, false), std::nullopt);
  EXPECT_EQ(maze.FindPath(nullptr, maze(2, 1), false), std::nullopt);
  Maze empty;
  EXPECT_EQ(empty.FindPath(maze(1, 1), maze(2, 1), false), std::nullopt);
}

struct BorderCase {
  const char* name;
  Cell from;
  Cell to;   // the open cell a step off the grid would reach by its index alone, or any cell beyond the list
  bool bMode;
};

TEST_F(AStarTest, AStartOnTheBorderReadsNoCellOfAnotherRow) {
  // 5 x 5: a step off one side by index alone lands on the far side of a neighbouring row, or beyond the list.
  const std::vector<BorderCase> cases = {
      {"left side, step left", {0, 2}, {4, 1}, false},
      {"left side, step down-left", {0, 2}, {4, 0}, true},
      {"right side, step right", {4, 2}, {0, 3}, false},
      {"bottom side, step down", {2, 0}, {2, 4}, true},
      {"top side, step up", {2, 4}, {2, 0}, true},
      {"bottom-left corner, step up-left", {0, 0}, {4, 0}, true},
      {"bottom-right corner, step right", {4, 0}, {0, 1}, false},
      {"bottom-right corner, step up-right", {4, 0}, {0, 2}, true},
      {"top-left corner, step left", {0, 4}, {4, 3}, false},
      {"top-left corner, step down-left", {0, 4}, {4, 2}, true},
      {"top-right corner, step down-right", {4, 4}, {0, 4}, true},
      {"top-right corner, step right", {4, 4}, {0, 4}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid(2, 2, {c.from, c.to});
    EXPECT_EQ(find(c.from, c.to, c.bMode), std::nullopt);
    EXPECT_TRUE(marked().empty());
  }
  // A border start still walks to its real neighbours.
  grid(2, 2, {{0, 1}, {1, 1}, {2, 1}, {4, 0}, {4, 1}, {3, 1}});
  EXPECT_EQ(find({0, 1}, {2, 1}, false), (Cells{{1, 1}, {2, 1}}));
  EXPECT_EQ(find({4, 0}, {2, 1}, true), (Cells{{3, 1}, {2, 1}}));
}

}  // namespace
