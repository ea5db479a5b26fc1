/*
 * Keeps a loading indicator visible from the start of a load until its answer, while the base
 * class does the loading.
 */
#include "content/icons/MyGLoader.h"

void MyGLoader::loadExternal() {
  if (!IconLoading) IconLoading = ViewCom::UI_IconLoading::CreateInstance();
  if (ViewCom::UI_IconLoading* indicator = IconLoading.get()) {
    indicator->setSize(width(), height());
    indicator->setVisible(true);
  }
  // Must come last: a pooled picture is answered inside this call, and showing the indicator
  // afterwards would leave it on.
  MyGLoaderCommom::loadExternal();
}

void MyGLoader::onLoadFinished() {
  if (ViewCom::UI_IconLoading* indicator = IconLoading.get()) indicator->setVisible(false);
}

void MyGLoader::onDisposed() {
  if (ViewCom::UI_IconLoading* indicator = IconLoading.get()) indicator->dispose();
  IconLoading.reset();
  MyGLoaderCommom::onDisposed();
}
