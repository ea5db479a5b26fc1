/*
 * Builds a random maze in place and answers lookups, glyph requests and route searches on it.
 * Create sizes the grid, resets every cell to wall, then runs Carve and Classify in that order,
 * because Classify reads the hasWall flags that Carve leaves. Cells are stored row by row, and a
 * lookup by coordinates or index yields null when it falls outside. The cells belong to _maze, so
 * the pointers handed out are borrowed.
 */
#include "world/maze/Maze.h"

#include <climits>
#include <cstdint>
#include <stdexcept>

bool Maze::Create(int w, int h, int randSeed) {
  if (w <= 0 || h <= 0) return false;
  // A grid whose cell count does not fit the indices would overflow them: refused like an empty one.
  const std::int64_t width = 2 * static_cast<std::int64_t>(w) + 1;
  // Each passage has a wall cell after it and one border cell leads the row, so 3 by 2 passages
  // give 7 by 5 cells, 35 in all.
  const std::int64_t height = 2 * static_cast<std::int64_t>(h) + 1;
  if (width * height > INT_MAX) return false;
  _x = static_cast<int>(width);
  _y = static_cast<int>(height);

  const std::size_t count = static_cast<std::size_t>(width * height);
  // Surplus cells go from the front; the rest are renumbered below.
  if (_maze.size() > count)
    _maze.erase(_maze.begin(), _maze.begin() + static_cast<std::ptrdiff_t>(_maze.size() - count));
  while (_maze.size() < count) _maze.push_back(std::make_unique<WallInfo>());
  // Cells kept from an earlier build get new coordinates here, so WallInfo pointers must not be
  // carried across a rebuild.
  for (std::size_t i = 0; i < count; ++i)
    _maze[i]->Set(static_cast<int>(i % static_cast<std::size_t>(_x)), static_cast<int>(i / static_cast<std::size_t>(_x)),
                  true, 0, false, WallType::None);

  // The same seed again starts over; the stored seed continues where the last build stopped.
  if (randSeed != _randSeed || !_rand) _rand.emplace(static_cast<std::mt19937::result_type>(randSeed));
  Carve();
  Classify();
  return true;
}

void Maze::Carve() {
  GetWallInfo(1, 1)->hasWall = false;
  std::vector<BlockWallInfo> frontier;
  // A side one passage wide has 3 cells, and 3 - 2 > 1 fails, so no entry leads into the border.
  if (_y - 2 > 1) frontier.emplace_back(GetWallInfo(1, 2), WallType::Up);
  if (_x - 2 > 1) frontier.emplace_back(GetWallInfo(2, 1), WallType::Right);

  while (!frontier.empty()) {
    std::uniform_int_distribution<std::size_t> pick(0, frontier.size() - 1);
    const std::size_t i = pick(*_rand);
    // Copied, not referenced, because the emplace_back calls below may reallocate the frontier.
    const BlockWallInfo entry = frontier[i];
    int c = entry.info->x;
    int d = entry.info->y;
    switch (entry.wallDirect) {
      case WallType::Up: ++d; break;
      case WallType::Down: --d; break;
      case WallType::Left: --c; break;
      case WallType::Right: ++c; break;
      default: break;
    }
    WallInfo* target = GetWallInfo(c, d);
    // With the entry (2, 1) and Right, the target is (3, 1). If another way has already opened it,
    // this wall stays: removing it would close a loop.
    if (target && target->hasWall) {
      target->hasWall = false;
      entry.info->hasWall = false;
      if (d > 1 && IsWall(c, d - 2)) frontier.emplace_back(GetWallInfo(c, d - 1), WallType::Down);
      if (d < _y - 2 && IsWall(c, d + 2)) frontier.emplace_back(GetWallInfo(c, d + 1), WallType::Up);
      if (c < _x - 2 && IsWall(c + 2, d)) frontier.emplace_back(GetWallInfo(c + 1, d), WallType::Right);
      if (c > 1 && IsWall(c - 2, d)) frontier.emplace_back(GetWallInfo(c - 1, d), WallType::Left);
    }
    // New entries were appended behind i, so i still names the entry just handled, whether or not
    // it opened anything.
    frontier.erase(frontier.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Maze::Classify() {
  for (auto& cell : _maze) {
    if (!cell->hasWall) {
      cell->type = WallType::None;
      continue;
    }
    const int x = cell->x;
    const int y = cell->y;
    // The corner (0, 0) has walls to its right (8) and above (1), giving 9, RightUp, drawn as └.
    WallType type = WallType::None;
    if (IsWall(x - 1, y)) type = type | WallType::Left;
    if (IsWall(x + 1, y)) type = type | WallType::Right;
    if (IsWall(x, y - 1)) type = type | WallType::Down;
    if (IsWall(x, y + 1)) type = type | WallType::Up;
    cell->type = type;
  }
}

bool Maze::IsWall(int x, int y) const {
  const WallInfo* cell = GetWallInfo(x, y);
  return cell && cell->hasWall;
}

std::vector<WallInfo*> Maze::wallList() const {
  std::vector<WallInfo*> cells;
  cells.reserve(_maze.size());
  for (const auto& cell : _maze) cells.push_back(cell.get());
  return cells;
}

WallInfo* Maze::GetWallInfo(int x, int y) const {
  // x needs its own check: in rows of 7, x = 7 would otherwise reach the first cell of the next
  // row.
  if (x < 0 || x >= _x || y < 0 || y >= _y) return nullptr;
  // The sizes are settable: a grid larger than the cells built has no cell there.
  const std::int64_t index = x + static_cast<std::int64_t>(y) * _x;
  if (index >= Count()) return nullptr;
  return _maze[static_cast<std::size_t>(index)].get();
}

WallInfo* Maze::operator[](int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return _maze[static_cast<std::size_t>(index)].get();
}

// All fields are copied, x and y included, so the given cell should carry its slot's coordinates;
// GetIndex computes from them.
void Maze::set(int x, int y, const WallInfo& cell) {
  WallInfo* slot = GetWallInfo(x, y);
  if (!slot) throw std::out_of_range("Maze>this[int x, int y]:GetWallInfo is null.");
  *slot = cell;
}

void Maze::set(int index, const WallInfo& cell) {
  WallInfo* slot = (*this)[index];
  if (!slot) throw std::out_of_range("Maze>this[int index]:index is OutOfRange to _maze.");
  *slot = cell;
}

std::optional<std::vector<WallInfo*>> Maze::FindPath(const WallInfo* start, const WallInfo* end, bool bMode) {
  return _findPath.FindPath(*this, start, end, bMode);
}

std::string Maze::SelectWall(const WallInfo& cell) {
  // Tested first, so the route mark hides the cell's own glyph.
  if (cell.isFindRoad) return "●";
  switch (cell.type) {
    case WallType::None: return "  ";
    case WallType::Up:
    case WallType::Down:
    case WallType::UpDown: return "│";
    case WallType::Left:
    case WallType::Right:
    case WallType::LeftRight: return "─";
    case WallType::LeftUp: return "┘";
    case WallType::LeftDown: return "┐";
    case WallType::DownLeftUp: return "┤";
    case WallType::RightUp: return "└";
    case WallType::RightDown: return "┌";
    case WallType::UpRightDown: return "├";
    case WallType::LeftUpRight: return "┴";
    case WallType::RigthDownLeft: return "┬";
    case WallType::LeftUpRightDown: return "┼";
  }
  return "";
}

std::string Maze::SelectWall(int x, int y) const {
  const WallInfo* cell = GetWallInfo(x, y);
  return cell ? SelectWall(*cell) : "";
}
