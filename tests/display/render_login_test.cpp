// The login screen as the game builds it, drawn by the renderer: its
// buttons show their fill colour in the middle, and without the agreement
// the two ways in show it greyed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "account/LoginRoadFixture.h"
#include "platform/gui/UIRoot.h"
#include "platform/render/OffscreenCanvas.h"
#include "platform/render/UIRenderer.h"

namespace {

class RenderLoginTest : public login_road_test::LoginRoadFixture {
 protected:
  /// Draws the stage and checks each button's middle against its background's fill (grey: a grey of it).
  void checkButtons(const std::vector<gui::UIButton*>& buttons, bool grey = false);
};

/// The fill of a button's background: its lowest child graph that has a shape.
std::optional<engine::Color32> backgroundFill(const gui::UIButton& button) {
  for (const gui::UIObject* child : button.children())
    if (auto* g = dynamic_cast<const gui::UIGraph*>(child); g && g->visible() && g->shape().shape != gui::ShapeKind::None)
      return g->shape().fillColor;
  return std::nullopt;
}

TEST_F(RenderLoginTest, LoginButtonsHoldTheirFillColourInTheirMiddle) {
  struct Case {
    const char* name;
    bool firstStart;   // the consent dialog covers the screen
    bool agreed;       // the tick box ticked
  } cases[] = {{"first start", true, false}, {"a later start, agreed", false, true},
               {"a later start, not agreed", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    if (!c.firstStart) engine::Settings::setString("startup", "Logined");
    modules().open<LoginUI>();
    ViewCom::UI_Login* ui = login();
    ASSERT_NE(ui, nullptr);
    if (c.agreed) ui->ConfirmBtn->dispatchClick();
    frames(2);
    std::vector<gui::UIButton*> buttons = {ui->CatchSMS, ui->wx};
    if (c.firstStart) buttons = {ui->ProtoGroup->AgreeBtn, ui->ProtoGroup->DisBtn};
    checkButtons(buttons, !c.firstStart && !c.agreed);
    modules().closeAll();
    frames(1);
  }
}

void RenderLoginTest::checkButtons(const std::vector<gui::UIButton*>& buttons, bool grey) {
  std::string error;
  auto canvas = render::OffscreenCanvas::create(540, 960, error);
  ASSERT_TRUE(canvas) << error;
  render::UIRenderer renderer(canvas->renderer());
  gui::UIRoot& root = gui::UIRoot::inst();
  renderer.draw(root);
  EXPECT_EQ(renderer.fontError(), "");
  // A look at the picture: RENDER_LOGIN_PNG=<file> writes it.
  if (const char* out = std::getenv("RENDER_LOGIN_PNG")) canvas->writePNG(out, error);
  const render::Viewport view = render::letterbox(540, 960, root.width(), root.height());
  for (gui::UIButton* button : buttons) {
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->name());
    auto fill = backgroundFill(*button);
    ASSERT_TRUE(fill) << "the button has no background graph";
    // The most common colour of the middle half of the box: the title may cover the very centre.
    std::map<std::tuple<int, int, int>, int> counts;
    for (float fy = 0.25f; fy <= 0.75f; fy += 0.05f)
      for (float fx = 0.25f; fx <= 0.75f; fx += 0.05f) {
        glm::vec2 p = view.toPixel(button->localToGlobal({button->width() * fx, button->height() * fy}));
        engine::Color32 c = canvas->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        ++counts[{c.r, c.g, c.b}];
      }
    auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const auto [r, g, b] = most->first;
    if (grey) {
      EXPECT_TRUE(r == g && g == b) << r << "," << g << "," << b << " is no grey";
      EXPECT_NE(most->first, std::make_tuple(int(fill->r), int(fill->g), int(fill->b)));
    } else {
      EXPECT_EQ(most->first, std::make_tuple(int(fill->r), int(fill->g), int(fill->b)));
    }
  }
}

}  // namespace
