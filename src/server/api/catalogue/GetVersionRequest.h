#pragma once
// GET "/api/v1/app/version/latest": the newest app version, asked at
// start-up before anyone is logged in, so it carries no Authorization
// header. No body: GetVersionRequestParam has no fields and is never sent.
// The data's own `code` and `msg` belong to the version, not to the reply.
// `data` is empty when the reply carries none (missing or null): such a
// reply says nothing about the published version.

#include <optional>
#include <string>
#include <tuple>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct GetVersionRequestParam : ServerApiRequestParamOf<GetVersionRequestParam> {
  static auto jsonFields() { return std::tuple{}; }
};

struct GetVersionResponseData {
  std::string created_at;
  std::string updated_at;
  int update_type = 0;
  std::string change_log;
  std::string download_url;
  double version = 0;
  int id = 0;
  int platform = 0;
  std::string msg;
  int code = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"created_at", &GetVersionResponseData::created_at},
                      JsonField{"updated_at", &GetVersionResponseData::updated_at},
                      JsonField{"update_type", &GetVersionResponseData::update_type},
                      JsonField{"change_log", &GetVersionResponseData::change_log},
                      JsonField{"download_url", &GetVersionResponseData::download_url},
                      JsonField{"version", &GetVersionResponseData::version},
                      JsonField{"id", &GetVersionResponseData::id},
                      JsonField{"platform", &GetVersionResponseData::platform},
                      JsonField{"msg", &GetVersionResponseData::msg},
                      JsonField{"code", &GetVersionResponseData::code}};
  }
};

struct GetVersionResponse : ServerApiResponse {
  std::optional<GetVersionResponseData> data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetVersionResponse::data}});
  }
};

class GetVersionRequest : public ServerApiRequest<GetVersionResponse> {
 public:
  GetVersionRequest() = default;
  std::string RelativeUrl() const override { return "/api/v1/app/version/latest"; }
  std::string Method() const override { return "GET"; }
  std::optional<HeaderList> Headers() const override { return std::nullopt; }
};

}  // namespace Vesk::API
