#pragma once
// The scan module's group: the command, the scan window's view and the
// model that tells the view where the scan was opened from.

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class ScanCodeModel : public IModel {
 public:
  static constexpr int DEFAULT_GRADE_ID = 10;

  bool IsType = false;                 // true: opened from the home hub; false: from the quick game

  int SelectGradeID() const;           // the stored grade id; 10 when none (the scan does not use it)
  void SelectGradeID(int id);
};

class ScanCodeProxy : public Proxy {
 public:
  ScanCodeModel* model() { return getModel<ScanCodeModel>(); }

 protected:
  explicit ScanCodeProxy(bool isView) : Proxy("ScanCodeProxy", isView) {}
};
