// The window on SDL's dummy driver: events pushed into SDL's queue and the
// pump the app calls each frame. Touches at stage points through a scaled,
// letterboxed window, the wheel and drags, the back key, typed text and
// closing the window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/device/KeyBoardBackMgr.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "platform/render/Letterbox.h"
#include "platform/window/EventRouter.h"
#include "platform/window/GameWindow.h"
#include "platform/window/VideoDriver.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

using glm::vec2;

// A 540 x 1200 window shows the 1080 x 1920 stage at half size with bars of
// 120 points above and below; 1000 x 800 shows it at 800/1920 with bars of
// 275 points left and right.
constexpr int kTallW = 540, kTallH = 1200;

class WindowTest : public EngineTest {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EngineTest::SetUp();
    reopen(kTallW, kTallH);
  }
  void TearDown() override {
    m_window.reset();   // before the engine, as in the app
    EngineTest::TearDown();
  }

  void reopen(int width, int height) {
    m_window.reset();
    window::WindowOptions options;
    options.width = width;
    options.height = height;
    options.needDisplay = false;
    window::WindowError error;
    m_window = window::GameWindow::open(options, error);
    ASSERT_TRUE(m_window) << error.message;
  }

  window::GameWindow& win() { return *m_window; }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }

  template <class T = gui::UIComponent>
  T& make(const std::string& name, float x, float y, float w, float h, gui::UIComponent* parent = nullptr) {
    return addUIObject<T>(x, y, w, h, parent, name);
  }

  // A stage point as a window point, through the window's own letterbox (1 pixel per point here).
  vec2 windowPoint(vec2 stage) { return win().viewport().toPixel(stage); }

  void push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void mouseButton(Uint32 type, vec2 point, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(win().sdlWindow());
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(point.x);
    e.button.y = static_cast<Sint32>(point.y);
    push(e);
  }
  void mouseMotion(vec2 point, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(win().sdlWindow());
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<Sint32>(point.x);
    e.motion.y = static_cast<Sint32>(point.y);
    push(e);
  }
  // A finger as SDL reports it: the mouse it makes from the touch first, then the finger itself.
  void finger(Uint32 type, vec2 point) {
    Uint32 mouse = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP : 0;
    mouseMotion(point, SDL_TOUCH_MOUSEID);
    if (mouse) mouseButton(mouse, point, SDL_TOUCH_MOUSEID);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 1;
    const glm::ivec2 size = win().size();
    e.tfinger.x = point.x / static_cast<float>(size.x);
    e.tfinger.y = point.y / static_cast<float>(size.y);
    e.tfinger.pressure = 1;
    e.tfinger.windowID = SDL_GetWindowID(win().sdlWindow());
    push(e);
  }
  void click(vec2 point) {
    mouseButton(SDL_MOUSEBUTTONDOWN, point);
    mouseButton(SDL_MOUSEBUTTONUP, point);
  }
  void wheel(vec2 point, float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(win().sdlWindow());
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.preciseY = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = static_cast<Sint32>(point.x);
    e.wheel.mouseY = static_cast<Sint32>(point.y);
    push(e);
  }
  void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(win().sdlWindow());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    push(e);
  }
  void typed(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(win().sdlWindow());
    std::strncpy(e.text.text, text.c_str(), sizeof(e.text.text) - 1);
    push(e);
  }
  void windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(win().sdlWindow());
    e.window.event = static_cast<Uint8>(id);
    push(e);
  }

  gui::EventHandler count(int& n) {
    return gui::EventHandler([&n](gui::EventContext&) { ++n; });
  }

 private:
  std::unique_ptr<window::GameWindow> m_window;
};

TEST(VideoDriverTest, OnlyDriversThatShowWindowsCountAsADisplay) {
  struct Case {
    const char* driver;
    bool shows;
  };
  for (const Case& c : std::vector<Case>{{"x11", true}, {"wayland", true}, {"KMSDRM", true}, {"offscreen", false},
                                         {"dummy", false}, {"evdev", false}, {"", false}, {nullptr, false}})
    EXPECT_EQ(window::showsWindows(c.driver), c.shows) << (c.driver ? c.driver : "(none)");
}

TEST_F(WindowTest, TheWindowsScaleNeverReachesTheGame) {
  EXPECT_EQ(win().size(), glm::ivec2(kTallW, kTallH));
  render::Viewport v = win().viewport();
  EXPECT_EQ(v.y, 120);
  EXPECT_FLOAT_EQ(v.scale, 0.5f);
  EXPECT_EQ(eng().screen().width(), 1080);
  EXPECT_EQ(eng().screen().height(), 1920);
  EXPECT_FLOAT_EQ(root().width(), 1080);
  EXPECT_FLOAT_EQ(root().height(), 1920);
}

// The app runs headless when open() says there is no display: the dummy
// driver must count as none.
TEST_F(WindowTest, AWindowThatNeedsADisplayIsRefusedOnTheDummyDriver) {
  window::WindowOptions options;
  options.width = kTallW;
  options.height = kTallH;
  window::WindowError error;
  EXPECT_FALSE(window::GameWindow::open(options, error));
  EXPECT_TRUE(error.noDisplay);
  EXPECT_NE(error.message.find("\"dummy\""), std::string::npos) << error.message;
}

// One click at the button's centre, however it arrives; none from the bars.
TEST_F(WindowTest, APointerClicksOnceAtStagePointsAndNeverInTheBars) {
  struct Case {
    const char* what;
    glm::ivec2 window;
    std::function<void(WindowTest&, vec2 centre)> input;
    int clicks;
  };
  auto mouse = [](WindowTest& t, vec2 p) { t.click(p); };
  auto touch = [](WindowTest& t, vec2 p) {
    t.finger(SDL_FINGERDOWN, p);
    t.finger(SDL_FINGERUP, p);
  };
  // The bar's point is the centre moved off the stage along the bars' axis.
  auto topBar = [](WindowTest& t, vec2 p) { t.click({p.x, 60}); };
  auto topBarTouch = [touch](WindowTest& t, vec2 p) { touch(t, {p.x, 60}); };
  auto leftBar = [](WindowTest& t, vec2 p) { t.click({100, p.y}); };
  const std::vector<Case> cases = {
      {"mouse, bars above and below", {kTallW, kTallH}, mouse, 1},
      {"touch, bars above and below", {kTallW, kTallH}, touch, 1},
      {"mouse in the top bar", {kTallW, kTallH}, topBar, 0},
      {"touch in the top bar", {kTallW, kTallH}, topBarTouch, 0},
      {"mouse, bars left and right", {1000, 800}, mouse, 1},
      {"touch, bars left and right", {1000, 800}, touch, 1},
      {"mouse in the left bar", {1000, 800}, leftBar, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reopen(c.window.x, c.window.y);
    // The backdrop reaches past the stage's edges, where the bars are: only
    // the bars' own rule keeps a touch there from reaching it.
    auto& backdrop = make<gui::UIButton>("backdrop", -600, -600, 2280, 3120);
    auto& button = make<gui::UIButton>("button", 100, 400, 200, 100);
    int clicks = 0, backdropClicks = 0, stageBegins = 0;
    button.onClick().add(count(clicks));
    backdrop.onClick().add(count(backdropClicks));
    root().onStageTouchBegin().add(count(stageBegins));

    c.input(*this, windowPoint({200, 450}));
    win().pump();
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(stageBegins, c.clicks) << "touch begins on the stage";
    EXPECT_EQ(backdropClicks, 0);
    EXPECT_FALSE(root().touching());
    root().onStageTouchBegin().clear();
    backdrop.dispose();
    button.dispose();
  }
}

// A HiDPI screen reports the mouse in points and draws in pixels (twice as
// many here): the stage point comes from the pixels.
TEST_F(WindowTest, MousePointsBecomePixelsBeforeTheLetterbox) {
  auto& button = make<gui::UIButton>("button", 100, 400, 200, 100);
  int clicks = 0;
  button.onClick().add(count(clicks));
  window::OutputMap map;
  map.outputSize = {1080, 2400};
  map.pixelsPerPoint = {2, 2};
  map.viewport = render::letterbox(1080, 2400, 1080, 1920);   // bars of 240 pixels
  window::EventRouter router;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;   // stage (200, 450) is pixel (200, 690), point (100, 345)
  e.button.y = 345;
  router.route(e, map);
  EXPECT_TRUE(router.touching());
  e.type = SDL_MOUSEBUTTONUP;
  router.route(e, map);
  EXPECT_EQ(clicks, 1);

  // A second finger while the first holds the touch is not a second touch.
  int begins = 0;
  root().onStageTouchBegin().add(count(begins));
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.touchId = 3;
  f.tfinger.fingerId = 0;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.5f;
  router.route(f, map);
  f.tfinger.fingerId = 1;
  router.route(f, map);
  f.type = SDL_FINGERUP;
  router.route(f, map);
  EXPECT_TRUE(router.touching()) << "the other finger's lift ends nothing";
  f.tfinger.fingerId = 0;
  router.route(f, map);
  EXPECT_FALSE(router.touching());
  EXPECT_EQ(begins, 1);
}

// Scrolling: a drag past the threshold and the wheel scroll the list under
// them; the row under the drag's start is not clicked.
TEST_F(WindowTest, ADragAndTheWheelScrollTheListUnderThePointer) {
  auto& list = make("list", 0, 200, 1080, 1000);
  list.setOverflow(gui::Overflow::Scroll);
  std::vector<gui::UIButton*> rows;
  for (int i = 0; i < 20; ++i) rows.push_back(&make<gui::UIButton>("row", 0, i * 200.0f, 1080, 200, &list));
  int rowClicks = 0;
  for (auto* row : rows) row->onClick().add(count(rowClicks));
  ASSERT_GT(list.maxScroll().y, 1000);

  // Down at stage y 900, up at y 500: 400 stage points, 200 window points.
  mouseButton(SDL_MOUSEBUTTONDOWN, windowPoint({540, 900}));
  for (float y = 850; y >= 500; y -= 50) mouseMotion(windowPoint({540, y}));
  mouseButton(SDL_MOUSEBUTTONUP, windowPoint({540, 500}));
  win().pump();
  EXPECT_NEAR(list.scrollPosition().y, 400, 1) << "the content follows the pointer";
  EXPECT_EQ(rowClicks, 0) << "a drag is no click";

  // One notch towards the child shows what is below, one away what is above,
  // each by the same stage distance whatever the window's scale.
  wheel(windowPoint({540, 700}), -1);
  win().pump();
  EXPECT_NEAR(list.scrollPosition().y, 400 + window::EventRouter::kWheelStep, 0.01);
  wheel(windowPoint({540, 700}), 2);
  win().pump();
  EXPECT_NEAR(list.scrollPosition().y, 400 - window::EventRouter::kWheelStep, 0.01);
  // The wheel in a bar scrolls nothing.
  wheel({270, 60}, -1);
  win().pump();
  EXPECT_NEAR(list.scrollPosition().y, 400 - window::EventRouter::kWheelStep, 0.01);
}

TEST_F(WindowTest, EscapeRunsTheNewestBackHandler) {
  std::vector<std::string> seen;
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>([&] { seen.push_back("screen"); }));
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>([&] { seen.push_back("popup"); }));
  frames(1);

  // A quick press: down and up reach the game in one frame.
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYUP, SDLK_ESCAPE);
  win().pump();
  frames(2);
  EXPECT_EQ(seen, std::vector<std::string>{"popup"});

  // Held: the key repeats, the back key goes once.
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  win().pump();
  frames(1);
  key(SDL_KEYDOWN, SDLK_ESCAPE, true);
  key(SDL_KEYDOWN, SDLK_ESCAPE, true);
  win().pump();
  frames(1);
  key(SDL_KEYUP, SDLK_ESCAPE);
  win().pump();
  frames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"popup", "popup"}));
}

TEST_F(WindowTest, TypedTextReachesOnlyTheFocusedInputUnderItsRules) {
  auto& code = make<gui::UITextInput>("code", 100, 300, 600, 100);
  code.setRestrict("[0-9]");
  code.setMaxLength(6);
  auto& name = make<gui::UITextInput>("name", 100, 600, 600, 100);
  int submits = 0;
  code.onSubmit().add(count(submits));

  win().pump();
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no focus, no text input";
  typed("42");
  win().pump();
  EXPECT_EQ(code.text(), "");
  EXPECT_EQ(name.text(), "");

  root().setFocus(&code);
  win().pump();
  EXPECT_TRUE(SDL_IsTextInputActive());
  typed("12a34");
  typed("567");
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  key(SDL_KEYUP, SDLK_BACKSPACE);
  key(SDL_KEYDOWN, SDLK_RETURN);
  key(SDL_KEYUP, SDLK_RETURN);
  win().pump();
  EXPECT_EQ(code.text(), "12345") << "letters refused, six at most, then one deleted";
  EXPECT_EQ(name.text(), "");
  EXPECT_EQ(submits, 1);

  // Text committed by an input method arrives whole, in UTF-8.
  root().setFocus(&name);
  typed("小明");
  win().pump();
  EXPECT_EQ(name.text(), "小明");
  EXPECT_EQ(code.text(), "12345");

  root().setFocus(nullptr);
  win().pump();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowTest, ClosingTheWindowAsksToQuit) {
  struct Case {
    const char* what;
    std::function<void(WindowTest&)> send;
    bool quits;
  };
  const std::vector<Case> cases = {
      {"resized", [](WindowTest& t) { t.windowEvent(SDL_WINDOWEVENT_RESIZED); }, false},
      {"closed", [](WindowTest& t) { t.windowEvent(SDL_WINDOWEVENT_CLOSE); }, true},
      {"quit", [](WindowTest& t) {
         SDL_Event e{};
         e.type = SDL_QUIT;
         t.push(e);
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reopen(kTallW, kTallH);
    c.send(*this);
    win().pump();
    EXPECT_EQ(win().quitRequested(), c.quits);
  }
}

TEST_F(WindowTest, TheWindowTurnsWithTheScreen) {
  eng().screen().setSwitchDelayFrames(0);
  eng().screen().requestOrientation(engine::ScreenOrientation::LandscapeLeft);
  frames(1);
  win().pump();
  EXPECT_EQ(win().size(), glm::ivec2(kTallH, kTallW));

  // The child drags it back to a tall shape: it stays until the screen turns again.
  SDL_SetWindowSize(win().sdlWindow(), 600, 900);
  win().pump();
  frames(1);
  win().pump();
  EXPECT_EQ(win().size(), glm::ivec2(600, 900));
  eng().screen().requestOrientation(engine::ScreenOrientation::Portrait);
  frames(1);
  win().pump();
  EXPECT_EQ(win().size(), glm::ivec2(600, 900)) << "already tall";
}

}  // namespace
