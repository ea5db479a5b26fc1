#pragma once
// A view of one record, made and removed by a keyed list binding (Coving).
// A view frees itself in destroy(): a UI view disposes its objects (the UI
// runtime frees them), any other view deletes itself; the binding never
// deletes a view, and never touches it again after destroy().

#include <memory>

#include "framework/data/IData.h"

class IComponet {
 public:
  virtual ~IComponet() = default;

  virtual void show() = 0;                                    // makes the view visible
  virtual void hide() = 0;                                    // hides it
  virtual void setData(const std::shared_ptr<IData>& data) = 0;   // gives it its (current) record
  virtual void destroy() = 0;                                 // removes the view; it frees itself
};
