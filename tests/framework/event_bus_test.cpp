// The event bus: snapshot dispatch, listener identity, source ownership of
// event names, payloads and errors.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "support/EngineTest.h"

namespace {

// Raises events on the one EventMgr and checks both who was called and what the bus has on file
// afterwards. Most listeners come from recorder() and write a tag into calls, so a dispatch can be
// compared as an ordered list. Hearer is a component with a member function, used where the
// identity of a bound listener or the life of its owner matters. The bookkeeping is read directly:
// eventDictionary leads from a name to its event, eventSourceDictionary from a source to the names
// it created.
class EventBusTest : public EngineTest {
 protected:
  EventMgr& bus() { return EventMgr::Instance(); }
  std::vector<std::string> calls;

  // The tag is copied into the lambda, while calls is reached through this. Each call makes a
  // listener with its own identity, even for the same tag, so a test that wants to remove one has
  // to keep the returned value.
  EventMgr::Listener recorder(std::string tag) {
    return EventMgr::Listener([this, tag](const ObjectArray&) { calls.push_back(tag); });
  }
  // Looking up with find inserts nothing, so asking about a source that has no entry leaves the
  // dictionary as it was.
  bool filedUnder(EventSource source, const std::string& name) {
    auto it = bus().eventSourceDictionary.find(source);
    if (it == bus().eventSourceDictionary.end()) return false;
    return std::find(it->second.begin(), it->second.end(), name) != it->second.end();
  }
};

struct Hearer : engine::Component {
  int heard = 0;
  float lastScore = -1;
  // The payload must start with a float: at() throws on an empty one and any_cast throws on any
  // other type, so {75.0f} works and {75} would not.
  void onSpeaked(const ObjectArray& args) {
    ++heard;
    lastScore = std::any_cast<float>(args.at(0));
  }
};

TEST_F(EventBusTest, ListenersChangedDuringADispatchTakeEffectFromTheNextRaise) {
  auto late = recorder("late");
  auto removed = recorder("removed");
  // Both changes happen while the event is being dispatched. The running dispatch keeps to the
  // list as it stood at the raise, so removed is still called and late is not.
  bus().AddEventListener(EventDefine::END_GAME, EventMgr::Listener([&](const ObjectArray&) {
                           calls.push_back("first");
                           bus().AddEventListener(EventDefine::END_GAME, late, EventSource::UI);
                           bus().RemoveEventListener(EventDefine::END_GAME, removed);
                         }),
                         EventSource::UI);
  bus().AddEventListener(EventDefine::END_GAME, removed, EventSource::UI);

  bus().TriggerEvent(EventDefine::END_GAME);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "removed"}));

  calls.clear();
  bus().TriggerEvent(EventDefine::END_GAME);
  // The first listener ran again and added late a second time, but that entry also waits for the
  // next raise, so late is heard once here.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventBusTest, ADuplicateListenerIsCalledTwiceAndRemovedTogether) {
  auto& hearer = eng().createObject("hud").addComponent<Hearer>();
  auto listener = EventMgr::Listener::bind(&hearer, &Hearer::onSpeaked);
  bus().AddEventListener(EventDefine::SPEAKED, listener, EventSource::Course);
  // A second bind of the same member on the same object is the same listener.
  bus().AddEventListener(EventDefine::SPEAKED, EventMgr::Listener::bind(&hearer, &Hearer::onSpeaked),
                         EventSource::Course);

  bus().TriggerEvent(EventDefine::SPEAKED, {75.0f});
  // One raise reaches the listener once per entry, and there are two equal entries.
  EXPECT_EQ(hearer.heard, 2);
  EXPECT_FLOAT_EQ(hearer.lastScore, 75.0f);

  // A single removal takes out both entries, so the count stays at 2 after the second raise.
  bus().RemoveEventListener(EventDefine::SPEAKED, listener);
  bus().TriggerEvent(EventDefine::SPEAKED, {80.0f});
  EXPECT_EQ(hearer.heard, 2);
  // The emptied event and its filing stay.
  ASSERT_EQ(bus().eventDictionary.count(EventDefine::SPEAKED), 1u);
  EXPECT_EQ(bus().eventDictionary.at(EventDefine::SPEAKED)->ListenerCount(), 0u);
  EXPECT_TRUE(filedUnder(EventSource::Course, EventDefine::SPEAKED));
}

// Both listeners wrap the same lambda code, yet removing a leaves b in place: equality follows the
// copy, not the code.
TEST_F(EventBusTest, LambdaListenersAreEqualOnlyToTheirCopies) {
  auto a = recorder("a");
  auto b = recorder("b");
  bus().AddEventListener(EventDefine::END_GAME, a, EventSource::UI);
  bus().AddEventListener(EventDefine::END_GAME, b, EventSource::UI);
  bus().RemoveEventListener(EventDefine::END_GAME, a);
  bus().TriggerEvent(EventDefine::END_GAME);
  EXPECT_EQ(calls, std::vector<std::string>{"b"});
}

// The first listener for a name creates its event and files the name under that listener's source.
// Later listeners join the event whatever source they give, without a new filing, so Course owns
// both names here.
TEST_F(EventBusTest, ANameBelongsToTheSourceThatCreatedItsEvent) {
  auto course = recorder("course");
  auto magic = recorder("magic");
  auto ui = recorder("ui");
  bus().AddEventListener(EventDefine::SPEAKED, course, EventSource::Course);
  bus().AddEventListener(EventDefine::SPEAKED, magic, EventSource::MagicCard);
  bus().AddEventListener(EventDefine::TRIGGER_GAME, ui, EventSource::Course);
  bus().AddEventListener(EventDefine::TRIGGER_GAME, ui, EventSource::UI);

  EXPECT_FALSE(filedUnder(EventSource::MagicCard, EventDefine::SPEAKED));
  EXPECT_FALSE(filedUnder(EventSource::UI, EventDefine::TRIGGER_GAME));

  // Neither MagicCard nor UI created an event: removing them drops nothing.
  bus().RemoveEventsWithSource(EventSource::MagicCard);
  bus().RemoveEventsWithSource(EventSource::UI);
  bus().TriggerEvent(EventDefine::SPEAKED, {1.0f});
  bus().TriggerEvent(EventDefine::TRIGGER_GAME);
  // ui appears twice because the same listener was added twice to one event, under two different
  // sources.
  EXPECT_EQ(calls, (std::vector<std::string>{"course", "magic", "ui", "ui"}));

  // The creator's removal takes the other sources' listeners with it.
  calls.clear();
  bus().RemoveEventsWithSource(EventSource::Course);
  bus().TriggerEvent(EventDefine::SPEAKED, {1.0f});
  bus().TriggerEvent(EventDefine::TRIGGER_GAME);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(bus().eventDictionary.count(EventDefine::SPEAKED), 0u);
  // The source's own entry goes as well, not just the names in its list.
  EXPECT_EQ(bus().eventSourceDictionary.count(EventSource::Course), 0u);
}

TEST_F(EventBusTest, ARemovedEventIsFiledAgainUnderTheSourceThatRecreatesIt) {
  auto first = recorder("first");
  auto second = recorder("second");
  bus().AddEventListener(EventDefine::DUBBING_COMPLETE, first, EventSource::Courseware);
  bus().RemoveEvent(EventDefine::DUBBING_COMPLETE);
  bus().TriggerEvent(EventDefine::DUBBING_COMPLETE);
  EXPECT_TRUE(calls.empty());

  bus().AddEventListener(EventDefine::DUBBING_COMPLETE, second, EventSource::Courseware);
  const auto& names = bus().eventSourceDictionary.at(EventSource::Courseware);
  // RemoveEvent dropped the event but left its name in the source's list, so creating the event
  // again wrote the name a second time.
  EXPECT_EQ(std::count(names.begin(), names.end(), EventDefine::DUBBING_COMPLETE), 2);

  bus().TriggerEvent(EventDefine::DUBBING_COMPLETE);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  // The stale second entry in the list is harmless.
  bus().RemoveEventsWithSource(EventSource::Courseware);
  EXPECT_TRUE(bus().eventDictionary.empty());
}

TEST_F(EventBusTest, EveryListenerGetsTheSameArray) {
  // Addresses are collected rather than values, because equal contents would not show whether the
  // array was copied on the way. The payload is a named variable for the same reason: its address
  // can be compared afterwards.
  std::vector<const ObjectArray*> seen;
  EventMgr::Listener a([&](const ObjectArray& args) { seen.push_back(&args); });
  EventMgr::Listener b([&](const ObjectArray& args) {
    seen.push_back(&args);
    EXPECT_EQ(std::any_cast<float>(args.at(0)), 42.5f);
    EXPECT_EQ(std::any_cast<float>(args.at(1)), 3.0f);
  });
  bus().AddEventListener(EventDefine::LOADING_PROGRESS, a, EventSource::Courseware);
  bus().AddEventListener(EventDefine::LOADING_PROGRESS, b, EventSource::Courseware);
  ObjectArray payload{42.5f, 3.0f};
  bus().TriggerEvent(EventDefine::LOADING_PROGRESS, payload);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], &payload);
  EXPECT_EQ(seen[1], &payload);
}

// The exception passes through TriggerEvent without being caught there, so listeners later in the
// list are skipped for that raise.
TEST_F(EventBusTest, AThrowingListenerEndsTheDispatchAndReachesTheCaller) {
  bus().AddEventListener(EventDefine::MISSION_EXIT, recorder("before"), EventSource::Course);
  bus().AddEventListener(EventDefine::MISSION_EXIT,
                         EventMgr::Listener([](const ObjectArray&) { throw std::runtime_error("listener failed"); }),
                         EventSource::Course);
  bus().AddEventListener(EventDefine::MISSION_EXIT, recorder("after"), EventSource::Course);
  EXPECT_THROW(bus().TriggerEvent(EventDefine::MISSION_EXIT), std::runtime_error);
  EXPECT_EQ(calls, std::vector<std::string>{"before"});
}

TEST_F(EventBusTest, RaisingANameNobodyHearsDoesNothing) {
  EXPECT_NO_THROW(bus().TriggerEvent(EventDefine::MISSION_FAILED));
  // Raising a name must not create an event for it, or the dictionary would grow with every
  // unheard name.
  EXPECT_TRUE(bus().eventDictionary.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventBusTest, AListenerMayRemoveTheEventItIsDispatchedFrom) {
  // The event leaves the dictionary while its own dispatch is still running. The list taken at the
  // raise keeps that dispatch going, so the second listener is still called.
  bus().AddEventListener(EventDefine::END_GAME, EventMgr::Listener([&](const ObjectArray&) {
                           bus().RemoveEvent(EventDefine::END_GAME);
                         }),
                         EventSource::UI);
  bus().AddEventListener(EventDefine::END_GAME, recorder("second"), EventSource::UI);
  bus().TriggerEvent(EventDefine::END_GAME);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_EQ(bus().eventDictionary.count(EventDefine::END_GAME), 0u);
}

TEST_F(EventBusTest, ListenersOfADestroyedComponentAreSkipped) {
  auto& object = eng().createObject("screen");
  auto& hearer = object.addComponent<Hearer>();
  bus().AddEventListener(EventDefine::SPEAKED, EventMgr::Listener::bind(&hearer, &Hearer::onSpeaked),
                         EventSource::UI);
  bus().AddEventListener(EventDefine::SPEAKED, recorder("other"), EventSource::UI);
  eng().destroy(object);
  // A frame runs between the destroy call and the raise, and hearer must not be used after it.
  // Nothing removed its listener from the bus, so the dispatch itself has to pass over it.
  frames(1);
  EXPECT_NO_THROW(bus().TriggerEvent(EventDefine::SPEAKED, {10.0f}));
  EXPECT_EQ(calls, std::vector<std::string>{"other"});
}

// This test does without the fixture because it needs to end one engine and start another. The
// inner block destroys the first engine before the second is built, and the listener for "x" must
// not carry over.
TEST(EventBusLifetime, TheBusIsOneInstanceAndStartsEmptyWithEachEngine) {
  {
    engine::Engine eng;
    EXPECT_EQ(&EventMgr::Instance(), &EventMgr::Instance());
    EventMgr::Instance().AddEventListener("x", EventMgr::Listener([](const ObjectArray&) {}), EventSource::UI);
  }
  engine::Engine eng;
  EXPECT_TRUE(EventMgr::Instance().eventDictionary.empty());
}

}  // namespace
