#pragma once
// POST "/api/v1/course_progress": unlocks a card of a grade. The server
// answers with the card's progress record, the same reply as a score
// update (UpdateCourseScoreResponse). UpdateCourseProgressesponse is a
// reply class of its own with nothing but the head; no request uses it.

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"
#include "server/api/catalogue/UpdateCourseScoreRequest.h"

namespace Vesk::API {

struct UpdateCourseProgressRequestParam : ServerApiRequestParamOf<UpdateCourseProgressRequestParam> {
  int grade = 0;
  int card = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"grade", &UpdateCourseProgressRequestParam::grade},
                      JsonField{"card", &UpdateCourseProgressRequestParam::card}};
  }
};

struct UpdateCourseProgressesponse : ServerApiResponse {};

class UpdateCourseProgressRequest : public ServerApiRequest<UpdateCourseScoreResponse> {
 public:
  UpdateCourseProgressRequest(int grade, int card) {
    auto body = std::make_shared<UpdateCourseProgressRequestParam>();
    body->grade = grade;
    body->card = card;
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/course_progress"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
