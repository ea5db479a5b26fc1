// JSON field access: reading fields with defaults through their text form,
// key checks, and records and lists written as JSON.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/UtilsValues.h"
#include "framework/utils/ValueFormatError.h"

namespace {

using nlohmann::json;

// Read by several tests and never changed. Some values appear in more than one JSON form, such as
// 7 and "7", because fields are read through their text. The number 3000000000 lies above the int
// limit of 2147483647, so it reads as a text but not as an int.
const json kDocument = json::parse(R"({
  "n": 7, "s": "7", "spaced": " -12 ", "d": 10.0, "f": 1.5, "fs": "1.5", "big": 3000000000,
  "null": null, "yes": true, "no": false, "upper": "TRUE", "padded": " false ", "word": "abc",
  "one": 1, "obj": {"a": 1}, "list": [1, 2]
})");

// 10.0 reads as 10 because its text form is "10", and blanks around a number are ignored. The
// default of 99 stands in for a missing or null field only.
TEST(JsonDataExtensionTest, IntegersReadThroughTheTextForm) {
  struct Case { const char* key; int value; };
  const std::vector<Case> cases = {
      {"n", 7}, {"s", 7}, {"spaced", -12}, {"d", 10}, {"missing", 99}, {"null", 99},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonDataExtension::ParseData<int>(kDocument, c.key, 99), c.value) << c.key;
  // A field that is present but does not fit throws instead of giving the default. 1.5 is refused
  // both as a number and as a text, so nothing is rounded.
  for (const char* key : {"f", "fs", "big", "yes", "word", "obj", "list"})
    EXPECT_THROW(JsonDataExtension::ParseData<int>(kDocument, key, 0), ValueFormatError) << key;
}

TEST(JsonDataExtensionTest, BooleansAndTextsReadThroughTheTextForm) {
  struct BoolCase { const char* key; bool value; };
  // The default is true, so the two false results can only come from the document itself.
  for (const auto& c : std::vector<BoolCase>{{"yes", true}, {"no", false}, {"upper", true}, {"padded", false},
                                             {"missing", true}, {"null", true}})
    EXPECT_EQ(JsonDataExtension::ParseData<bool>(kDocument, c.key, true), c.value) << c.key;
  // The number 1 is no boolean here, since its text is "1" and not a form of true or false.
  for (const char* key : {"one", "word", "n"})
    EXPECT_THROW(JsonDataExtension::ParseData<bool>(kDocument, key, false), ValueFormatError) << key;

  struct TextCase { const char* key; const char* value; };
  // The blanks in " -12 " survive when the field is read as a text, although the int read of the
  // same field ignores them.
  for (const auto& c : std::vector<TextCase>{{"yes", "True"}, {"no", "False"}, {"n", "7"}, {"d", "10"}, {"f", "1.5"},
                                             {"big", "3000000000"}, {"spaced", " -12 "}, {"null", "dflt"},
                                             {"missing", "dflt"}})
    EXPECT_EQ(JsonDataExtension::ParseData<std::string>(kDocument, c.key, "dflt"), c.value) << c.key;
  EXPECT_THROW(JsonDataExtension::ParseData<std::string>(kDocument, "obj", ""), ValueFormatError);
}

TEST(JsonDataExtensionTest, AFailedConversionNamesTheKey) {
  // The message has to be examined, which EXPECT_THROW does not offer. FAIL covers the case that
  // nothing is thrown.
  try {
    JsonDataExtension::ParseData<int>(kDocument, "fs", 0);
    FAIL() << "no error";
  } catch (const ValueFormatError& e) {
    // The quotes are part of the search, so the letters fs inside some other word would not count.
    EXPECT_NE(std::string(e.what()).find("\"fs\""), std::string::npos) << e.what();
  }
}

TEST(JsonDataExtensionTest, DataThatIsNotAnObjectGivesTheDefault) {
  const json array = json::array({1, 2});
  // This is a JSON string that happens to equal the key, and it must not be mistaken for a field
  // of that name.
  const json text = "n";
  EXPECT_EQ(JsonDataExtension::ParseData<int>(array, "n", 5), 5);
  EXPECT_EQ(JsonDataExtension::ParseData<int>(text, "n", 5), 5);
  // The cast selects the overload that takes a pointer, since a bare nullptr could also be turned
  // into a JSON null value.
  EXPECT_EQ(JsonDataExtension::ParseData<int>(static_cast<const json*>(nullptr), "n", 5), 5);
  EXPECT_EQ(JsonDataExtension::ParseData<std::string>(&kDocument, "n", ""), "7");
}

// The two checks differ in one case: a field that is present with a null value. Data that is no
// object, or no data at all, gives false from both.
TEST(JsonDataExtensionTest, ContainsKeyIgnoresNullsAndTheOlderFormDoesNot) {
  const json array = json::array();
  struct Case { const json* data; const char* key; bool contains; bool older; };
  const std::vector<Case> cases = {
      {&kDocument, "n", true, true},       {&kDocument, "null", false, true}, {&kDocument, "missing", false, false},
      {&array, "n", false, false},         {nullptr, "n", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonDataExtension::ContainsKey(c.data, c.key), c.contains) << c.key;
    EXPECT_EQ(Utils::JsonDataContainsKey(c.data, c.key), c.older) << c.key;
  }
}

struct Area {
  std::string code;
  int level = 0;
  // This list decides the written names and their order, pairing each name with the member it is
  // read from.
  static auto jsonFields() { return std::tuple{JsonField{"code", &Area::code}, JsonField{"level", &Area::level}}; }
};

struct BaseParam {
  std::string token = "t";
  static auto jsonFields() { return std::tuple{JsonField{"token", &BaseParam::token}}; }
};

enum class Sex { Girl = 0, Boy = 1 };

// The base class's fields are put in front by tuple_cat, so "token" is written first. A member
// added here also needs its entry in jsonFields() to be written. Enums are written as their
// number, so Boy becomes 1.
struct ProfileParam : BaseParam {
  std::optional<std::string> username;   // not set
  std::optional<std::string> school = "实验小学";
  int grade = 3;
  Sex sex = Sex::Boy;
  bool vip = false;
  double score = 0.5;
  std::vector<int> cards{3, 1, 2};
  Area area{"310000", 1};
  std::optional<Area> home;
  static auto jsonFields() {
    return std::tuple_cat(BaseParam::jsonFields(),
                          std::tuple{JsonField{"username", &ProfileParam::username}, JsonField{"school", &ProfileParam::school},
                                     JsonField{"grade", &ProfileParam::grade}, JsonField{"sex", &ProfileParam::sex},
                                     JsonField{"vip", &ProfileParam::vip}, JsonField{"score", &ProfileParam::score},
                                     JsonField{"cards", &ProfileParam::cards}, JsonField{"area", &ProfileParam::area},
                                     JsonField{"home", &ProfileParam::home}});
  }
};

TEST(JsonDataExtensionTest, RecordsKeepTheirFieldOrderAndWriteUnsetTextsAsNull) {
  EXPECT_EQ(JsonDataExtension::JsonTransferString(ProfileParam{}),
            R"({"token":"t","username":null,"school":"实验小学","grade":3,"sex":1,"vip":false,"score":0.5,)"
            R"("cards":[3,1,2],"area":{"code":"310000","level":1},"home":null})");
  // A lone FF byte is not valid UTF-8. It is written as the replacement character U+FFFD, whose
  // bytes are EF BF BD, so a broken text does not stop the record from being written.
  EXPECT_EQ(JsonDataExtension::JsonTransferString(BaseParam{"\xFF"}), "{\"token\":\"\xEF\xBF\xBD\"}");
}

TEST(JsonDataExtensionTest, ListsBecomeNewArraysInOrder) {
  EXPECT_EQ(JsonDataExtension::ToJsonArray(std::vector<int>{3, 1, 2}).dump(), "[3,1,2]");
  EXPECT_EQ(JsonDataExtension::ToJsonArray(std::array<std::string, 2>{"b", "a"}).dump(), R"(["b","a"])");
  EXPECT_EQ(JsonDataExtension::ToJsonArray(std::vector<Area>{{"1", 2}, {"3", 4}}).dump(),
            R"([{"code":"1","level":2},{"code":"3","level":4}])");
  // An empty list must still come out as an array, since a JSON value that was never filled would
  // be written as null. With bool elements the vector hands out proxies rather than real
  // references, so this line also makes sure that such a list compiles.
  EXPECT_EQ(JsonDataExtension::ToJsonArray(std::vector<bool>{}).dump(), "[]");
}

}  // namespace
