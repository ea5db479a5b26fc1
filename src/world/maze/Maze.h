#pragma once
// A random perfect maze on a grid whose walls are cells themselves:
// passages lie on odd coordinates, the cells between them and the whole
// border are walls unless carved open (randomised Prim from (1, 1)). Every
// wall cell is classified by its wall neighbours for its box-drawing glyph,
// and routes are found with the maze's own A* search. A build is done in
// place: the cell objects and the search's nodes are reused, and the seeded
// generator is kept between builds so that unseeded builds go on drawing
// from it.

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "world/maze/AStarFindPath.h"
#include "world/maze/WallInfo.h"

class Maze {
 public:
  int _x = 0;                                          // width in cells: 2w + 1 after Create
  int _y = 0;                                          // height in cells: 2h + 1 after Create
  int _randSeed = 0;                                   // the seed of Create without a seed
  std::optional<std::mt19937> _rand;                   // kept between builds
  std::vector<std::unique_ptr<WallInfo>> _maze;        // row order: (x, y) at x + y · _x
  AStarFindPath _findPath;                             // the maze's one search

  bool Create(int w, int h, int randSeed);             // w by h passages; false, and nothing changed, for w or h ≤ 0
  bool Create(int w, int h) { return Create(w, h, _randSeed); }

  int Count() const { return static_cast<int>(_maze.size()); }
  int GetIndex(const WallInfo& cell) const { return GetIndex(cell.x, cell.y); }
  int GetIndex(int x, int y) const { return x + y * _x; }
  std::vector<WallInfo*> wallList() const;             // the cells, in row order

  WallInfo* GetWallInfo(int x, int y) const;           // none off the grid
  WallInfo* operator()(int x, int y) const { return GetWallInfo(x, y); }
  WallInfo* operator[](int index) const;               // none outside 0 … Count − 1
  void set(int x, int y, const WallInfo& cell);        // throws std::out_of_range off the grid
  void set(int index, const WallInfo& cell);           // throws std::out_of_range outside the list

  /// The route through this maze's cells (see AStarFindPath::FindPath); bMode allows diagonal steps.
  std::optional<std::vector<WallInfo*>> FindPath(const WallInfo* start, const WallInfo* end, bool bMode);

  static std::string SelectWall(const WallInfo& cell); // the cell's glyph: "●" on the route, else by type
  std::string SelectWall(int x, int y) const;          // "" off the grid

 private:
  void Carve();
  void Classify();
  bool IsWall(int x, int y) const;                     // false off the grid
};
