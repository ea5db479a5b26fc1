#include "framework/proxy/Proxy.h"

#include "framework/proxy/ProxyManager.h"

Proxy::Proxy(std::string groupName, bool isView) : className(std::move(groupName)), m_isView(isView) {
  ProxyManager::Instance().registered(this, className);
}

Proxy::~Proxy() {
  if (ProxyManager* manager = ProxyManager::existing()) manager->forget(this);
}

void Proxy::destroyModule() { ProxyManager::Instance().destroy(className); }

void Proxy::onlySingle(gui::UIObject* gObject) {
  m_ui = gObject;
  if (!gObject) return;
  core::WeakRef<Proxy> self(this);
  gObject->onRemovedFromStage().add(gui::EventHandler([self](gui::EventContext&) {
    if (Proxy* p = self.get()) p->destroyView();
  }));
}

void Proxy::refresh() { ProxyManager::Instance().updateAsyn(className); }

void Proxy::destroyView() {
  if (!m_isView) return;
  if (ProxyManager* manager = ProxyManager::existing()) manager->destroyView(className, this);
}
