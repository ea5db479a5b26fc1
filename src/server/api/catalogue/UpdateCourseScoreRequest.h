#pragma once
// POST "/api/v1/course_score": the stars won on one card of a grade. The
// reply's data is the card's progress record after the update; the
// progress update (UpdateCourseProgress) answers with the same reply.

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdateCourseScoreRequestParam : ServerApiRequestParamOf<UpdateCourseScoreRequestParam> {
  int grade = 0;
  int card = 0;
  int star = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"grade", &UpdateCourseScoreRequestParam::grade},
                      JsonField{"card", &UpdateCourseScoreRequestParam::card},
                      JsonField{"star", &UpdateCourseScoreRequestParam::star}};
  }
};

struct UpdateCourseScoreResponseData {
  int id = 0;
  int grade = 0;
  int card = 0;
  int total_star = 0;
  int app_user_id = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"id", &UpdateCourseScoreResponseData::id},
                      JsonField{"grade", &UpdateCourseScoreResponseData::grade},
                      JsonField{"card", &UpdateCourseScoreResponseData::card},
                      JsonField{"total_star", &UpdateCourseScoreResponseData::total_star},
                      JsonField{"app_user_id", &UpdateCourseScoreResponseData::app_user_id}};
  }
};

struct UpdateCourseScoreResponse : ServerApiResponse {
  UpdateCourseScoreResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &UpdateCourseScoreResponse::data}});
  }
};

class UpdateCourseScoreRequest : public ServerApiRequest<UpdateCourseScoreResponse> {
 public:
  UpdateCourseScoreRequest(int grade, int card, int star) {
    auto body = std::make_shared<UpdateCourseScoreRequestParam>();
    body->grade = grade;
    body->card = card;
    body->star = star;
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/course_score"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
