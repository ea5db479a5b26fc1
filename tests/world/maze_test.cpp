// The grid maze: refused sizes, the glyphs of the smallest maze and of
// every wall type, repeatable and continued generators, the shape of a
// perfect maze over several sizes, rebuilding in place, the indexers off
// the grid, the text forms and a route drawn onto the maze.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <queue>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "world/maze/Maze.h"
#include "world/maze/WallInfo.h"
#include "world/maze/WallType.h"

namespace {

/// The maze as one row of '#' (wall) and '.' (open) per y, top row first.
std::string layout(const Maze& m) {
  // Rows are written from the highest y down, because up in the maze is y + 1. The text holds
  // walls and openings but not wall types, which is enough to compare two builds.
  std::string text;
  for (int y = m._y - 1; y >= 0; --y) {
    for (int x = 0; x < m._x; ++x) text += m.GetWallInfo(x, y)->hasWall ? '#' : '.';
    text += '\n';
  }
  return text;
}

/// The glyphs of one row, from x = 0.
std::vector<std::string> glyphRow(const Maze& m, int y) {
  // Asks SelectWall for the glyphs as they are drawn, so an open cell appears as two spaces and a
  // cell on a route as the dot.
  std::vector<std::string> row;
  for (int x = 0; x < m._x; ++x) row.push_back(m.SelectWall(x, y));
  return row;
}

// Catches out_of_range and hands back its text. An exception of another type passes through and
// fails the test, and the fallback text matches none of the expected messages.
std::string thrownBy(const std::function<void()>& write) {
  try {
    write();
  } catch (const std::out_of_range& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

TEST(MazeTest, ASizeWithoutPassagesIsRefusedAndLeavesTheMazeAsItWas) {
  Maze m;
  // A size counts passages, not cells: 2 x 3 gives 2 x 2 + 1 = 5 columns and 2 x 3 + 1 = 7 rows.
  ASSERT_TRUE(m.Create(2, 3, 4));
  const std::string before = layout(m);
  const std::vector<WallInfo*> cells = m.wallList();
  for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-1, 2}, {0, 0}}) {
    EXPECT_FALSE(m.Create(w, h)) << w << " x " << h;
    EXPECT_FALSE(m.Create(w, h, 9)) << w << " x " << h;
    EXPECT_EQ(m._x, 5);
    EXPECT_EQ(m._y, 7);
    // Comparing the pointers shows that the cells themselves were kept, not rebuilt with the same
    // walls.
    EXPECT_EQ(m.wallList(), cells);
    EXPECT_EQ(layout(m), before);
  }
  // A grid whose cells could not be numbered is refused the same way.
  EXPECT_FALSE(m.Create(40000, 40000, 1));
  // That grid would have 80001 x 80001 cells, about 6.4 billion, which is beyond a 32-bit int
  // index.
  EXPECT_EQ(layout(m), before);
}

TEST(MazeTest, TheSmallestMazeIsOneOpenCellFramedByCornersAndEdges) {
  Maze m;
  ASSERT_TRUE(m.Create(1, 1, 5));
  EXPECT_EQ(m.Count(), 9);
  // The left corner has walls to its right and below, hence the right-down glyph. The cell beside
  // it has walls left and right but the open cell below, so it gets a plain line and no branch.
  EXPECT_EQ(glyphRow(m, 2), (std::vector<std::string>{"┌", "─", "┐"}));
  EXPECT_EQ(glyphRow(m, 1), (std::vector<std::string>{"│", "  ", "│"}));
  EXPECT_EQ(glyphRow(m, 0), (std::vector<std::string>{"└", "─", "┘"}));
}

TEST(MazeTest, EveryWallTypeHasItsGlyphAndARouteCellShowsTheDot) {
  // A wall with a single neighbour shares the straight glyph of its direction, so Up, Down and
  // UpDown look alike. Values past the last named type, such as 16, give an empty string.
  const std::vector<std::pair<WallType, std::string>> glyphs = {
      {WallType::None, "  "},        {WallType::Up, "│"},           {WallType::Down, "│"},
      {WallType::UpDown, "│"},       {WallType::Left, "─"},         {WallType::Right, "─"},
      {WallType::LeftRight, "─"},    {WallType::LeftUp, "┘"},       {WallType::LeftDown, "┐"},
      {WallType::DownLeftUp, "┤"},   {WallType::RightUp, "└"},      {WallType::RightDown, "┌"},
      {WallType::UpRightDown, "├"},  {WallType::LeftUpRight, "┴"},  {WallType::RigthDownLeft, "┬"},
      {WallType::LeftUpRightDown, "┼"}, {static_cast<WallType>(16), ""}, {static_cast<WallType>(99), ""}};
  for (const auto& [type, glyph] : glyphs) {
    // A new cell has hasWall true, yet type None gives two spaces: the glyph follows the type, not
    // hasWall.
    WallInfo cell;
    cell.type = type;
    EXPECT_EQ(Maze::SelectWall(cell), glyph) << WallTypeName(type);
    // The route mark wins over the type, even over a type that has no glyph.
    cell.isFindRoad = true;
    EXPECT_EQ(Maze::SelectWall(cell), "●") << WallTypeName(type);
  }
}

TEST(MazeTest, TheSameSeedGivesTheSameMazeAndTheStoredSeedGoesOnDrawing) {
  Maze a;
  ASSERT_TRUE(a.Create(8, 6, 7));
  const std::string first = layout(a);
  ASSERT_TRUE(a.Create(8, 6, 7));
  EXPECT_EQ(layout(a), first);
  EXPECT_EQ(a._randSeed, 0) << "a given seed is not stored";

  Maze b;
  ASSERT_TRUE(b.Create(8, 6, 7));
  EXPECT_EQ(layout(b), first) << "another maze with the same seed";

  // Without a seed, the second build continues the first one's generator.
  Maze c;
  ASSERT_TRUE(c.Create(8, 6));
  const std::string unseeded = layout(c);
  ASSERT_TRUE(c.Create(8, 6));
  // Had the second build restarted the generator, the two layouts would be equal.
  EXPECT_NE(layout(c), unseeded);
}

TEST(MazeTest, EveryBuildIsAPerfectMazeInsideAWallBorder) {
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 4}, {4, 1}, {2, 2}, {3, 5}, {10, 7}, {16, 16}}) {
    for (int seed : {0, 1, 12345}) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " seed " + std::to_string(seed));
      Maze m;
      ASSERT_TRUE(m.Create(w, h, seed));
      ASSERT_EQ(m._x, 2 * w + 1);
      ASSERT_EQ(m._y, 2 * h + 1);
      ASSERT_EQ(m.Count(), m._x * m._y);
      int open = 0;
      const std::vector<WallInfo*> cells = m.wallList();
      for (int i = 0; i < m.Count(); ++i) {
        WallInfo* cell = cells[static_cast<std::size_t>(i)];
        const int x = cell->x, y = cell->y;
        ASSERT_EQ(m.GetIndex(*cell), i);
        const bool border = x == 0 || y == 0 || x == m._x - 1 || y == m._y - 1;
        // Cells with two even coordinates are posts and stay walls, as does the border. Cells with
        // two odd coordinates are passages and stay open. An inner cell with one of each lies
        // between two passages and may be either, so it is not checked here.
        if (border || (x % 2 == 0 && y % 2 == 0)) {
          EXPECT_TRUE(cell->hasWall) << cell->ToString();
        }
        if (x % 2 == 1 && y % 2 == 1) {
          EXPECT_FALSE(cell->hasWall) << cell->ToString();
        }
        EXPECT_EQ(cell->flag, 0);
        EXPECT_FALSE(cell->isFindRoad);
        // A wall's type names exactly its wall neighbours; an open cell has none.
        int expected = 0;
        if (cell->hasWall) {
          // A neighbour off the grid reads as null and counts as no wall, so border cells get no
          // bit pointing outwards.
          auto wall = [&](int cx, int cy) { return m.GetWallInfo(cx, cy) && m.GetWallInfo(cx, cy)->hasWall; };
          // The bits are 1 up, 2 down, 4 left and 8 right. The corner at (0, 0) has walls above
          // and to the right, so its type is 1 + 8 = 9, RightUp.
          if (wall(x, y + 1)) expected |= 1;
          if (wall(x, y - 1)) expected |= 2;
          if (wall(x - 1, y)) expected |= 4;
          if (wall(x + 1, y)) expected |= 8;
        } else {
          ++open;
        }
        EXPECT_EQ(static_cast<int>(cell->type), expected) << cell->ToString();
      }
      // w · h passages joined by w · h − 1 openings, all reachable from (1, 1): one route between any two.
      EXPECT_EQ(open, 2 * w * h - 1);
      std::vector<bool> seen(static_cast<std::size_t>(m.Count()), false);
      std::queue<WallInfo*> next;
      next.push(m.GetWallInfo(1, 1));
      // Cells are marked when queued, not when taken out, so a cell reached from two sides is
      // still counted once.
      seen[static_cast<std::size_t>(m.GetIndex(1, 1))] = true;
      int reached = 0;
      while (!next.empty()) {
        WallInfo* cell = next.front();
        next.pop();
        ++reached;
        for (auto [dx, dy] : std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          WallInfo* n = m.GetWallInfo(cell->x + dx, cell->y + dy);
          // The null test must come first, since neighbours may lie off the grid and the later
          // tests dereference the pointer.
          if (!n || n->hasWall || seen[static_cast<std::size_t>(m.GetIndex(*n))]) continue;
          seen[static_cast<std::size_t>(m.GetIndex(*n))] = true;
          next.push(n);
        }
      }
      // Together with the count above this rules out loops: joining w x h passages with one
      // opening fewer leaves none to spare, so a loop would cut some cell off.
      EXPECT_EQ(reached, open);
    }
  }
}

TEST(MazeTest, ASmallerBuildDropsCellsFromTheFrontAndRenumbersTheRest) {
  Maze m;
  ASSERT_TRUE(m.Create(4, 4, 3));
  const std::vector<WallInfo*> large = m.wallList();
  ASSERT_EQ(large.size(), 81u);
  // The route leaves marks on the larger maze, which the next build has to clear from the cells it
  // keeps.
  ASSERT_TRUE(m.FindPath(m.GetWallInfo(1, 1), m.GetWallInfo(7, 7), false).has_value());

  ASSERT_TRUE(m.Create(2, 2, 3));
  const std::vector<WallInfo*> small = m.wallList();
  ASSERT_EQ(small.size(), 25u);
  for (std::size_t i = 0; i < small.size(); ++i) {
    // The build goes from 9 x 9 = 81 cells to 5 x 5 = 25, so the first 56 are dropped and old cell
    // 56 becomes cell 0. The kept cells stay at their addresses with new coordinates: cell 7 is
    // now x = 2, y = 1. Pointers to the dropped ones must not be used after the build.
    EXPECT_EQ(small[i], large[i + 56]) << i;
    EXPECT_EQ(small[i]->x, static_cast<int>(i % 5));
    EXPECT_EQ(small[i]->y, static_cast<int>(i / 5));
    EXPECT_FALSE(small[i]->isFindRoad) << "marks of the larger maze's route";
  }
  // The search follows the smaller grid.
  auto route = m.FindPath(m.GetWallInfo(1, 1), m.GetWallInfo(3, 3), false);
  ASSERT_TRUE(route.has_value());
  // The search has one node per cell, so its list has to shrink with the grid.
  EXPECT_EQ(m._findPath._nodeList.size(), 25u);
  ASSERT_TRUE(m.Create(3, 3, 3));
  EXPECT_EQ(m.Count(), 49);
}

TEST(MazeTest, OffTheGridReadsGiveNoneAndWritesFailWithTheirTexts) {
  Maze m;
  ASSERT_TRUE(m.Create(2, 2, 1));   // 5 x 5
  // Each coordinate has to be checked on its own. At (-1, 3) the row-by-row index would be 3 x 5 -
  // 1 = 14, and at (5, 0) it would be 5, both valid indexes of some other cell.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {5, 0}, {0, 5}, {-1, -1}, {5, 5}, {-1, 3}}) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    EXPECT_EQ(m.GetWallInfo(x, y), nullptr);
    EXPECT_EQ(m(x, y), nullptr);
    EXPECT_EQ(m.SelectWall(x, y), "");
    EXPECT_EQ(thrownBy([&] { m.set(x, y, WallInfo{}); }), "Maze>this[int x, int y]:GetWallInfo is null.");
  }
  // The last index is 24, so 25 is the first one past the end.
  for (int index : {-1, 25, 1000}) {
    EXPECT_EQ(m[index], nullptr) << index;
    EXPECT_EQ(thrownBy([&] { m.set(index, WallInfo{}); }), "Maze>this[int index]:index is OutOfRange to _maze.")
        << index;
  }
  // A width set larger than the cells built reads none rather than past the list.
  m._x = 50;
  // With a width of 50 these coordinates pass the range check, but the index 3 x 50 + 40 = 190 is
  // far beyond the 25 cells.
  EXPECT_EQ(m.GetWallInfo(40, 3), nullptr);
  EXPECT_EQ(m.SelectWall(40, 3), "");
  EXPECT_EQ(thrownBy([&] { m.set(40, 3, WallInfo{}); }), "Maze>this[int x, int y]:GetWallInfo is null.");
}

TEST(MazeTest, WritesOnTheGridReplaceTheCell) {
  Maze m;
  ASSERT_TRUE(m.Create(2, 2, 1));
  WallInfo open;
  open.Set(2, 2, false, 0, false, WallType::None);
  m.set(2, 2, open);
  EXPECT_FALSE(m(2, 2)->hasWall);
  EXPECT_EQ(m.SelectWall(2, 2), "  ");
  WallInfo cross;
  // A cell carries its own coordinates, so they are chosen to match the index written below: (0,
  // 4) is 4 x 5 + 0 = 20.
  cross.Set(0, 4, true, 3, false, WallType::LeftUpRightDown);
  m.set(20, cross);
  EXPECT_EQ(m[20]->ToString(), "[WallInfo:x=0 y=4 hasWall=True type=LeftUpRightDown flag=3]");
  EXPECT_EQ(m.SelectWall(0, 4), "┼");
}

TEST(MazeTest, TextForms) {
  WallInfo cell;
  EXPECT_EQ(cell.ToString(), "[WallInfo:x=-1 y=-1 hasWall=True type=None flag=0]");
  cell.Set(1, 2, true, 0, false, WallType::UpDown);
  EXPECT_EQ(cell.ToString(), "[WallInfo:x=1 y=2 hasWall=True type=UpDown flag=0]");
  WallInfo open;
  open.Set(3, 1, false, 7, true, WallType::RigthDownLeft);
  EXPECT_EQ(open.ToString(), "[WallInfo:x=3 y=1 hasWall=False type=RigthDownLeft flag=7]");
  // A type without a name is printed as its number. The route mark, set on this cell, does not
  // appear in the text.
  open.type = static_cast<WallType>(16);
  EXPECT_EQ(open.ToString(), "[WallInfo:x=3 y=1 hasWall=False type=16 flag=7]");

  EXPECT_EQ(BlockWallInfo(&cell, WallType::Up).ToString(),
            "[BlockWallInfo:wallDirect=Up info=[WallInfo:x=1 y=2 hasWall=True type=UpDown flag=0]]");
  EXPECT_EQ(BlockWallInfo(&cell, WallType::Left).ToString(),
            "[BlockWallInfo:wallDirect=Left info=[WallInfo:x=1 y=2 hasWall=True type=UpDown flag=0]]");
}

TEST(MazeTest, ARouteThroughAGeneratedMazeIsMarkedAndDrawn) {
  Maze m;
  ASSERT_TRUE(m.Create(9, 6, 21));
  const WallInfo* start = m.GetWallInfo(1, 1);
  const WallInfo* end = m.GetWallInfo(m._x - 2, m._y - 2);
  auto route = m.FindPath(start, end, false);
  ASSERT_TRUE(route.has_value());
  ASSERT_FALSE(route->empty());
  EXPECT_EQ(route->back(), end);
  // The route leaves out its start, so the first cell is compared with start itself. A distance of
  // 1 in x and y together rules out diagonal steps and gaps.
  const WallInfo* previous = start;
  for (const WallInfo* cell : *route) {
    EXPECT_FALSE(cell->hasWall);
    EXPECT_EQ(std::abs(cell->x - previous->x) + std::abs(cell->y - previous->y), 1) << cell->ToString();
    previous = cell;
  }
  int marked = 0, dots = 0;
  for (WallInfo* cell : m.wallList()) marked += cell->isFindRoad;
  for (int y = m._y - 1; y >= 0; --y)
    for (const std::string& glyph : glyphRow(m, y)) dots += glyph == "●";
  // Equal counts mean that no cell occurs twice in the route and that no cell outside it is
  // marked.
  EXPECT_EQ(marked, static_cast<int>(route->size()));
  EXPECT_EQ(dots, marked);
  EXPECT_FALSE(start->isFindRoad);
}

}  // namespace
