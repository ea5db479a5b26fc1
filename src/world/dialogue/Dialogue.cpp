/*
 * Plays a named clip and times its callback separately, or hands a mascot request on to
 * InervalAnimation2DMgr. Nothing is remembered between calls, so one call can't cancel or wait for
 * another.
 */
#include "world/dialogue/Dialogue.h"

#include <utility>

#include "framework/sound/SoundService.h"
#include "framework/timers/Timer.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "world/mascot/InervalAnimation2DMgr.h"

void Dialogue::SpeakTts(const std::string& content, std::function<void()> callback) {
  core::Log::info("SpeakTts-->" + content);
  auto clip = engine::Resources::loadAudio("Sounds/" + content);
  // A caller that waits for the callback would wait for ever: it learns of the missing clip instead.
  if (!clip) throw std::runtime_error("SpeakTts: no clip Sounds/" + content);
  // Registered before play because the clip is moved away there and its length must be read first.
  // A clip of 2.5 seconds calls back 2.5 seconds later.
  Timer::Register(static_cast<float>(clip->length()), [callback = std::move(callback)] {
    if (callback) callback();
  });
  SoundService::Instance().play(std::move(clip));
}

void Dialogue::IntervalAnimation(const std::string& content, Pronouncer pronouncer, std::function<void()> callback,
                                 const std::string& url, int repeat) {
  core::Log::info("IntervalAnimation-->" + content);
  // The pronouncer moves behind the url in this argument order.
  InervalAnimation2DMgr::Instance().Start(content, std::move(callback), url, pronouncer, repeat, false);
}

void Dialogue::Start(const std::string&, std::function<void()>) {}

void Dialogue::Start(const std::vector<std::string>&, std::function<void()>) {}

void Dialogue::StopAll() {}
