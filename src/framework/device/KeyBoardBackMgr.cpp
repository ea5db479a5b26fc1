/*
 * Hands each Escape press to a single handler, the newest registered one still alive, so older
 * screens stay untouched beneath it. The constructor hooks a static listener, which finds the
 * manager through its instance.
 */
#include "framework/device/KeyBoardBackMgr.h"

#include "framework/device/KeyboardService.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

KeyBoardBackMgr::KeyBoardBackMgr() {
  KeyboardService::Instance().addListener(engine::Key::Escape, core::Handler<engine::Key>::bind(&KeyBoardBackMgr::onBack),
                                          false, 0, 0);
}

void KeyBoardBackMgr::RegisKeyBoard(core::Handler<> action) { m_callback.add(std::move(action)); }

void KeyBoardBackMgr::UnRegisKeyBoard(const core::Handler<>& action) { m_callback.removeLast(action); }

void KeyBoardBackMgr::onBack(engine::Key) {
  KeyBoardBackMgr* self = instance.get();
  if (!self) return;
  // A handler whose screen is gone without unregistering must not swallow
  // the key: the newest live one answers.
  const core::Handler<>* newest = self->m_callback.lastAlive();
  if (!newest) return;
  core::Log::info(core::format("back handlers: {0}", self->m_callback.aliveCount()));
  // Called through a copy, because the handler may unregister itself and so remove the entry that
  // newest points to.
  core::Handler<> call = *newest;
  call();
}
