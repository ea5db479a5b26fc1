/*
 * Finds a route through a Maze by A* search. InitList pairs one node with each cell, FindPath
 * keeps expanding the open node with the lowest valSum until it takes out the end, and GenericPath
 * follows the parent links back. The nodes in _nodeList are reused and reset by every search, and
 * m_listed records at the same indexes whether a node is unlisted, open or closed. A found route
 * is also marked in the maze itself through isFindRoad.
 */
#include "world/maze/AStarFindPath.h"

#include <algorithm>
#include <cstdlib>

#include "world/maze/Maze.h"

namespace {

struct Step {
  int dx;
  int dy;
};

// The order of the neighbours decides which of two equal routes is found.
constexpr Step kEightWay[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
constexpr Step kFourWay[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

}  // namespace

std::string AStarFindPath::Node::ToString() const {
  return "[Node:valSrc=" + std::to_string(valSrc) + " valDis" + std::to_string(valDis) + " valSum" +
         std::to_string(valSum()) + " wallInfo=" + (wallInfo ? wallInfo->ToString() : "") + "]";
}

int AStarFindPath::GetNodeDistance(const Node& a, const Node& b) {
  const int dx = std::abs(a.wallInfo->x - b.wallInfo->x);
  const int dy = std::abs(a.wallInfo->y - b.wallInfo->y);
  // A straight step costs 10 and a diagonal one 14. For dx = 3 and dy = 1 this gives 10 * 3 + 4 *
  // 1 = 34, which is two straight steps and one diagonal. Four-way movement would need four steps,
  // 40, so there the estimate stays below the real cost.
  return 10 * std::max(dx, dy) + 4 * std::min(dx, dy);
}

void AStarFindPath::InitList(Maze& maze) {
  const std::size_t count = static_cast<std::size_t>(maze.Count());
  // Surplus nodes go from the front, like the maze's own cells.
  if (_nodeList.size() > count)
    _nodeList.erase(_nodeList.begin(), _nodeList.begin() + static_cast<std::ptrdiff_t>(_nodeList.size() - count));
  while (_nodeList.size() < count) _nodeList.push_back(std::make_unique<Node>());
  for (std::size_t i = 0; i < count; ++i) {
    WallInfo* cell = maze[static_cast<int>(i)];
    cell->isFindRoad = false;
    Node& node = *_nodeList[i];
    node.wallInfo = cell;
    node.parent = nullptr;
    node.valSrc = 0;
    node.valDis = 0;
  }
  m_listed.assign(count, Listed::No);
}

std::optional<std::vector<WallInfo*>> AStarFindPath::FindPath(Maze& maze, const WallInfo* start, const WallInfo* end,
                                                              bool bMode) {
  // This comes before the arguments are tested, so even a refused call clears the marks of the
  // previous route.
  InitList(maze);
  // Only the maze's own cells can be searched: a copy or a cell of another maze has no node here.
  if (!start || !end || maze.GetWallInfo(start->x, start->y) != start || maze.GetWallInfo(end->x, end->y) != end)
    return std::nullopt;
  const int width = maze._x;
  const int height = maze._y;
  const std::size_t startIndex = static_cast<std::size_t>(maze.GetIndex(*start));
  const std::size_t endIndex = static_cast<std::size_t>(maze.GetIndex(*end));
  Node* endNode = _nodeList[endIndex].get();

  // Nodes are known by their place in the list: a cell's own x and y can be overwritten through the maze.
  std::vector<std::size_t> open{startIndex};
  m_listed[startIndex] = Listed::Open;
  while (!open.empty()) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < open.size(); ++i) {
      const Node& n = *_nodeList[open[i]];
      const Node& c = *_nodeList[open[best]];
      // Between equal sums the node with the smaller valDis wins, the one estimated nearer to the
      // end: with sums of 40 each, valDis 20 beats 30. On a full tie the earlier entry stays, so
      // the erase below, which keeps the order of the rest, also affects which route is found.
      if (n.valSum() < c.valSum() || (n.valSum() == c.valSum() && n.valDis < c.valDis)) best = i;
    }
    const std::size_t currentIndex = open[best];
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
    m_listed[currentIndex] = Listed::Closed;
    Node* current = _nodeList[currentIndex].get();
    // The search stops when the end is taken out, not when it is first seen, because its cost can
    // still drop while it is open. If start and end are the same cell, this returns an empty
    // route, which is not the same as nullopt.
    if (currentIndex == endIndex) return GenericPath(_nodeList[startIndex].get(), endNode);

    // Turns the index back into coordinates: with a width of 5, index 13 is x = 3, y = 2.
    const int x = static_cast<int>(currentIndex % static_cast<std::size_t>(width));
    const int y = static_cast<int>(currentIndex / static_cast<std::size_t>(width));
    const Step* steps = bMode ? kEightWay : kFourWay;
    const std::size_t stepCount = bMode ? std::size(kEightWay) : std::size(kFourWay);
    for (std::size_t s = 0; s < stepCount; ++s) {
      const int nx = x + steps[s].dx;
      const int ny = y + steps[s].dy;
      // Each coordinate on its own: an index alone would let a step off one side wrap into the next row.
      if (nx < 0 || nx >= width || ny < 0 || ny >= height) continue;
      const std::size_t index = static_cast<std::size_t>(nx) + static_cast<std::size_t>(ny) * static_cast<std::size_t>(width);
      if (index >= _nodeList.size()) continue;
      Node* neighbour = _nodeList[index].get();
      // Walls are tested only on cells being entered, so a start cell that has a wall is still
      // searched from.
      if (neighbour->wallInfo->hasWall || m_listed[index] == Listed::Closed) continue;
      const int cost = current->valSrc + GetNodeDistance(*current, *neighbour);
      if (m_listed[index] != Listed::Open) {
        neighbour->valSrc = cost;
        neighbour->valDis = GetNodeDistance(*neighbour, *endNode);
        neighbour->parent = current;
        open.push_back(index);
        m_listed[index] = Listed::Open;
      } else if (cost < neighbour->valSrc) {
        // A cheaper way to a node already in open: it is updated in place and not pushed again, so
        // no index is in open twice. The next scan compares its new sum.
        neighbour->valSrc = cost;
        neighbour->valDis = GetNodeDistance(*neighbour, *endNode);
        neighbour->parent = current;
      }
    }
  }
  // Every cell that can be reached from the start is closed and the end was not among them.
  return std::nullopt;
}

std::vector<WallInfo*> AStarFindPath::GenericPath(Node* start, Node* end) {
  std::vector<WallInfo*> route;
  // The start is neither returned nor marked, while the end is both. With A as start, B after it
  // and C as end, the walk collects C, B, and the reversal gives B, C.
  for (Node* node = end; node && node != start; node = node->parent) {
    node->wallInfo->isFindRoad = true;
    route.push_back(node->wallInfo);
  }
  std::reverse(route.begin(), route.end());
  return route;
}
