#pragma once
// The portrait chooser's window: the "Image" component of the package
// "ViewCom" as its content and a new ImageView with every window, which
// shows the figures of the child's sex and uploads the one tapped.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Image.h"

class ImageUI : public BaseWindow {
 public:
  ImageUI();                                           // creates UI_Image, then the view

  ViewCom::UI_Image* UI_Image = nullptr;               // null without the package

  void open() override;                                // on the ui layer, then shown
};
