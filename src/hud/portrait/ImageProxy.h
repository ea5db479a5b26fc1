#pragma once
// The portrait chooser's group: the command, the window's view and the
// model. The model outlives the window; nothing reads its list of figures,
// which only the command sets.

#include <vector>

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "platform/core/Object.h"
#include "platform/engine/SceneObject.h"

class ImageModel : public IModel {
 public:
  std::vector<core::WeakRef<engine::SceneObject>> characterList;   // set only by ImageCmd::setSelectRole
};

class ImageProxy : public Proxy {
 public:
  ImageModel* model() { return getModel<ImageModel>(); }

 protected:
  explicit ImageProxy(bool isView) : Proxy("ImageProxy", isView) {}
};
