#pragma once
// The unit list's model: the list's rows in order (a header row per unit,
// then the unit's cards) and the child's progress records of the grade as
// last received. The header rows are nodes of their own, owned here; the
// card rows refer to the course map's nodes.

#include <memory>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/proxy/IModel.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"

class StartToLearnModel : public IModel {
 public:
  std::vector<ContentRef<MapNode>> Cards;              // list order: unit headers and the grade's nodes
  std::vector<Vesk::API::CourseProgressVo> courseProgressVos;   // the grade's progress records

  ContentRef<MapNode> AddUnitHeader(int unit);         // a new None node with only its unit; kept until ClearCards
  void ClearCards();                                   // no rows, the header nodes let go

 private:
  std::vector<std::shared_ptr<MapNode>> m_headers;
};
