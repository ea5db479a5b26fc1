#pragma once
// The operations of a module window, in the order ModulesManager uses them.

class IModule {
 public:
  virtual ~IModule() = default;
  virtual void open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual void Dispose() = 0;
  virtual void FocusIn() = 0;
  virtual void FocusOut() = 0;
};
