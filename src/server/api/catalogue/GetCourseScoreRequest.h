#pragma once
// GET "/api/v1/course_score?grade={grade}&card={card}": the stars won on
// one card. No body.

#include <string>
#include <tuple>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct GetCourseScoreResponseData {
  int star = 0;
  static auto jsonFields() { return std::tuple{JsonField{"star", &GetCourseScoreResponseData::star}}; }
};

struct GetCourseScoreResponse : ServerApiResponse {
  GetCourseScoreResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &GetCourseScoreResponse::data}});
  }
};

class GetCourseScoreRequest : public ServerApiRequest<GetCourseScoreResponse> {
 public:
  GetCourseScoreRequest(int grade, int card) : grade(grade), card(card) {}
  int grade;
  int card;
  std::string RelativeUrl() const override {
    return "/api/v1/course_score?grade=" + std::to_string(grade) + "&card=" + std::to_string(card);
  }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
