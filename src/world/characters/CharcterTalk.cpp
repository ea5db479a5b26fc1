/*
 * The bubble's operations share no state here: two write their own name to the log, the other four
 * have empty bodies.
 */
#include "world/characters/CharcterTalk.h"

#include "platform/core/Log.h"
#include "ui/ViewCom/UI_DialoguePop.h"

// Both arguments are dropped, so m_Content and m_callback stay unchanged.
void CharcterTalk::Speak(const std::vector<std::string>&, std::function<void()>) {}

void CharcterTalk::OnTimer() {}

void CharcterTalk::onStageClick(gui::EventContext&) {}

void CharcterTalk::Stop() { core::Log::info("Stop"); }

void CharcterTalk::onRemovedFromStage(gui::EventContext&) { core::Log::info("onRemovedFromStage"); }

void CharcterTalk::onDialoguePopClick(gui::EventContext&) {}
