#pragma once
// The bought-courses panel on the user page: every order of the account,
// paid or not, with its picture, grade, unit, prices, product name and time,
// and the details of the order last tapped. A second view of the user
// page's group: it redraws whenever MineCmd has loaded the orders.

#include <optional>
#include <string>

#include "hud/mine/MineProxy.h"
#include "platform/gui/EventListener.h"

class MineUI;

namespace BuyedCourseTexts {
std::string Unit(int unit);                            // 0 "全部", else "{unit}单元"
std::string Time(const std::string& createdAt);        // "" for "", else the shown date-time (earliest when unreadable)
}  // namespace BuyedCourseTexts

class BuyedCourseView : public ProxyView<MineProxy> {
 public:
  explicit BuyedCourseView(MineUI* view);              // binds the panel, asks for the orders, takes the back key

  MineUI* m_view;                                      // the user page's window
  std::optional<Vesk::API::CourseOrderVo> currentCourseOrder;   // the order in the detail panel

  void update() override;                              // state page, rows, then the detail panel
  void destroy() override;                             // lets go of the back key

 private:
  void Close();                                        // the user page's first page
  void RenderItem(int index, gui::UIObject& item);
  void OnClose(gui::EventContext&) { Close(); }
  void OnCloseDetail(gui::EventContext&);
  void OnClickItem(gui::EventContext& context);
};
