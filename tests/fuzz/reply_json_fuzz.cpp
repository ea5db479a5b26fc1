// A reply body of the server read into the records the game reads it into,
// the way ServerApiRequest reads a 200 reply: JsonRecordReader::FromText.
// Every input is read as each of a few replies of different shapes: the
// user record (nested lists of integers), the course orders (a list of
// records), the ranking (a list of plain integers), a login (64-bit
// expiry times), the version check (an optional record with a fraction)
// the address list (records in a record) and a list of float positions.
//
// Promises checked: a refused body throws ValueFormatError and nothing
// else; a read record holds exactly the numbers the body gave (an integer
// that read is the body's value, not a wrapped or rounded one).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "framework/utils/JsonRecordReader.h"
#include "framework/utils/JsonText.h"
#include "framework/utils/ValueFormatError.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/catalogue/GetAllAddressesRequest.h"
#include "server/api/catalogue/GetCourseOrderRequest.h"
#include "server/api/catalogue/GetRankRequest.h"
#include "server/api/catalogue/GetVersionRequest.h"
#include "server/api/catalogue/LoginWithPhoneRequest.h"

namespace {

// Compares what was read with the value it was read from, field by field.
template <class T>
void checkSame(const nlohmann::json& value, const T& read, std::string_view where) {
  using namespace JsonDataExtensionDetail;
  if (value.is_null()) return;
  if constexpr (Record<T>) {
    std::apply([&](const auto&... field) {
      (
          [&] {
            auto it = value.find(field.name);
            if (it != value.end()) checkSame(*it, read.*(field.member), field.name);
          }(),
          ...);
    }, T::jsonFields());
  } else if constexpr (IsOptional<T>::value) {
    fuzz::require(read.has_value(), std::string(where) + ": a present value fills its optional");
    checkSame(value, *read, where);
  } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || Json<T>) {
    fuzz::require(value == nlohmann::json(read), std::string(where) + ": read as given");
  } else if constexpr (std::is_integral_v<T>) {
    if (value.is_number_unsigned())
      fuzz::require(read >= 0 && static_cast<std::uint64_t>(read) == value.get<std::uint64_t>(),
                    std::string(where) + ": an integer is read exactly");
    else if (value.is_number_integer())
      fuzz::require(static_cast<std::int64_t>(read) == value.get<std::int64_t>(),
                    std::string(where) + ": an integer is read exactly");
    else
      fuzz::require(static_cast<double>(read) == value.get<double>(), std::string(where) + ": a whole double is read exactly");
  } else if constexpr (std::is_floating_point_v<T>) {
    const double given = value.get<double>();
    fuzz::require(!std::isfinite(given) || std::isfinite(read), std::string(where) + ": a finite number stays finite");
    fuzz::require(read == static_cast<T>(given), std::string(where) + ": a number is read as given");
  } else {
    fuzz::require(value.is_array() && value.size() == read.size(), std::string(where) + ": a list keeps its length");
    std::size_t i = 0;
    for (const auto& item : read) checkSame(value[i++], item, where);
  }
}

// The reader is shared with the content records, whose card positions are
// floats (ContentRecordJson.cpp): a record of that shape covers the float path.
struct FloatPosition {
  float x = 0.0f;
  float y = 0.0f;
  static auto jsonFields() { return std::tuple{JsonField{"x", &FloatPosition::x}, JsonField{"y", &FloatPosition::y}}; }
};
struct PositionsReply : Vesk::API::ServerApiResponse {
  std::vector<FloatPosition> data;
  static auto jsonFields() {
    return std::tuple_cat(Vesk::API::ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &PositionsReply::data}});
  }
};

template <class Reply>
void readAs(std::string_view body, const nlohmann::json* parsed) {
  Reply reply;
  try {
    reply = JsonRecordReader::FromText<Reply>(body);
  } catch (const ValueFormatError&) {
    return;   // the promised refusal
  } catch (const std::exception& error) {
    fuzz::require(false, std::string("a refused reply throws ValueFormatError, not: ") + error.what());
  }
  fuzz::require(parsed != nullptr, "only JSON text reads");
  checkSame(*parsed, reply, "reply");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  JsonText parsed = JsonText::Parse(body);
  const nlohmann::json* value = parsed.problem == JsonText::Problem::None ? &parsed.value : nullptr;
  using namespace Vesk::API;
  readAs<GetUserInfoResponse>(body, value);
  readAs<GetCourseOrderResponse>(body, value);
  readAs<GetRankResponse>(body, value);
  readAs<LoginWithPhoneResponse>(body, value);
  readAs<GetVersionResponse>(body, value);
  readAs<GetAllAddressesResponse>(body, value);
  readAs<PositionsReply>(body, value);
  return 0;
}
