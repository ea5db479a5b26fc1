#pragma once
// A* search over a grid maze on integer costs (a straight step 10, a
// diagonal step 14), four-way or eight-way. The maze owns one search and
// hands it its FindPath; the nodes are kept and reused between searches,
// one per maze cell in the maze's cell order. The route found is marked on
// the maze's cells, and every mark is cleared when the next search starts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "world/maze/WallInfo.h"

class Maze;

class AStarFindPath {
 public:
  // One maze cell as the search sees it.
  class Node {
   public:
    Node() = default;                                  // no cell, costs 0, no parent
    explicit Node(WallInfo* wallInfo) : wallInfo(wallInfo) {}

    WallInfo* wallInfo = nullptr;                      // the maze cell
    int valSrc = 0;                                    // cost of the best known route from the start
    int valDis = 0;                                    // estimated cost from here to the end
    Node* parent = nullptr;                            // the previous node on the best known route

    int valSum() const { return valSrc + valDis; }
    std::string ToString() const;                      // "[Node:valSrc=10 valDis20 valSum30 wallInfo=…]"
  };

  /// The route from the first step after `start` to `end`: empty when they
  /// are the same cell, none when `end` cannot be reached or either cell is
  /// not one of the maze's.
  std::optional<std::vector<WallInfo*>> FindPath(Maze& maze, const WallInfo* start, const WallInfo* end, bool bMode);
  void InitList(Maze& maze);                           // one fresh node per cell; clears the route marks
  std::vector<WallInfo*> GenericPath(Node* start, Node* end);   // marks and lists the route, start excluded
  static int GetNodeDistance(const Node& a, const Node& b);     // 10 per straight, 14 per diagonal step

  std::vector<std::unique_ptr<Node>> _nodeList;        // in the maze's cell order

 private:
  enum class Listed : unsigned char { No, Open, Closed };
  std::vector<Listed> m_listed;                        // per node: in the open or the closed list
};
