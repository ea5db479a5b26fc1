/*
 * Draws three buttons each GUI pass and turns the replies they lead to into log lines. Requests
 * are answered through callbacks that hold the component weakly, so a reply that arrives after the
 * component is gone is dropped.
 */
#include "speech/testtools/IFlyVoiceDemo.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "speech/BaiDuVoiceMgr.h"
#include "speech/Ise.h"
#include "speech/SentenceResponse.h"
#include "speech/WordResponse.h"

void IFlyVoiceDemo::onGUI(DevGui& gui) {
  if (gui.button({0, 0, 200, 200}, "开始")) BaiDuVoiceMgr::Instance().StartSpeechRecognize2IFly();
  if (gui.button({0, 200, 200, 200}, "结束")) {
    // The reply may come after this call has returned, so the callback asks the weak reference
    // again instead of keeping `this`.
    core::WeakRef<IFlyVoiceDemo> self(this);
    BaiDuVoiceMgr::Instance().StopSpeechRecognaize2IFly<SentenceResponse>(
        [self](const SentenceResponse* reply) {
          if (IFlyVoiceDemo* me = self.get()) me->OnSentenceReply(reply);
        },
        ISEType::sentence, "how are you?");
  }
  if (gui.button({0, 400, 200, 200}, "测试")) SendTestFile();
}

void IFlyVoiceDemo::OnSentenceReply(const SentenceResponse* reply) {
  // A null reply carries no verdict, so nothing is logged for it.
  if (!reply) return;
  const ReadChapter& chapter = reply->data.read_sentence.rec_paper.read_chapter;
  core::Log::info(chapter.is_rejected + "--" + chapter.total_score);
}

void IFlyVoiceDemo::OnWordReply(const WordResponse* reply) {
  if (!reply) return;
  const ReadWord2& word = reply->data.read_word.rec_paper.read_word;
  core::Log::info(word.is_rejected + "--" + word.total_score);
}

void IFlyVoiceDemo::SendTestFile() {
  // The clock starts before the file is read, so the logged seconds cover reading and building the
  // request as well as the network.
  m_clickTime = engine().realtimeSinceStartup();
  std::ifstream in(TestWavFile, std::ios::binary);
  if (TestWavFile.empty() || !in) {
    core::Log::error(core::format("[IFlyVoiceDemo] cannot read the test recording '{0}'", TestWavFile));
    return;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto ise = std::make_shared<Ise<SentenceResponse>>(std::move(wav), ISEType::sentence, "where are you going");
  core::WeakRef<IFlyVoiceDemo> self(this);
  ise->Connect([self](const net::HttpResponse& response) {
    IFlyVoiceDemo* me = self.get();
    if (!me) return;
    // Without a reply the error text is logged in place of the body, and the elapsed time follows
    // in both cases.
    core::Log::info(response.received ? response.body : "[IFlyVoiceDemo] no reply: " + response.error);
    core::Log::info(core::format("{0}", me->engine().realtimeSinceStartup() - me->m_clickTime));
  });
}
