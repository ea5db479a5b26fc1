#pragma once
// The unlock run's own reading of the progress reply: the same endpoint as
// GetCourseProgressRequest, read so that a reply without a `data` list (or
// with an empty entry) is told apart from an empty list. The run must end
// on such a reply instead of waiting for a list that will never come, and
// an empty list is the one a fresh child rightly has.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"

namespace APITestDetail {

struct CourseProgressReply : Vesk::API::ServerApiResponse {
  std::optional<std::vector<std::optional<Vesk::API::CourseProgressVo>>> data;   // none: the key missing or null
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &CourseProgressReply::data}});
  }
};

/// GET "/api/v1/course_progress?grade={grade}", as GetCourseProgressRequest sends it.
class CourseProgressRequest : public Vesk::API::ServerApiRequest<CourseProgressReply> {
 public:
  explicit CourseProgressRequest(int grade) : m_request(grade) {}
  std::string RelativeUrl() const override { return m_request.RelativeUrl(); }
  std::string Method() const override { return m_request.Method(); }

 private:
  Vesk::API::GetCourseProgressRequest m_request;   // the endpoint's one description, never sent
};

}  // namespace APITestDetail
