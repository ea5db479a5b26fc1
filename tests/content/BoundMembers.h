#pragma once
// What a generated binding class bound, beside the names it was bound
// under, and the check that every member is there under its exact name,
// owned by the bound object: the content tests of each package's screens
// list their members in a table of these.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/gui/Controller.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIPackage.h"

namespace bound {

struct Controller {
  gui::Controller* field;
  std::string name;
  std::vector<std::string> pages = {};   // the pages code selects by name, exactly (none named: not checked)
  int minPages = 0;                      // code selects indexes below this
};
struct Child {
  gui::UIObject* field;
  std::string name;
};
struct Transition {
  gui::Transition* field;
  std::string name;
  std::string label = {};   // a label code hooks
};
struct Bound {
  gui::UIComponent* object = nullptr;
  std::vector<Controller> controllers;
  std::vector<Child> children;
  std::vector<Transition> transitions;
};

inline std::vector<std::string> pageNames(const gui::Controller& c) {
  std::vector<std::string> names;
  for (const auto& page : c.pages()) names.push_back(page.name);
  return names;
}

/// Every member of `b` is bound under its name and owned by `b.object`, made of item `item` of package `package`.
inline void expectBound(const Bound& b, const std::string& package, const std::string& item) {
  ASSERT_NE(b.object, nullptr);
  EXPECT_EQ(b.object->resourceURL(), gui::UIPackage::getItemURL(package, item));
  for (const Controller& c : b.controllers) {
    ASSERT_NE(c.field, nullptr) << "controller \"" << c.name << "\"";
    EXPECT_EQ(c.field->name(), c.name);
    EXPECT_EQ(&c.field->owner(), b.object) << c.name;
    if (!c.pages.empty()) {
      EXPECT_EQ(pageNames(*c.field), c.pages) << c.name;
    }
    EXPECT_GE(c.field->pageCount(), std::max(c.minPages, 1)) << c.name;
  }
  for (const Child& c : b.children) {
    ASSERT_NE(c.field, nullptr) << "child \"" << c.name << "\"";
    EXPECT_EQ(c.field->name(), c.name);
    EXPECT_EQ(c.field->parent(), b.object) << c.name;
  }
  for (const Transition& t : b.transitions) {
    ASSERT_NE(t.field, nullptr) << "transition \"" << t.name << "\"";
    EXPECT_EQ(t.field->name(), t.name);
    EXPECT_EQ(&t.field->owner(), b.object) << t.name;
    EXPECT_GT(t.field->duration(), 0.0f) << t.name << " plays for a while";
    if (!t.label.empty()) {
      // Strictly inside: there is a stretch to hold at the label and one to play on to the end.
      const float at = t.field->labelTime(t.label);
      EXPECT_GT(at, 0.0f) << t.name << " has no label " << t.label;
      EXPECT_LT(at, t.field->duration()) << t.name;
    }
  }
}

/// One row of a content test's table: an item made through its binding class.
struct Item {
  const char* what;
  const char* item;   // the item the bound object is made of
  std::function<Bound()> make;
};

/// Makes every row's object, checks it with expectBound and disposes it.
inline void expectEveryItemBound(const std::string& package, std::span<const Item> items) {
  for (const Item& row : items) {
    SCOPED_TRACE(row.what);
    const Bound b = row.make();
    expectBound(b, package, row.item);
    if (b.object) b.object->dispose();
  }
}

}  // namespace bound
