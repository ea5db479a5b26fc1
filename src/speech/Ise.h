#pragma once
// Ise: the REST client of the speech-evaluation service, generic in the
// reply record T (WordResponse for a word, SentenceResponse for a
// sentence). One object serves one recording: make it with
// std::make_shared, add the handlers, Start() and forget it; it keeps
// itself alive until the reply has been handled (its transfer holds it).
//
//   auto ise = std::make_shared<Ise<WordResponse>>(wavBytes, ISEType::word, "apple");
//   ise->ConnectEnded.add(...);       // the request is over: the caller's recording flag can go
//   ise->ConnectSuccess.add(...);     // (const WordResponse*): the reply, or nullptr
//   ise->Start();                     // returns at once
//
// Outcomes (ConnectEnded is raised first in each, on the main thread):
//   no response (refused, time-out, not configured)  logged; ConnectSuccess not called
//   a body that is not JSON of T's shape             the error logged; ConnectSuccess(nullptr)
//   status 200                                       ConnectSuccess(&Response)
//   status 404                                       error "科大讯飞语音评测错误: " + reason; ConnectSuccess(nullptr)
//   any other status                                 ConnectSuccess not called
// The body is read before the status is looked at, so an error page that
// is not JSON also ends in nullptr.
// The time stamp of X-CurTime is engine::WallClock's (tests pin it).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/utils/JsonRecordReader.h"
#include "framework/utils/UtilsDate.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Log.h"
#include "platform/core/Multicast.h"
#include "platform/engine/WallClock.h"
#include "platform/net/HttpClient.h"
#include "speech/ISEType.h"
#include "speech/IseConfig.h"
#include "speech/IseRequest.h"

template <class T>
class Ise : public std::enable_shared_from_this<Ise<T>> {
 public:
  using Completion = std::function<void(const net::HttpResponse&)>;

  /// Keeps the recording (16-bit WAV bytes), the kind and the reference text.
  Ise(std::vector<std::uint8_t> datas, ISEType type, std::string topicContent)
      : m_type(type), m_topicContent(std::move(topicContent)), m_datas(std::move(datas)) {}

  core::Multicast<const T*> ConnectSuccess;   // once with the reply, or nullptr when there is no usable reply
  T Response;                                 // the parsed reply
  core::Multicast<> ConnectEnded;             // once when the request is over, whatever came of it

  /// Sends the request and handles the reply on the main thread in a later frame.
  void Start() {
    auto self = this->shared_from_this();
    Connect([self](const net::HttpResponse& response) { self->OnResponse(response); });
  }

  /// Builds and sends the request; `done` runs on the main thread in a later frame with the response
  /// (one with received() false when nothing came back). Returns the transfer, or none when not configured.
  std::shared_ptr<net::HttpTransfer> Connect(Completion done) {
    core::Log::info(IseRequest::TopicText(m_type, m_topicContent));
    if (!IseConfig::IsConfigured()) {
      // Nothing is sent without an address and a key; the caller hears of it like of a lost connection.
      core::Dispatcher::main().post([done = std::move(done)] {
        net::HttpResponse none;
        none.error = "the speech evaluation service is not configured";
        done(none);
      });
      return nullptr;
    }
    net::HttpRequest request =
        IseRequest::Build(m_datas, m_type, m_topicContent, Utils::ConvertDateTimeToLong(engine::WallClock::localNow()),
                          IseConfig::ServiceRoot(), IseConfig::AppId(), IseConfig::ApiKey());
    auto self = this->shared_from_this();
    return net::HttpClient::instance().send(std::move(request), [self, done = std::move(done)](const net::HttpResponse& r) {
      if (r.received) self->m_result = r.body;
      done(r);
    });
  }

  ISEType type() const { return m_type; }
  const std::string& topicContent() const { return m_topicContent; }
  const std::string& result() const { return m_result; }   // the raw reply body

 private:
  void OnResponse(const net::HttpResponse& response) {
    if (!response.received) {
      core::Log::error("[Ise] no reply: " + response.error);
      ConnectEnded.invoke();
      return;
    }
    ConnectEnded.invoke();
    core::Log::info(m_result);
    try {
      Response = JsonRecordReader::FromText<T>(m_result);
    } catch (const ValueFormatError& e) {
      core::Log::error(e.what());
      ConnectSuccess.invoke(nullptr);
      return;
    }
    if (response.status == 200) {
      ConnectSuccess.invoke(&Response);
    } else if (response.status == 404) {
      core::Log::error("科大讯飞语音评测错误: " + response.statusText);
      ConnectSuccess.invoke(nullptr);
    }
  }

  ISEType m_type;
  std::string m_topicContent;
  std::vector<std::uint8_t> m_datas;
  std::string m_result;
};
