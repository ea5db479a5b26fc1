#include "exercises/WordCardTopicUI.h"

#include <exception>
#include <memory>
#include <string>

#include "exercises/WordCardFillTopic.h"
#include "exercises/WordCardTopicView.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

WordCardTopicUI::WordCardTopicUI() {
  // The spelling view fills the lists while it is made, inside the view below.
  FillCardSkeletons.reserve(WordCardFillTopic::KeyCount);
  FillCardSkeletonsGrey.reserve(WordCardFillTopic::KeyCount);
  UI_WordCardTopic = ViewCom::UI_WordCardTopic::CreateInstance();
  contentPane(UI_WordCardTopic);
  try {
    m_Iview = std::make_unique<WordCardTopicView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[WordCardTopicUI] the view could not be made: ") + e.what());
  }
}

WordCardTopicUI::~WordCardTopicUI() = default;

void WordCardTopicUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}

void WordCardTopicUI::Init() {
  // The old content leaves with its hooks: the views read the new one
  // through the field, but the ripple and the page log follow only the first.
  ViewCom::UI_WordCardTopic* fresh = ViewCom::UI_WordCardTopic::CreateInstance();
  if (!fresh) return;
  if (UI_WordCardTopic) UI_WordCardTopic->dispose();
  UI_WordCardTopic = fresh;
  contentPane(fresh);
}
