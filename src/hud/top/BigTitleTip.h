#pragma once
// The big head tip that names the word of the card monster held or looked
// at, as the HUD and the quick-game screen show it: their components both
// have the controller IsBigTitle ("默认" hidden, "单词卡" word style,
// "翻译卡" translation style) and the texts BigTitleEN, BigTitleCN and
// TransBigTitleCN. An empty English text hides the tip; otherwise the
// English moves to x (its height stays) and both Chinese texts take cn.

#include <string>

template <class Screen>
void ShowBigTitleTip(Screen& ui, const std::string& en, const std::string& cn, float x, bool wordStyle) {
  if (!ui.IsBigTitle) return;
  if (en.empty()) {
    ui.IsBigTitle->setSelectedPage("默认");
    return;
  }
  if (ui.BigTitleEN) {
    ui.BigTitleEN->setText(en);
    ui.BigTitleEN->setXY(x, ui.BigTitleEN->y());
  }
  if (ui.BigTitleCN) ui.BigTitleCN->setText(cn);
  if (ui.TransBigTitleCN) ui.TransBigTitleCN->setText(cn);
  ui.IsBigTitle->setSelectedPage(wordStyle ? "单词卡" : "翻译卡");
}
