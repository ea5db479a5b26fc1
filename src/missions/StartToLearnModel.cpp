/*
 * Keeps the header nodes alive in m_headers, because the entries in Cards only refer to their
 * nodes.
 */
#include "missions/StartToLearnModel.h"

ContentRef<MapNode> StartToLearnModel::AddUnitHeader(int unit) {
  auto header = std::make_shared<MapNode>();
  header->type = MapNodeType::None;
  header->unit = unit;
  m_headers.push_back(header);
  Cards.push_back(header);
  return header;
}

void StartToLearnModel::ClearCards() {
  Cards.clear();
  m_headers.clear();
}
