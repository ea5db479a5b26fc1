#pragma once
// The ranking window's logic: at every opening it asks the server for the
// levels, the child's stars in the current grade and the counts of the
// child's own region (the toggle starts selected); the toggle switches the
// counts between the own region and all regions. Each banner "S0" … "S3"
// shows one level with its count, and "dj" marks the last level, in the
// server's order, that the child's stars reach. Failed requests leave the
// model as it was.

#include <string>

#include "hud/rank/RankProxy.h"
#include "platform/gui/EventListener.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"
#include "server/api/catalogue/GetRankRequest.h"

class RankUI;

class RankView : public ProxyView<RankProxy> {
 public:
  explicit RankView(RankUI* view);                     // binds the members, sends the three requests

  RankUI* m_view;                                      // the window, which owns this view

  void update() override;                              // the child's texts, then the banners and "dj"
  void destroy() override;                             // lets go of the back key

 private:
  void Close();                                        // closes and disposes the module
  void AskCounts();                                    // the counts of the toggle's choice of region
  void ShowRegionChoice();                             // the toggle's highlight on the choice in force
  void OnBackClick(gui::EventContext&) { Close(); }
  void OnToggleClick(gui::EventContext&) { AskCounts(); }
  void OnRankSetting(const Vesk::API::GetRankSettingResponse& reply);
  void OnRankSettingFailed(int code, const std::string& msg);
  void OnRank(const Vesk::API::GetRankResponse& reply);
  void OnRankFailed(int code, const std::string& msg);
  void OnCourseProgress(const Vesk::API::GetCourseProgressResponse& reply);
  void OnCourseProgressFailed(int code, const std::string& msg);
};
