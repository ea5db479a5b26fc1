#include "framework/profiler/Test3DUI.h"

#include "platform/gui/UIPackage.h"

void Test3DUI::onAwake() {
  gui::UIPackage::addPackage("UI/Animations");
  gui::UIPackage::addPackage("UI/Fonts");
  gui::UIPackage::addPackage("UI/ViewCom");
}
