#pragma once
// The home hub's group: every member (command, view, window's view, scene
// component) derives from MapProxy and so shares one group and one model.
// The model owns the selected grade, the one setting every screen reads to
// know the child's grade.

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class MapModel : public IModel {
 public:
  static constexpr int DEFAULT_GRADE_ID = 10;

  int SelectGradeID() const;                           // the stored grade id, read on every call; 10 when none
  void SelectGradeID(int id);                          // stored at once; redraws nothing
};

class MapProxy : public Proxy {
 public:
  MapModel* Model() { return getModel<MapModel>(); }   // the group's model

 protected:
  explicit MapProxy(bool isView) : Proxy("MapProxy", isView) {}
};
