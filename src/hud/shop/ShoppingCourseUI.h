#pragma once
// The course shop window: the "ShoppingCourse" component of the package
// "ViewCom" as its content, on the ui layer, and a new ShoppingCourseView
// with every window. Opening it asks the server for the products and the
// account's orders.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_ShoppingCourse.h"

class ShoppingCourseUI : public BaseWindow {
 public:
  ShoppingCourseUI();                                  // creates UI_ShoppingCourse, then the view

  ViewCom::UI_ShoppingCourse* UI_ShoppingCourse = nullptr;   // null without the package

  void open() override;                                // on the ui layer, then shown
};
