// The keyed list binding: one view per record of a store, kept in step by
// the store's notifications and its refresh. The test views write what
// happens to them into a journal and free themselves in destroy(), as the
// game's views do; the sanitizers catch a view touched after that.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "framework/data/DicProvide.h"
#include "platform/gui/UIComponent.h"
#include "world/binding/Coving.h"

namespace {

struct Vo : IData {
  Vo(std::string id, int value) : value(value) { Id = std::move(id); }
  int value;
};

std::shared_ptr<IData> vo(const std::string& id, int value = 0) { return std::make_shared<Vo>(id, value); }

using Journal = std::vector<std::string>;

/// A view that is not a core::Object: it deletes itself in destroy().
class PlainView : public IComponet {
 public:
  explicit PlainView(std::shared_ptr<Journal> journal) : m_journal(std::move(journal)) {}
  void show() override {}
  void hide() override {}
  void setData(const std::shared_ptr<IData>& data) override {
    m_journal->push_back("set " + data->Id + "=" + std::to_string(static_cast<const Vo&>(*data).value));
  }
  void destroy() override {
    m_journal->push_back("destroy");
    delete this;
  }

 private:
  std::shared_ptr<Journal> m_journal;
};

/// A view that is a core::Object, so the binding can tell when someone else freed it.
class ObjectView : public IComponet, public core::Object {
 public:
  explicit ObjectView(std::shared_ptr<Journal> journal) : m_journal(std::move(journal)) {}
  void show() override {}
  void hide() override {}
  void setData(const std::shared_ptr<IData>& data) override { m_journal->push_back("set " + data->Id); }
  void destroy() override {
    m_journal->push_back("destroy");
    delete this;
  }

 private:
  std::shared_ptr<Journal> m_journal;
};

class CovingTest : public ::testing::Test {
 protected:
  template <class View = PlainView>
  std::unique_ptr<Coving> bind() {
    auto made = made_;
    auto journal = journal_;
    return std::make_unique<Coving>(
        [made, journal]() -> IComponet* {
          ++*made;
          return new View(journal);
        },
        store);
  }
  int made() const { return *made_; }
  Journal& journal() { return *journal_; }

  std::shared_ptr<DicProvide> store = std::make_shared<DicProvide>();
  std::shared_ptr<int> made_ = std::make_shared<int>(0);
  std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
};

TEST_F(CovingTest, OneViewPerIdMadeWhenTheRecordArrivesAndDestroyedWhenItGoes) {
  auto coving = bind();
  store->add(vo("a", 1));
  store->add(vo("a", 2));   // held already: no second view
  store->add(vo("b", 1));
  EXPECT_EQ(made(), 2);
  EXPECT_EQ(coving->viewCount(), 2u);
  EXPECT_EQ(journal(), (Journal{"set a=1", "set b=1"}));

  journal().clear();
  coving->onAdd(vo("a", 3));   // a record for an Id with a view changes nothing
  EXPECT_EQ(made(), 2);
  EXPECT_TRUE(journal().empty());

  store->remove("a");
  EXPECT_EQ(journal(), (Journal{"destroy"}));
  EXPECT_EQ(coving->view("a"), nullptr);
  EXPECT_NE(coving->view("b"), nullptr);
}

TEST_F(CovingTest, RefreshCatchesUpWithRecordsChangedOrRemovedBehindItsBack) {
  store->add(vo("old", 1));   // before the binding: it gets a view at the refresh
  auto coving = bind();
  EXPECT_EQ(made(), 0);
  store->add(vo("a", 1));
  store->add(vo("b", 1));
  store->update(vo("a", 2));   // silent
  journal().clear();

  store->refresh();
  EXPECT_EQ(journal(), (Journal{"set old=1", "set a=2", "set b=1"})) << "in the store's key order";
  EXPECT_EQ(made(), 3);

  // Emptied without telling the views, then partly filled again.
  store->clear(false);
  store->add(vo("c", 1));
  journal().clear();
  store->refresh();
  EXPECT_EQ(journal(), (Journal{"set c=1", "destroy", "destroy", "destroy"}));
  EXPECT_EQ(coving->viewCount(), 1u);
  EXPECT_NE(coving->view("c"), nullptr);
}

TEST_F(CovingTest, ClearingTheStoreWithItsViewsRemovesThemAll) {
  auto coving = bind();
  for (const char* id : {"a", "b", "c"}) store->add(vo(id));
  journal().clear();
  store->clear(true);
  EXPECT_EQ(journal(), (Journal{"destroy", "destroy", "destroy"}));
  EXPECT_EQ(coving->viewCount(), 0u);
}

TEST_F(CovingTest, DestroyRemovesEveryViewLeavesTheStoreAndHearsNoMore) {
  auto coving = bind();
  store->add(vo("a"));
  store->add(vo("b"));
  journal().clear();
  coving->destroy();
  EXPECT_EQ(journal(), (Journal{"destroy", "destroy"}));
  EXPECT_EQ(store->getKeys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(store->onAdd.empty() && store->onRemove.empty() && store->onRefresh.empty());

  journal().clear();
  store->add(vo("c"));
  store->refresh();
  store->remove("a");
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(made(), 2);
  coving->destroy();   // a second time: nothing left to do
}

TEST_F(CovingTest, ABindingThatIsGoneIsNotCalledAndItsViewsAreRemoved) {
  auto coving = bind();
  store->add(vo("a"));
  // A second binder's handler, added after ours, frees our binding during a
  // dispatch that already took our handler: it must not be called.
  store->onAdd.add([&](const std::shared_ptr<IData>&) { coving.reset(); });
  journal().clear();
  store->add(vo("b"));
  EXPECT_EQ(journal(), (Journal{"set b=0", "destroy", "destroy"}));
  EXPECT_EQ(coving, nullptr);
  journal().clear();
  store->onAdd.clear();
  store->add(vo("c"));
  store->refresh();
  EXPECT_TRUE(journal().empty());
}

TEST_F(CovingTest, RemovingAnIdWithoutAViewThrowsAfterTheViewsBeforeIt) {
  store->add(vo("early"));   // no view: no refresh since the binding was made
  auto coving = bind();
  store->add(vo("a"));
  store->add(vo("b"));
  journal().clear();
  try {
    coving->onRemove({"a", "early", "b"});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("early"), std::string::npos) << e.what();
  }
  EXPECT_EQ(journal(), (Journal{"destroy"})) << "a is gone, b is kept";
  EXPECT_EQ(coving->view("a"), nullptr);
  EXPECT_NE(coving->view("b"), nullptr);
  // The store's own removal reaches the same error.
  EXPECT_THROW(store->remove("early"), std::runtime_error);
}

TEST_F(CovingTest, AViewFreedBySomeoneElseIsNotTouchedAndIsMadeAgainAtTheRefresh) {
  auto coving = bind<ObjectView>();
  store->add(vo("a"));
  store->add(vo("b"));
  delete dynamic_cast<ObjectView*>(coving->view("a"));
  EXPECT_EQ(coving->view("a"), nullptr);
  journal().clear();
  store->refresh();
  EXPECT_EQ(journal(), (Journal{"set a", "set b"}));
  EXPECT_EQ(made(), 3) << "a new view for a";

  delete dynamic_cast<ObjectView*>(coving->view("b"));
  journal().clear();
  store->remove("b");   // its view is gone: no error, nothing touched
  coving.reset();       // the destructor removes what is left
  EXPECT_EQ(journal(), (Journal{"destroy"}));
}

// A UI view made through Of<>: adopted by the UI runtime, disposed in destroy().
class UIView : public gui::UIComponent, public IComponet {
 public:
  static inline int sets = 0;
  void show() override { setVisible(true); }
  void hide() override { setVisible(false); }
  void setData(const std::shared_ptr<IData>&) override { ++sets; }
  void destroy() override { dispose(); }
};

class CovingUITest : public EngineTest {};

TEST_F(CovingUITest, UIViewsAreAdoptedByTheRuntimeAndDisposedByTheirDestroy) {
  UIView::sets = 0;
  auto store = std::make_shared<DicProvide>();
  auto coving = Coving::Of<UIView>(store);
  store->add(vo("a"));
  store->add(vo("b"));
  auto* a = dynamic_cast<UIView*>(coving->view("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(UIView::sets, 2);
  store->remove("a");
  EXPECT_TRUE(a->isDisposed());
  // Disposed by someone else and freed at the end of the frame: made anew.
  dynamic_cast<UIView*>(coving->view("b"))->dispose();
  frames(1);
  store->refresh();
  EXPECT_NE(coving->view("b"), nullptr);
  EXPECT_EQ(UIView::sets, 3);
  coving.reset();
  frames(1);
}

}  // namespace
