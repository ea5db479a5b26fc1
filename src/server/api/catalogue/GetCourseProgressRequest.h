#pragma once
// GET "/api/v1/course_progress?grade={grade}": the child's progress over
// the cards of one grade, one record per card reached. No body.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct CourseProgressVo {
  int id = 0;
  int app_user_id = 0;
  int grade = 0;
  int card = 0;
  int total_star = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"id", &CourseProgressVo::id}, JsonField{"app_user_id", &CourseProgressVo::app_user_id},
                      JsonField{"grade", &CourseProgressVo::grade}, JsonField{"card", &CourseProgressVo::card},
                      JsonField{"total_star", &CourseProgressVo::total_star}};
  }
};

struct GetCourseProgressResponse : ServerApiResponse {
  std::vector<CourseProgressVo> data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &GetCourseProgressResponse::data}});
  }
};

class GetCourseProgressRequest : public ServerApiRequest<GetCourseProgressResponse> {
 public:
  explicit GetCourseProgressRequest(int grade) : grade(grade) {}
  int grade;
  std::string RelativeUrl() const override { return "/api/v1/course_progress?grade=" + std::to_string(grade); }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
