#pragma once
// GET "/api/v1/msg?page_size={page_size}&page={page}": one page of the
// account's messages (pages counted from 1). No body.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct MessageVo {
  int id = 0;
  int news_id = 0;
  int app_user_id = 0;
  std::string title;
  std::string content;
  bool is_read = false;
  std::string created_at;
  static auto jsonFields() {
    return std::tuple{JsonField{"id", &MessageVo::id},
                      JsonField{"news_id", &MessageVo::news_id},
                      JsonField{"app_user_id", &MessageVo::app_user_id},
                      JsonField{"title", &MessageVo::title},
                      JsonField{"content", &MessageVo::content},
                      JsonField{"is_read", &MessageVo::is_read},
                      JsonField{"created_at", &MessageVo::created_at}};
  }
};

struct GetMessageResponseData {
  std::vector<MessageVo> data_list;
  static auto jsonFields() { return std::tuple{JsonField{"data_list", &GetMessageResponseData::data_list}}; }
};

struct GetMessageResponse : ServerApiResponse {
  GetMessageResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetMessageResponse::data}});
  }
};

class GetMessageRequest : public ServerApiRequest<GetMessageResponse> {
 public:
  GetMessageRequest(int page_size, int page) : page_size(page_size), page(page) {}
  int page_size;
  int page;
  std::string RelativeUrl() const override {
    return "/api/v1/msg?page_size=" + std::to_string(page_size) + "&page=" + std::to_string(page);
  }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
