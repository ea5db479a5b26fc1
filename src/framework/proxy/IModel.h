#pragma once
// Marker of a proxy group's model.

class IModel {
 public:
  virtual ~IModel() = default;
};
