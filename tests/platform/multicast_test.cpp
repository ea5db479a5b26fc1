// Handler identity and multicast dispatch: equality, duplicates and their
// removal, dispatch over a snapshot, and targets that are gone.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handler.h"
#include "platform/core/Multicast.h"
#include "support/EngineTest.h"

namespace {

using core::Handler;
using core::Multicast;
using Trace = std::vector<std::string>;

// A component target that logs its calls as tag, operation and value: onScore(1) on the listener
// tagged "a" appends "a:score 1". The trace is held by reference, so it must still exist whenever
// a handler calls in.
struct Listener : engine::Component {
  explicit Listener(Trace& trace, std::string tag) : trace(trace), tag(std::move(tag)) {}
  void onScore(int v) { trace.push_back(tag + ":score " + std::to_string(v)); }
  void onOther(int v) { trace.push_back(tag + ":other " + std::to_string(v)); }
  Trace& trace;
  std::string tag;
};

// A target that is not a component, held through a shared_ptr. Its counter lives outside the
// object, so the count can still be read after the model is destroyed.
struct Model {
  void onScore(int) { ++*calls; }
  int* calls;
};

void freeScore(int) {}
void freeOther(int) {}

// Listeners made by one test write to the same trace, so a single vector comparison checks which
// targets ran and in what order.
class MulticastTest : public EngineTest {
 protected:
  Listener& listener(const std::string& tag) {
    return eng().createObject(tag).addComponent<Listener>(trace, tag);
  }
  Trace trace;
};

TEST_F(MulticastTest, HandlersAreEqualWhenTheyCallTheSameOperationOnTheSameTarget) {
  using H = Handler<int>;
  Listener& a = listener("a");
  Listener& b = listener("b");
  int calls = 0;
  auto model = std::make_shared<Model>(Model{&calls});
  // Shares the counter with model, so the two hold equal contents and differ only as objects; the
  // "other shared target" row thus depends on identity.
  auto otherModel = std::make_shared<Model>(Model{&calls});
  // Each lambda expression has its own closure type, even with identical text. Equality here comes
  // from copying a Handler, not from what its body does.
  const H lambda{[](int) {}};
  const H sameLooking{[](int) {}};
  const H owned = H::owned(&a, [](int) {});

  struct Case {
    const char* what;
    H left, right;
    bool equal;
  };
  const std::vector<Case> cases{
      {"same target and member", H::bind(&a, &Listener::onScore), H::bind(&a, &Listener::onScore), true},
      {"other member", H::bind(&a, &Listener::onScore), H::bind(&a, &Listener::onOther), false},
      {"other target", H::bind(&a, &Listener::onScore), H::bind(&b, &Listener::onScore), false},
      {"lambda and its copy", lambda, H(lambda), true},
      {"two alike lambdas", lambda, sameLooking, false},
      {"owned lambda and its copy", owned, H(owned), true},
      {"same free function", H::bind(&freeScore), H::bind(&freeScore), true},
      {"other free function", H::bind(&freeScore), H::bind(&freeOther), false},
      {"same shared target and member", H::bind(model, &Model::onScore), H::bind(model, &Model::onScore), true},
      {"other shared target", H::bind(model, &Model::onScore), H::bind(otherModel, &Model::onScore), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

TEST_F(MulticastTest, DuplicatesAreAllowedAndRemovedByPosition) {
  Listener& a = listener("a");
  const auto score = Handler<int>::bind(&a, &Listener::onScore);
  // Sits between the two copies of score so the trace shows which one went: removing the first
  // leaves mark, score, and removing the last leaves score, mark.
  const Handler<int> mark{[this](int) { trace.push_back("mark"); }};

  struct Case {
    const char* what;
    // Brings the removals to one return type: the results of removeFirst and removeLast are cast,
    // so success counts as 1, while removeAll returns its count directly.
    std::function<std::size_t(Multicast<int>&)> remove;
    std::size_t removed;
    Trace calls;
  };
  const std::vector<Case> cases{
      {"none", [](auto&) { return std::size_t{0}; }, 0, {"a:score 1", "mark", "a:score 1"}},
      {"removeFirst", [&](auto& m) { return static_cast<std::size_t>(m.removeFirst(score)); }, 1,
       {"mark", "a:score 1"}},
      {"removeLast", [&](auto& m) { return static_cast<std::size_t>(m.removeLast(score)); }, 1,
       {"a:score 1", "mark"}},
      {"removeAll", [&](auto& m) { return m.removeAll(score); }, 2, {"mark"}},
      {"removeAll of a fresh bind",
       [&](auto& m) { return m.removeAll(Handler<int>::bind(&a, &Listener::onScore)); }, 2, {"mark"}},
      {"removeAll of an absent handler",
       [&](auto& m) { return m.removeAll(Handler<int>::bind(&a, &Listener::onOther)); }, 0,
       {"a:score 1", "mark", "a:score 1"}},
  };
  for (const auto& c : cases) {
    Multicast<int> event;
    event.add(score);
    event.add(mark);
    event.add(score);
    EXPECT_EQ(c.remove(event), c.removed) << c.what;
    // The trace outlives each row's event; without this, the second row would still see the three
    // entries of the first.
    trace.clear();
    event.invoke(1);
    EXPECT_EQ(trace, c.calls) << c.what;
  }

  Multicast<int> empty;
  EXPECT_FALSE(empty.removeFirst(score));
  EXPECT_FALSE(empty.removeLast(score));
  EXPECT_EQ(empty.removeAll(score), 0u);
}

TEST_F(MulticastTest, ChangesDuringInvokeTakeEffectFromTheNextInvoke) {
  Multicast<> event;
  Handler<> first, second, late;
  late = Handler<>{[this] { trace.push_back("late"); }};
  second = Handler<>{[this] { trace.push_back("second"); }};
  // Captures by reference because first is still empty while this lambda is built; a capture by
  // value would copy that empty handler and could not remove the running one.
  first = Handler<>{[&] {
    trace.push_back("first");
    event.removeAll(first);   // removes itself while it runs
    event.removeAll(second);
    event.add(late);
  }};
  event.add(first);
  event.add(second);

  // The list is [first, second] when this starts, so second still runs after being removed and
  // late waits. The next invoke finds only [late].
  event.invoke();
  EXPECT_EQ(trace, (Trace{"first", "second"}));
  trace.clear();
  event.invoke();
  EXPECT_EQ(trace, (Trace{"late"}));
}

TEST_F(MulticastTest, HandlersOfDestroyedComponentAreSkipped) {
  Listener& gone = listener("gone");
  Listener& stays = listener("stays");
  Multicast<int> event;
  const auto bound = Handler<int>::bind(&gone, &Listener::onScore);
  event.add(bound);
  // The lambda touches only the fixture, so nothing but the owner passed to owned ties it to the
  // destroyed component.
  event.add(Handler<int>::owned(&gone, [this](int) { trace.push_back("owned by gone"); }));
  event.add(Handler<int>::bind(&stays, &Listener::onScore));

  engine::destroy(gone.sceneObject());
  // Destruction completes with the frame, so one must pass before the target counts as gone.
  frames(1);

  event.invoke(2);
  EXPECT_EQ(trace, (Trace{"stays:score 2"}));
  EXPECT_FALSE(bound.alive());
  EXPECT_TRUE(event.contains(bound)) << "a dead handler stays listed until removed";
}

TEST_F(MulticastTest, SharedTargetIsHeldWeaklyAndSkippedOnceGone) {
  int calls = 0;
  auto model = std::make_shared<Model>(Model{&calls});
  std::weak_ptr<Model> watch = model;
  Multicast<int> event;
  const auto handler = Handler<int>::bind(model, &Model::onScore);
  event.add(handler);

  event.invoke(1);
  EXPECT_EQ(calls, 1);

  // Drops the only strong reference the test holds; watch expires only if neither handler nor the
  // copy in event owns the model.
  model.reset();
  EXPECT_TRUE(watch.expired()) << "the handler must not keep its target alive";
  EXPECT_FALSE(handler.alive());
  event.invoke(2);
  // Calls the handler directly, without the event, so the check for a dead target must also hold
  // in the handler itself; calls stays at 1.
  handler(3);
  EXPECT_EQ(calls, 1);
}

}  // namespace
