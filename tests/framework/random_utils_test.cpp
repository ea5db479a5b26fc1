// The shared random generator and the picks made with it, slices of
// arrays, element texts, and clearing an object's events by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utils/ArrayExtension.h"
#include "framework/utils/ListExtension.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Multicast.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  // The generator is shared, so it is seeded again before each test. The draws then do not depend
  // on which tests ran earlier.
  void SetUp() override { Utils::seedRandom(20240611); }
};

TEST_F(RandomTest, IntegerDrawsStayInTheirRange) {
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    int v = Utils::getRandom(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // The upper bound is excluded: from -2 to 3 the possible values are -2, -1, 0, 1 and 2. With 500
  // draws a missing value is all but impossible.
  EXPECT_EQ(seen.size(), 5u);
  // Equal bounds are accepted and give that bound, although the range is empty by the rule above;
  // only reversed bounds throw.
  EXPECT_EQ(Utils::getRandom(4, 4), 4);
  EXPECT_THROW(Utils::getRandom(5, 4), std::out_of_range);
  for (int i = 0; i < 100; ++i) {
    // The width of this range does not fit in a 32-bit int, so the draw has to be computed without
    // overflowing. Only the upper end is checked, since no int lies below INT_MIN.
    int wide = Utils::getRandom(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST_F(RandomTest, RealDrawsStayInTheirRange) {
  for (int i = 0; i < 500; ++i) {
    double d = Utils::getRandom(1.0, 2.0);
    ASSERT_GE(d, 1.0);
    ASSERT_LT(d, 2.0);
    float f = Utils::getRandom(-1.0f, 0.0f);
    ASSERT_GE(f, -1.0f);
    // The float draw may equal its upper bound, where the double draw above may not.
    ASSERT_LE(f, 0.0f);
  }
}

TEST_F(RandomTest, ASeedRepeatsTheDraws) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(Utils::getRandom(0, 1000));
    return v;
  };
  Utils::seedRandom(7);
  auto first = draw();
  Utils::seedRandom(7);
  EXPECT_EQ(draw(), first);
  // Another seed must give other draws; a generator that ignored its seed would pass the check
  // before this one.
  Utils::seedRandom(8);
  EXPECT_NE(draw(), first);
}

TEST_F(RandomTest, RandomHaveTakesDistinctElementsOutOfTheList) {
  std::vector<int> list{1, 2, 3, 4, 5};
  auto taken = Utils::RandomHave(list, 3);
  ASSERT_EQ(taken.size(), 3u);
  ASSERT_EQ(list.size(), 2u);
  // The taken elements and those left, put together and sorted, must be the five original numbers:
  // nothing lost, nothing taken twice.
  std::vector<int> all = taken;
  all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5}));

  // A count of zero or less takes nothing and leaves the list as it was.
  EXPECT_TRUE(Utils::RandomHave(list, 0).empty());
  EXPECT_TRUE(Utils::RandomHave(list, -1).empty());
  EXPECT_EQ(list.size(), 2u);
  // Asking for 9 when 2 are left gives those 2 and empties the list, and an empty list gives an
  // empty result.
  EXPECT_EQ(Utils::RandomHave(list, 9).size(), 2u);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(Utils::RandomHave(list, 1).empty());
}

// An empty source gives nullopt instead of throwing. Inside the loop value() would throw on an
// empty optional, so a missing pick cannot pass unnoticed.
TEST_F(RandomTest, PicksReachEveryElementAndAnEmptySourceGivesNone) {
  const std::vector<std::string> names{"mushroom_01", "crystal_01", "crystal_02"};
  const std::array<int, 3> numbers{10, 20, 30};
  const int raw[] = {7, 8};
  std::set<std::string> pickedNames;
  std::set<int> pickedNumbers, pickedRaw;
  for (int i = 0; i < 200; ++i) {
    pickedNames.insert(ListExtension::Random(names).value());
    pickedNumbers.insert(ArrayExtension::Random(numbers).value());
    pickedRaw.insert(ArrayExtension::Random(raw).value());
  }
  EXPECT_EQ(pickedNames, std::set<std::string>(names.begin(), names.end()));
  EXPECT_EQ(pickedNumbers, (std::set<int>{10, 20, 30}));
  EXPECT_EQ(pickedRaw, (std::set<int>{7, 8}));

  EXPECT_EQ(ListExtension::Random(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(ArrayExtension::Random(std::array<int, 0>{}), std::nullopt);
}

TEST_F(RandomTest, OrderRandomGivesEveryOrderAndLeavesTheSource) {
  const std::vector<int> source{1, 2, 3};
  // Three elements have 3! = 6 orders, and the set keeps each one once. Sorting a copy of every
  // result shows that it holds the same elements as the source.
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 300; ++i) {
    auto order = ListExtension::OrderRandom(source);
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, source);
    orders.insert(order);
  }
  EXPECT_EQ(orders.size(), 6u);   // the unchanged order among them
  EXPECT_EQ(source, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(ArrayExtension::OrderRandom(std::array<int, 0>{}).empty());
}

TEST(ArrayExtensionTest, SubArrayTakesWhatThereIs) {
  const std::vector<int> source{1, 2, 3, 4, 5};
  EXPECT_EQ(ArrayExtension::SubArray(source, 1, 2), (std::vector<int>{2, 3}));
  // The count is cut to what is left: from index 3 of five elements only two remain.
  EXPECT_EQ(ArrayExtension::SubArray(source, 3, 10), (std::vector<int>{4, 5}));
  EXPECT_EQ(ArrayExtension::SubArray(source, 0, INT_MAX), source);
  // A start equal to the length is still valid and gives an empty slice. One past it throws, even
  // for a count of 0.
  EXPECT_TRUE(ArrayExtension::SubArray(source, 5, 1).empty());
  EXPECT_THROW(ArrayExtension::SubArray(source, 6, 0), std::out_of_range);
  EXPECT_THROW(ArrayExtension::SubArray(source, -1, 1), std::out_of_range);
  EXPECT_THROW(ArrayExtension::SubArray(source, 0, -1), std::out_of_range);
}

TEST(ListExtensionTest, ElementTexts) {
  EXPECT_EQ(ListExtension::ToStringArray(std::vector<int>{1, -2}), (std::vector<std::string>{"1", "-2"}));
  EXPECT_EQ(ListExtension::ToStringArray(std::vector<bool>{true, false}), (std::vector<std::string>{"True", "False"}));
  // Floats get the short text of single precision: 0.1f is written 0.1, without the digits that a
  // conversion to double would bring out, and a third has seven digits.
  EXPECT_EQ(ListExtension::ToStringArray(std::vector<float>{0.1f, 1.0f / 3}), (std::vector<std::string>{"0.1", "0.3333333"}));
  EXPECT_EQ(ListExtension::ToStringArray(std::vector<std::string>{"中"}), (std::vector<std::string>{"中"}));
}

// Offers two multicast events and one plain function under their names. The entries must refer to
// the members themselves, since clearing one through this list is expected to empty the member.
struct Request : IHasEvents {
  core::Multicast<int> OnConnectSuccessed;
  core::Multicast<int, std::string> OnConnectFailed;
  std::function<void(std::string)> OnDownloadCompleted;
  std::vector<NamedEvent> namedEvents() override {
    return {{"OnConnectSuccessed", OnConnectSuccessed}, {"OnConnectFailed", OnConnectFailed},
            {"OnDownloadCompleted", OnDownloadCompleted}};
  }
};

// Fails while listing its events, to show that ClearEvents lets no exception out to its caller.
struct Broken : IHasEvents {
  std::vector<NamedEvent> namedEvents() override { throw std::runtime_error("no events today"); }
};

TEST(ClearEventsTest, ClearsOnlyTheNamedEvent) {
  Request request;
  int calls = 0;
  request.OnConnectSuccessed.add([&](int) { ++calls; });
  // Two handlers on one event, so removing just one of them would leave a call to be counted.
  request.OnConnectSuccessed.add([&](int) { ++calls; });
  request.OnConnectFailed.add([&](int, std::string) { ++calls; });
  request.OnDownloadCompleted = [&](std::string) { ++calls; };

  Utils::ClearEvents(&request, "OnConnectSuccessed");
  request.OnConnectSuccessed.invoke(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(request.OnConnectFailed.size(), 1u);

  Utils::ClearEvents(&request, "OnDownloadCompleted");
  EXPECT_FALSE(request.OnDownloadCompleted);

  // An unknown name and a null object are both ignored, and the remaining event keeps its handler.
  Utils::ClearEvents(&request, "OnConnectTimeout");   // no such event
  Utils::ClearEvents(nullptr, "OnConnectFailed");
  EXPECT_EQ(request.OnConnectFailed.size(), 1u);

  Broken broken;
  EXPECT_NO_THROW(Utils::ClearEvents(&broken, "OnConnectFailed"));
}

}  // namespace
