/*
 * Turns JSON package descriptions into live UI objects, owns those objects, and advances their
 * tweens and transitions. A description goes through addPackage(), which checks all of it before
 * keeping any item; create() later builds an item's tree through build(), setUp() and
 * buildChild(), which call each other for nested items and lean on that check instead of repeating
 * it. Two limits stop runaway descriptions: a nesting depth passed down the calls, and an object
 * count shared by one create(). Objects to be freed are queued and destroyed together in
 * endOfFrame(), so code still running in that frame can hold pointers to them.
 */
#include "platform/gui/UIRuntime.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UIProgressBar.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UITween.h"

namespace gui {
namespace {

// Null until the first instance() call and again after a statics reset; the reset hook deletes the
// runtime.
UIRuntime* g_runtime = nullptr;
// Shared by the check and the build, which must agree on it. An item at depth 32 is still built
// and one at 33 is refused; a plain child at depth 32 is built, but without children of its own.
constexpr int kMaxNesting = 32;

// The match is exact, case included. "picture" is not in the table because it makes no object, so
// callers that accept it test for it first.
std::optional<ObjectKind> kindFromName(const std::string& name) {
  static const std::pair<const char*, ObjectKind> kinds[] = {
      {"component", ObjectKind::Component}, {"button", ObjectKind::Button},       {"text", ObjectKind::Text},
      {"richtext", ObjectKind::RichText},   {"textinput", ObjectKind::TextInput}, {"image", ObjectKind::Image},
      {"loader", ObjectKind::Loader},       {"list", ObjectKind::List},           {"group", ObjectKind::Group},
      {"graph", ObjectKind::Graph},         {"movieclip", ObjectKind::MovieClip}, {"progressbar", ObjectKind::ProgressBar},
      {"scrollbar", ObjectKind::ScrollBar},
  };
  for (const auto& [text, kind] : kinds)
    if (name == text) return kind;
  return std::nullopt;
}

// Falls back when the key is missing, when its value is not a string, and when `j` is not an
// object at all, as find() then gives end(). An empty string that is present is returned as it is,
// not replaced by the fallback.
std::string text(const nlohmann::json& j, const char* key, std::string fallback = {}) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

float number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

bool flag(const nlohmann::json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Takes both numbers or neither: on failure `a` and `b` keep their values, so callers can reuse
// the same two variables for several keys and must apply them only when this returns true.
bool pair(const nlohmann::json& j, const char* key, float& a, float& b) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return false;
  a = (*it)[0].get<float>();
  b = (*it)[1].get<float>();
  return true;
}

// Empty both for a missing key and for a string parseColor() does not accept, so a caller keeps
// the colour it has in either case.
std::optional<Color> color(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? parseColor(it->get<std::string>()) : std::nullopt;
}

/// A number >= 0 under `key`, else `fallback`.
float length(const nlohmann::json& j, const char* key, float fallback) {
  // The -1 stands for a missing or non-numeric value, which then fails the same test as a negative
  // one. Zero passes: a line size of 0 is a real setting.
  float value = number(j, key, -1);
  return value >= 0 ? value : fallback;
}

bool grid(const nlohmann::json& j, NineGrid& out) {
  auto it = j.find("grid");
  if (it == j.end() || !it->is_array() || it->size() != 4) return false;
  // The sides are gathered here first, so a bad fourth number leaves `out` untouched rather than
  // half filled.
  float sides[4];
  for (std::size_t i = 0; i < 4; ++i) {
    if (!(*it)[i].is_number() || (*it)[i].get<double>() < 0) return false;
    sides[i] = (*it)[i].get<float>();
  }
  out = {sides[0], sides[1], sides[2], sides[3]};
  return true;
}

void readTextFormat(const nlohmann::json& j, TextFormat& f) {
  if (auto c = color(j, "color")) f.color = *c;
  // The value is cut to 1e6 before rounding, because lround() has no defined result for a number
  // too big for a long. The lower bound catches small fractions: 0.3 is above 0, rounds to 0 and
  // is raised to 1, while 1e30 ends as 1000000. Zero and negative sizes leave the format's own
  // size.
  if (auto it = j.find("fontSize"); it != j.end() && it->is_number() && it->get<double>() > 0)
    f.fontSize = static_cast<int>(std::clamp(std::lround(std::min(it->get<double>(), 1e6)), 1l, 1000000l));
  if (auto it = j.find("align"); it != j.end() && it->is_string()) parseAlign(it->get<std::string>(), f.align, f.verticalAlign);
  f.bold = flag(j, "bold", f.bold);
  if (auto c = color(j, "outline")) f.outline = *c;
}

/// The look keys of an item or a child, for the kind of `object`; what is
/// of the wrong type or value keeps what the object has.
void readLook(UIObject& object, const nlohmann::json& j) {
  // The tests are separate ifs and not an else chain, since one object can match several: a button
  // takes its title format here and its overflow as a component at the end. Each part starts from
  // the object's present look and overwrites what the JSON gives, which is why this can run twice
  // on a nested item, first with the item's keys and then with the child's.
  if (auto* t = dynamic_cast<UIText*>(&object)) {
    TextFormat f = t->textFormat();
    readTextFormat(j, f);
    t->setTextFormat(f);
  }
  if (auto* button = dynamic_cast<UIButton*>(&object)) {
    TextFormat f = button->titleFormat();
    readTextFormat(j, f);
    button->setTitleFormat(f);
  }
  if (auto* image = dynamic_cast<UIImage*>(&object)) {
    image->setUrl(text(j, "url", image->url()));
    if (auto c = color(j, "tint")) image->setTint(*c);
    if (NineGrid g; grid(j, g)) image->setGrid(g);
  }
  if (auto* loader = dynamic_cast<UILoader*>(&object)) {
    if (auto c = color(j, "tint")) loader->setTint(*c);
    if (NineGrid g; grid(j, g)) loader->setGrid(g);
    // Parsed into copies, so the loader's alignment changes only when the whole string is
    // accepted.
    HAlign h = loader->align();
    VAlign v = loader->verticalAlign();
    if (auto it = j.find("align"); it != j.end() && it->is_string() && parseAlign(it->get<std::string>(), h, v)) {
      loader->setAlign(h);
      loader->setVerticalAlign(v);
    }
    if (auto it = j.find("fill"); it != j.end() && it->is_string())
      if (auto fill = parseLoaderFill(it->get<std::string>())) loader->setFill(*fill);
  }
  if (auto* graph = dynamic_cast<UIGraph*>(&object)) {
    // The whole look is read, changed and set back in one call, so keys that are absent or refused
    // survive from the old shape.
    ShapeLook look = graph->shape();
    if (auto it = j.find("shape"); it != j.end() && it->is_string())
      if (auto shape = parseShape(it->get<std::string>())) look.shape = *shape;
    look.corner = length(j, "corner", look.corner);
    if (auto c = color(j, "fillColor")) look.fillColor = *c;
    if (auto c = color(j, "lineColor")) look.lineColor = *c;
    look.lineSize = length(j, "lineSize", look.lineSize);
    graph->setShape(look);
  }
  if (auto* component = dynamic_cast<UIComponent*>(&object)) {
    if (auto it = j.find("overflow"); it != j.end() && it->is_string())
      if (auto overflow = parseOverflow(it->get<std::string>())) component->setOverflow(*overflow);
  }
}

/// The array under `key`, or an empty one; never copies.
const nlohmann::json& arrayOf(const nlohmann::json& j, const char* key) {
  // Static, so that the returned reference stays valid after the call. In the other case the
  // result points into `j`, which must therefore outlive it.
  static const nlohmann::json empty = nlohmann::json::array();
  auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : empty;
}

// checkChildren() looks into "children" for these kinds and passes over the key for the others.
bool isComponentKind(ObjectKind kind) {
  return kind == ObjectKind::Component || kind == ObjectKind::Button || kind == ObjectKind::List ||
         kind == ObjectKind::ProgressBar || kind == ObjectKind::ScrollBar;
}

/// The controller description named `name` among `controllers` (the first
/// of that name, as lookups find it), or nullptr.
const nlohmann::json* controllerNamed(const nlohmann::json& controllers, const std::string& name) {
  // The result points into `controllers` and is good only as long as that array is. Entries that
  // are not objects are skipped.
  for (const auto& c : controllers)
    if (c.is_object() && text(c, "name") == name) return &c;
  return nullptr;
}

/// The index of the page `page` names in a controller description: a
/// string is a page name (the first of it), an integer a page index; -1
/// when it names none.
int pageIndex(const nlohmann::json& controller, const nlohmann::json& page) {
  // With pages ["a", "b", "a"], the string "a" gives 0, the integer 1 gives 1, and the integer 3
  // or the string "c" gives -1. A number written as 1.0 is no integer to the parser and gives -1
  // too.
  const nlohmann::json& pages = arrayOf(controller, "pages");
  if (page.is_number_integer()) {
    const auto index = page.get<long long>();
    return index >= 0 && index < static_cast<long long>(pages.size()) ? static_cast<int>(index) : -1;
  }
  if (!page.is_string()) return -1;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i].is_string() && pages[i].get<std::string>() == page.get<std::string>()) return static_cast<int>(i);
  return -1;
}

/// Why a child's "showOn" cannot be used, or "" when it can (or is absent).
/// Its controller is one of the owning component's `controllers`.
std::string checkShowOn(const nlohmann::json& child, const nlohmann::json& controllers, const std::string& where) {
  // Stops at the first problem found. Passing here is what lets setUp() turn each page into an
  // index without handling -1.
  auto it = child.find("showOn");
  if (it == child.end()) return {};
  const nlohmann::json& rule = *it;
  if (!rule.is_object() || !rule.contains("controller") || !rule["controller"].is_string() || !rule.contains("pages") ||
      !rule["pages"].is_array() || rule["pages"].empty())
    return where + ": \"showOn\" needs a \"controller\" name and a non-empty \"pages\" array";
  const std::string name = rule["controller"].get<std::string>();
  const nlohmann::json* controller = controllerNamed(controllers, name);
  if (!controller) return where + ": \"showOn\" names controller '" + name + "', which its component does not have";
  for (const auto& page : rule["pages"])
    if (pageIndex(*controller, page) < 0)
      return where + ": \"showOn\" names page " + page.dump() + ", which controller '" + name + "' does not have";
  return {};
}

/// Why `children` cannot be built, or "" when they can. A plain child of a
/// component kind may hold children of its own (a button's background at
/// its own size); they are checked alike, down to the nesting limit, past
/// which creation logs and skips them. `controllers` are the owning
/// component's, which the children's "showOn" names (a plain child has none).
std::string checkChildren(const nlohmann::json& children, const nlohmann::json& controllers, const std::string& where,
                          int depth) {
  // Depth first, returning the first problem with the path of child names that leads to it, built
  // up in childWhere.
  for (const auto& child : children) {
    if (!child.is_object() || !child.contains("name") || !child["name"].is_string())
      return where + ": a child needs a \"name\"";
    const std::string childWhere = where + ": child '" + text(child, "name") + "'";
    if (std::string problem = checkShowOn(child, controllers, childWhere); !problem.empty()) return problem;
    // The item a "src" names is not looked up yet. buildChild() resolves it when the object is
    // made, so it may belong to a package added later.
    if (child.contains("src")) continue;
    auto kind = kindFromName(text(child, "kind", ""));
    // buildChild() dereferences the kind of a child without "src" with no test of its own, so this
    // line must keep unknown kinds out.
    if (!kind) return childWhere + " needs a known \"kind\" or a \"src\"";
    auto inner = child.find("children");
    if (inner == child.end() || !isComponentKind(*kind)) continue;
    if (!inner->is_array()) return childWhere + ": \"children\" must be an array";
    // Children below the limit go unchecked, which is sound because they are never built. The
    // check counts from 0 for each item, while building counts from the item's own depth, which is
    // 0 or more, so building reaches its limit no later than the check does.
    if (depth < kMaxNesting)
      if (std::string problem = checkChildren(*inner, nlohmann::json::array(), childWhere, depth + 1); !problem.empty())
        return problem;
  }
  return {};
}

/// Why a package description cannot be used, or "" when it can.
std::string checkDescription(const nlohmann::json& d) {
  if (!d.is_object()) return "not an object";
  if (text(d, "package").empty() || text(d, "id").empty()) return "needs \"package\" and \"id\"";
  auto items = d.find("items");
  if (items == d.end() || !items->is_array()) return "needs an \"items\" array";
  for (const auto& item : *items) {
    // An item that is not an object gives an empty name and id here and is refused by the next
    // test, so the code after it can treat `item` as an object.
    std::string name = text(item, "name");
    if (text(item, "id").empty() || name.empty()) return "an item needs \"id\" and \"name\"";
    std::string kind = text(item, "kind", "component");
    // An item without "kind" counts as a component. addPackage() dereferences the result of
    // kindFromName() on the strength of this test.
    if (kind != "picture" && !kindFromName(kind)) return "item '" + name + "' has an unknown kind";
    // Only a missing key or an array gets through. Without this, arrayOf() would read a list of
    // the wrong type as empty and the mistake would go unnoticed.
    for (const char* list : {"controllers", "children", "transitions", "links"}) {
      auto it = item.find(list);
      if (it != item.end() && !it->is_array()) return "item '" + name + "': \"" + list + "\" must be an array";
    }
    for (const auto& c : arrayOf(item, "controllers"))
      if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
        return "item '" + name + "': a controller needs a \"name\"";
    const std::string where = "item '" + name + "'";
    // Depth 0 is the item's direct children, and they are the ones that may use the item's
    // controllers in "showOn".
    if (std::string problem = checkChildren(arrayOf(item, "children"), arrayOf(item, "controllers"), where, 0);
        !problem.empty())
      return problem;
  }
  return {};
}

}  // namespace

UIRuntime& UIRuntime::instance() {
  if (!g_runtime) {
    // The pointer is still null while the constructor runs, so nothing called from the constructor
    // may go through instance(): it would start a second runtime.
    g_runtime = new UIRuntime();
    core::Statics::onReset([] {
      delete g_runtime;
      // Cleared so that the next instance() call builds a fresh runtime, and so that running the
      // hook again deletes nothing.
      g_runtime = nullptr;
    });
  }
  return *g_runtime;
}

UIRuntime::UIRuntime() {
  // The root is adopted like any other object, and m_root is a plain pointer to it. It must be set
  // before beginFrame(), which uses it.
  m_root = &adopt(std::make_unique<UIRoot>());
  m_root->setName("GRoot");
  // Set before the screen is looked at, because followScreen() turns the root by swapping these
  // two: on a wide screen 1080 x 1920 becomes 1920 x 1080.
  m_root->setContentScaleFactor(1080, 1920);
  // Without an engine the runtime still builds objects, but it is not registered for frames and
  // the root keeps its upright size.
  if (engine::Engine::exists()) {
    engine::Engine::current().addFrameService(*this);
    beginFrame();   // a runtime made in landscape starts turned
  }
}

void UIRuntime::beginFrame() {
  if (!engine::Engine::exists()) return;
  const engine::Screen& screen = engine::Screen::current();
  // Cheap to call each frame: followScreen() returns at once while the screen keeps its shape, so
  // the call from the constructor and the first frame's call do not turn the root twice.
  m_root->followScreen(screen.width(), screen.height());
}

UIRuntime::~UIRuntime() {
  // Taken off the engine's list first, so that no frame call can reach a runtime that is being
  // torn down.
  if (engine::Engine::exists()) engine::Engine::current().removeFrameService(*this);
  // Objects go without events: the run is over.
  m_ticking.clear();
  // Both this list and m_ticking hold pointers to objects or their transitions, so they are
  // emptied before the objects themselves go.
  m_toFree.clear();
  m_objects.clear();
}

// Nothing is destroyed here: the object stays valid memory until endOfFrame(), so a listener can
// dispose of its own sender and still return through it. Queuing an object twice does no harm,
// since the list is only searched.
void UIRuntime::queueFree(UIObject& object) { m_toFree.push_back(&object); }

void UIRuntime::endOfFrame() {
  if (m_toFree.empty()) return;
  std::vector<UIObject*> dead;
  // Swapped out so that the list being searched cannot change: anything queued while objects are
  // destroyed lands in the empty m_toFree and waits for the next call.
  dead.swap(m_toFree);
  // Sorted for the binary search below, so one pass over m_objects is enough however many objects
  // are dying.
  std::sort(dead.begin(), dead.end());
  std::erase_if(m_objects, [&](const std::unique_ptr<UIObject>& o) {
    return std::binary_search(dead.begin(), dead.end(), o.get());
  });
}

void UIRuntime::startTicking(Transition& transition) {
  // A transition is listed at most once. Started again while it is still listed, it would
  // otherwise advance twice per tick and run at double speed.
  if (transition.m_listed) return;
  transition.m_listed = true;
  // The transition is a plain pointer, valid only while its component lives. The weak reference to
  // the owner is what tells tick() whether it may be followed.
  m_ticking.push_back({core::WeakRef<UIComponent>(&transition.owner()), &transition});
}

// The tween sits behind its own pointer, so the returned reference survives growth of the vector.
// It ends when tick() drops the finished tween, so callers should not keep it beyond that.
UITween& UIRuntime::startTween(glm::vec2 from, glm::vec2 to, float duration) {
  m_tweens.push_back(std::make_unique<UITween>(from, to, duration));
  return *m_tweens.back();
}

void UIRuntime::tick() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  const float unscaled = static_cast<float>(engine::Time::unscaledDeltaTime());
  // Tweens started during this tick wait for the next one. A finished
  // tween is kept until after the loop: its callbacks may still be running.
  const std::size_t tweens = m_tweens.size();
  // By index and up to the count taken beforehand: a callback may start a tween, and the push can
  // move the vector's storage, which would break an iterator. Both times are passed because a
  // tween may follow either clock.
  for (std::size_t i = 0; i < tweens; ++i) m_tweens[i]->advance(dt, unscaled);
  std::erase_if(m_tweens, [](const std::unique_ptr<UITween>& t) { return t->isDone(); });

  const std::size_t count = m_ticking.size();
  // The same pattern as for tweens, as advancing a transition may start another and grow
  // m_ticking. A disposed owner is skipped here and its entry removed below.
  for (std::size_t i = 0; i < count; ++i) {
    UIComponent* owner = m_ticking[i].owner.get();
    if (!owner || owner->isDisposed()) continue;
    m_ticking[i].transition->advance(dt);
  }
  // The owner must be tested before the transition is touched, for without an owner that pointer
  // dangles. For a live owner m_listed is cleared on removal, or startTicking() would refuse to
  // list the transition ever again.
  std::erase_if(m_ticking, [](const Ticking& t) {
    UIComponent* owner = t.owner.get();
    if (!owner) return true;   // the transition went with its component
    if (!owner->isDisposed() && t.transition->playing()) return false;
    t.transition->m_listed = false;
    return true;
  });
}

UIPackage* UIRuntime::addPackage(const nlohmann::json& d, const std::string& source) {
  // Everything is checked before any item is made, so the code below and the later builds can rely
  // on the shape of the description.
  if (std::string problem = checkDescription(d); !problem.empty()) {
    core::Log::error("[UI] package '" + source + "': " + problem);
    return nullptr;
  }
  std::string name = text(d, "package");
  // Adding a package under a known name changes nothing: the one already loaded is returned and
  // the new description is dropped, even if it differs.
  if (UIPackage* existing = packageByName(name)) return existing;
  auto package = std::make_unique<UIPackage>(name, text(d, "id"));
  for (const auto& itemJson : d["items"]) {
    auto item = std::make_unique<ItemDescription>();
    item->package = package.get();
    item->id = text(itemJson, "id");
    item->name = text(itemJson, "name");
    std::string kind = text(itemJson, "kind", "component");
    item->isPicture = kind == "picture";
    item->kind = item->isPicture ? ObjectKind::Image : *kindFromName(kind);
    // Copied, because the item is built from long after the caller's `d` may be gone.
    item->json = itemJson;
    if (item->isPicture) item->file = text(itemJson, "file");
    // The package is still local at this point, so returning drops it with all items made so far,
    // and the runtime never holds half a package.
    if (package->m_byId.count(item->id) || package->m_byName.count(item->name)) {
      core::Log::error("[UI] package '" + source + "': item '" + item->name + "' repeats an id or a name");
      return nullptr;
    }
    package->m_byId[item->id] = item.get();
    package->m_byName[item->name] = item.get();
    package->m_items.push_back(std::move(item));
  }
  m_packages.push_back(std::move(package));
  return m_packages.back().get();
}

UIPackage* UIRuntime::packageByName(const std::string& name) const {
  for (const auto& p : m_packages)
    if (p->name() == name) return p.get();
  return nullptr;
}

UIPackage* UIRuntime::packageById(const std::string& id) const {
  for (const auto& p : m_packages)
    if (p->id() == id) return p.get();
  return nullptr;
}

const ItemDescription* UIRuntime::resolve(const std::string& reference, const UIPackage* from) const {
  if (reference.rfind("ui://", 0) == 0) {
    // Package ids are not delimited from item ids in an address: try each package.
    std::string rest = reference.substr(5);
    for (const auto& p : m_packages)
      if (rest.rfind(p->id(), 0) == 0)
        if (const ItemDescription* item = p->itemById(rest.substr(p->id().size()))) return item;
    return nullptr;
  }
  auto slash = reference.find('/');
  if (slash != std::string::npos) {
    UIPackage* p = packageByName(reference.substr(0, slash));
    return p ? p->itemByName(reference.substr(slash + 1)) : nullptr;
  }
  return from ? from->itemByName(reference) : nullptr;
}

std::unique_ptr<UIObject> UIRuntime::newObject(ObjectKind kind) const {
  switch (kind) {
    case ObjectKind::Component: return std::make_unique<UIComponent>();
    case ObjectKind::Button: return std::make_unique<UIButton>();
    case ObjectKind::Text: return std::make_unique<UIText>();
    case ObjectKind::RichText: return std::make_unique<UIRichText>();
    case ObjectKind::TextInput: return std::make_unique<UITextInput>();
    case ObjectKind::Image: return std::make_unique<UIImage>();
    // A registered creator replaces the standard loader. The pointer it returns is owned from here
    // on, so it must be a fresh object made with new.
    case ObjectKind::Loader: return m_loaderCreator ? std::unique_ptr<UIObject>(m_loaderCreator()) : std::make_unique<UILoader>();
    case ObjectKind::List: return std::make_unique<UIList>();
    case ObjectKind::Group: return std::make_unique<UIGroup>();
    case ObjectKind::Graph: return std::make_unique<UIGraph>();
    case ObjectKind::MovieClip: return std::make_unique<UIMovieClip>();
    case ObjectKind::ProgressBar: return std::make_unique<UIProgressBar>();
    case ObjectKind::ScrollBar: return std::make_unique<UIScrollBar>();
  }
  return std::make_unique<UIComponent>();
}

UIObject* UIRuntime::create(const ItemDescription& item) {
  // A construction hook may create other items: each create() has its own count.
  const std::size_t outer = m_builtThisCreate;
  // The count starts anew for this tree, and the outer count is put back on every way out,
  // exceptions included. Otherwise an item created inside a hook would use up the allowance of the
  // screen around it.
  m_builtThisCreate = 0;
  UIObject* object = nullptr;
  try {
    object = build(item, 0);
  } catch (...) {
    m_builtThisCreate = outer;
    throw;
  }
  // The depth limit alone would not do: an item that holds itself twice doubles at each level,
  // which could reach 2^32 objects at depth 32. build() stops making objects past the cap, and the
  // incomplete tree is thrown away here.
  if (object && m_builtThisCreate > kMaxObjectsPerCreate) {
    // All or nothing: a screen with parts cut off would be worse than none.
    core::Log::error("[UI] item '" + item.name + "' would build more than " + std::to_string(kMaxObjectsPerCreate) +
                     " objects (an item used inside itself?)");
    object->dispose();
    object = nullptr;
  }
  m_builtThisCreate = outer;
  return object;
}

UIObject* UIRuntime::build(const ItemDescription& item, int depth) {
  // The caller leaves out just this child and goes on with the rest.
  if (depth > kMaxNesting) {
    core::Log::error("[UI] item '" + item.name + "' nests too deep (a cycle?)");
    return nullptr;
  }
  // Past the cap nothing more is built; create() then drops what was.
  if (++m_builtThisCreate > kMaxObjectsPerCreate) return nullptr;
  if (item.isPicture) {
    core::Log::error("[UI] item '" + item.name + "' is a picture: it makes no object");
    return nullptr;
  }
  std::string url = item.url();
  auto registered = m_classes.find(url);
  // A class registered for the item's address takes the place of the standard class of its kind.
  std::unique_ptr<UIObject> made = registered != m_classes.end() ? registered->second() : newObject(item.kind);
  // Adopted before setUp(), so the runtime already owns the object if something in there throws;
  // the handler below then only has to dispose of it.
  UIObject& object = adopt(std::move(made));
  // Set before setUp(), so the construction hook at its end already finds the address and the
  // package in place.
  object.m_resourceURL = url;
  object.m_package = item.package;
  object.setName(item.name);
  try {
    setUp(object, item, depth);
  } catch (...) {
    object.dispose();
    throw;
  }
  return &object;
}

void UIRuntime::setUp(UIObject& object, const ItemDescription& item, int depth) {
  const nlohmann::json& j = item.json;
  float w = 0, h = 0;
  // The size comes before the text's initial width, which is read back from the object in the next
  // step.
  if (pair(j, "size", w, h)) object.setSize(w, h);
  if (auto* t = dynamic_cast<UIText*>(&object)) t->setInitWidth(object.width());
  if (pair(j, "pivot", w, h)) object.setPivot(w, h, flag(j, "pivotAsAnchor", false));
  readLook(object, j);
  auto* component = dynamic_cast<UIComponent*>(&object);
  // Objects that are no components are finished here: controllers, children, transitions and links
  // do not apply to them.
  if (!component) return;
  component->setOpaque(flag(j, "opaque", component->opaque()));

  // Controllers come first because the children's "showOn" looks them up, and links come after
  // both because they join a child button to a controller.
  for (const auto& c : arrayOf(j, "controllers")) {
    std::vector<Controller::Page> pages;
    // A page's id is its position as text, so the second page has id "1" whatever its name. An
    // entry that is not a string still takes a place, with an empty name, which keeps positions in
    // step with pageIndex().
    int index = 0;
    for (const auto& p : arrayOf(c, "pages"))
      pages.push_back({std::to_string(index++), p.is_string() ? p.get<std::string>() : std::string()});
    component->addController(text(c, "name"), std::move(pages), static_cast<int>(number(c, "selected", 0)));
  }
  for (const auto& childJson : arrayOf(j, "children")) {
    UIObject* child = buildChild(childJson, *item.package, depth);
    // A child that could not be built is left out and its siblings still appear; the cause was
    // logged where it failed, or create() reports the cap.
    if (!child) continue;
    component->addChild(*child);
    if (auto rule = childJson.find("showOn"); rule != childJson.end()) {
      // Checked when the package was added: the controller and its pages exist.
      const nlohmann::json* described = controllerNamed(arrayOf(j, "controllers"), text(*rule, "controller"));
      Controller* controller = component->getController(text(*rule, "controller"));
      if (!described || !controller) continue;
      std::vector<int> pages;
      for (const auto& page : arrayOf(*rule, "pages")) pages.push_back(pageIndex(*described, page));
      controller->showOnPages(*child, std::move(pages));
    }
  }
  for (const auto& t : arrayOf(j, "transitions")) {
    std::map<std::string, float> labels;
    if (auto it = t.find("labels"); it != t.end() && it->is_object())
      for (const auto& [label, at] : it->items())
        if (at.is_number()) labels[label] = at.get<float>();
    component->addTransition(text(t, "name"), number(t, "duration", 0), std::move(labels));
  }
  for (const auto& link : arrayOf(j, "links")) {
    // An unknown name, or a child that is not a button, ends up as null here; the link is then
    // logged and skipped without stopping the build.
    auto* button = dynamic_cast<UIButton*>(component->getChild(text(link, "on")));
    Controller* controller = component->getController(text(link, "controller"));
    if (!button || !controller) {
      core::Log::error("[UI] item '" + item.name + "': link of '" + text(link, "on") + "' names no button or controller");
      continue;
    }
    button->linkController(controller, text(link, "page"));
  }
  if (auto* button = dynamic_cast<UIButton*>(component)) {
    // A mode other than "check" and "radio" means common.
    std::string mode = text(j, "mode", "common");
    button->setMode(mode == "check" ? ButtonMode::Check : mode == "radio" ? ButtonMode::Radio : ButtonMode::Common);
    button->setTitle(text(j, "title", button->title()));
  }
  // Last, so that the hook sees the component with its children, controllers, transitions and
  // links. For a nested item it still runs before buildChild() applies the placement and other
  // keys the parent gives that child.
  component->ConstructFromXML(item);
}

UIObject* UIRuntime::buildChild(const nlohmann::json& c, const UIPackage& package, int depth) {
  UIObject* child = nullptr;
  if (c.contains("src")) {
    const ItemDescription* source = resolve(text(c, "src"), &package);
    if (!source) {
      core::Log::error("[UI] package '" + package.name() + "': child '" + text(c, "name") + "' uses a missing item '" +
                       text(c, "src") + "'");
      return nullptr;
    }
    // Entering another item goes one level down, and this is how an item that contains itself is
    // brought to a halt at the nesting limit.
    child = build(*source, depth + 1);
    if (!child) return nullptr;
  } else {
    // A plain child does not pass through build(), so it is counted here for create() to compare
    // with the cap. It also gets the standard class of its kind, as registered classes belong to
    // item addresses.
    ++m_builtThisCreate;
    child = &adopt(newObject(*kindFromName(text(c, "kind"))));
  }
  child->setName(text(c, "name"));
  float a = 0, b = 0;
  if (pair(c, "xy", a, b)) child->setXY(a, b);
  if (pair(c, "size", a, b)) child->setSize(a, b);
  // Set again after the child's own "size", which may differ from the width its item was built
  // with.
  if (auto* t = dynamic_cast<UIText*>(child)) t->setInitWidth(child->width());   // the field's width as built
  if (pair(c, "scale", a, b)) child->setScale(a, b);
  if (pair(c, "pivot", a, b)) child->setPivot(a, b, flag(c, "pivotAsAnchor", false));
  // From here on the present value serves as the fallback, so a nested item keeps what it was
  // built with unless the child names the key.
  child->setRotation(number(c, "rotation", child->rotation()));
  child->setAlpha(number(c, "alpha", child->alpha()));
  child->setVisible(flag(c, "visible", child->visible()));
  child->setTouchable(flag(c, "touchable", child->touchable()));
  child->setGrayed(flag(c, "grayed", child->grayed()));
  child->setStretchWithParent(flag(c, "stretch", child->stretchesWithParent()));
  if (auto it = c.find("relation"); it != c.end() && it->is_string()) {
    // Over "stretch": the axes it names are its own, the others keep theirs.
    Relation relation = child->relation();
    // Starts from the relation that "stretch" has just set, so this has to come after it.
    if (parseRelation(it->get<std::string>(), relation)) child->setRelation(relation);
  }
  if (auto* t = dynamic_cast<UIText*>(child)) t->setText(text(c, "text", t->text()));
  if (auto* input = dynamic_cast<UITextInput*>(child)) {
    input->setRestrict(text(c, "restrict", input->restrict()));
    input->setMaxLength(static_cast<int>(number(c, "maxLength", static_cast<float>(input->maxLength()))));
  }
  if (auto* image = dynamic_cast<UIImage*>(child)) {
    image->setFillMethod(text(c, "fillMethod", image->fillMethod()));
    image->setFillAmount(number(c, "fillAmount", image->fillAmount()));
  }
  if (auto* button = dynamic_cast<UIButton*>(child)) {
    std::string mode = text(c, "mode", "");
    // Unlike in setUp(), a missing mode changes nothing: a nested radio button stays a radio
    // button.
    if (!mode.empty())
      button->setMode(mode == "check" ? ButtonMode::Check : mode == "radio" ? ButtonMode::Radio : ButtonMode::Common);
    button->setSelected(flag(c, "selected", button->selected()));
    button->setTitle(text(c, "title", button->title()));
  }
  if (auto* bar = dynamic_cast<UIProgressBar*>(child)) {
    // The setters only store their values, so the order of the three does not matter.
    bar->setMin(number(c, "min", static_cast<float>(bar->min())));
    bar->setMax(number(c, "max", static_cast<float>(bar->max())));
    bar->setValue(number(c, "value", static_cast<float>(bar->value())));
  }
  if (auto* list = dynamic_cast<UIList*>(child)) {
    list->setDefaultItem(text(c, "defaultItem", list->defaultItem()));
    const std::string layout = text(c, "layout", "");
    if (layout == "row") list->setLayout(ListLayout::SingleRow);
    else if (layout == "column") list->setLayout(ListLayout::SingleColumn);
  }
  if (auto* loader = dynamic_cast<UILoader*>(child)) loader->setUrl(text(c, "url", loader->url()));
  readLook(*child, c);   // after the nested item's own keys: the child's win
  // A child made from an item has the children that item describes; a "children" key beside "src"
  // is not read.
  if (c.contains("src")) return child;
  auto* component = dynamic_cast<UIComponent*>(child);
  const nlohmann::json& inner = arrayOf(c, "children");
  if (!component || inner.empty()) return child;
  // The counterpart of the depth test in checkChildren(): what lies deeper was not checked and
  // must not be built.
  if (depth >= kMaxNesting) {
    core::Log::error("[UI] package '" + package.name() + "': child '" + text(c, "name") + "' nests too deep");
    return child;
  }
  try {
    // These children get no "showOn" handling, as a plain child has no controllers and the check
    // refuses the key there. One that fails to build is skipped, like in setUp().
    for (const auto& innerJson : inner)
      if (UIObject* grandchild = buildChild(innerJson, package, depth + 1)) component->addChild(*grandchild);
  } catch (...) {
    child->dispose();   // not in the tree yet: nobody else would free what was built for it
    throw;
  }
  return child;
}

}  // namespace gui
