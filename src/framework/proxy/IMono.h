#pragma once
// A scene component that belongs to a proxy group.

class IMono {
 public:
  virtual ~IMono() = default;
  virtual void update() = 0;
  virtual void destroy() = 0;
};
