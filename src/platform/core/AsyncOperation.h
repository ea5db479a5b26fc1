#pragma once
// Something that finishes later: a scene load, a download, a pending
// result. Step routines can await any AsyncOperation; it is polled on the
// main thread once per frame.

namespace core {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
  virtual float progress() const { return isDone() ? 1.0f : 0.0f; }   // 0..1
};

}  // namespace core
