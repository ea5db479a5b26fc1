/*
 * Lays out the course map around the current scroll position: card buttons, background tiles and
 * unit labels, drawn from a shared pool. InitLayout has to come first, because the later steps
 * work with the scale and screen width it computes; LayoutMapWidth then supplies the scroll range
 * that MapMoveToTarget divides by. Each CaculateShowItem pass keeps the card buttons that are
 * still near the screen and fetches the missing ones, while tiles and labels all go back to the
 * pool and are placed anew.
 */
#include "missions/CourseMapLayout.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>

#include "content/ConstInfo.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "content/icons/LoadTexture2LoaderTask.h"
#include "framework/ui/UIPoolService.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIRoot.h"
#include "server/api/AppConfig.h"

namespace {

void select(gui::Controller* controller, int index) {
  if (controller) controller->setSelectedIndex(index);
}

void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

// A template because the face components are separate types that share only the controllers c1 and
// gm. A negative highlight leaves gm on its current page.
template <class Face>
void mark(Face* face, int state, int highlight) {
  if (!face) return;
  select(face->c1, state);
  if (highlight >= 0) select(face->gm, highlight);
}

std::string pointText(float x, float y) { return core::format("({0}, {1})", x, y); }

bool showsUrl(const gui::UIObject& object, const std::string& url) {
  // The pointer form of any_cast gives null for empty data or another type, so an object without a
  // stored url simply counts as not showing it.
  const auto* shown = std::any_cast<std::string>(&object.data());
  return shown && *shown == url;
}

}  // namespace

const char* const CourseMapLayout::kNoWordPicture = "ui://xgmqmycdukwe2cl";

// The reference sizes are multiplied in place, so this may run only once per object; a second run
// would scale them again. With a root height of 540 and a scaled reference of 1920 x 1080, the
// scale is 0.5 and CurrentWidth is 960.
void CourseMapLayout::InitLayout() {
  ReferWidth *= ReferCoeff;
  ReferHeight *= ReferCoeff;
  CurrentScale = gui::UIRoot::inst().height() / ReferHeight;
  CurrentHeight = ReferHeight * CurrentScale;
  CurrentWidth = std::floor(CurrentScale * ReferWidth);
}

// AmountBGDivisionScreen is the distance the map can scroll. For a map width of 4000, coefficient
// 1, no offset, scale 0.5 and CurrentWidth 960, AmountBG is 2000 and the scroll range 1040.
// Without a profile the map width counts as 0.
void CourseMapLayout::LayoutMapWidth() {
  const MapProfile* profile = KnowledgeLibrary::MapData();
  const float mapWidth = profile ? static_cast<float>(profile->width) : 0.0f;
  AmountBG = (mapWidth * ReferCoeff + MapOffsetX) * CurrentScale;
  AmountBGDivisionScreen = AmountBG - CurrentWidth;
  ViewCom::UI_GameMap* map = LayoutMap();
  if (map && map->BackGround) map->BackGround->setSize(AmountBG, map->BackGround->height());
}

// Both bounds are exclusive. Scrolled to 1000 with no offset, a root width of 960 and a margin of
// 200, x = 2100 lands at 1100 and is shown, while x = 2160 lands exactly on 1160 and is not.
bool CourseMapLayout::IsItemShow(float x, float margin) const {
  ViewCom::UI_GameMap* map = LayoutMap();
  const float containerX = map ? -map->scrollPosition().x : 0.0f;
  const float a = containerX + x + MapOffsetX;
  return -margin < a && a < gui::UIRoot::inst().width() + margin;
}

void CourseMapLayout::CaculateShowItem() {
  ViewCom::UI_GameMap* map = LayoutMap();
  if (!map) return;
  UIPoolService& pool = UIPoolService::Instance();
  const float unit = CurrentScale * ReferCoeff;
  const float left = map->scrollPosition().x - MapOffsetX;   // the map x at the screen's left edge

  // Buttons that drifted too far off screen go back to the pool.
  keys.clear();
  // The ids are copied first because the loop below erases from uI_Gkbtns, which would break an
  // iteration running over the map itself.
  for (const auto& [id, button] : uI_Gkbtns) keys.push_back(id);
  for (int id : keys) {
    ViewCom::UI_gkbtn* button = uI_Gkbtns[id];
    if (button && !button->isDisposed() && IsItemShow(button->x(), SignSafetyOffsetLine)) continue;
    pool.Recycle(button);
    uI_Gkbtns.erase(id);
  }

  const std::vector<ContentRef<MapNode>>& cards = LayoutCards();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    auto card = cards[i].lock();
    // An x of 0 marks a card without a place on the map, so it gets no button.
    if (!card || card->pos.x == 0) continue;
    if (!IsItemShow(card->pos.x * unit, SignSafetyOffsetLine)) continue;
    ViewCom::UI_gkbtn* button = nullptr;
    // Buttons are keyed by card id, so a card already on screen keeps its button and is only
    // refreshed; just a newly fetched one has to be added to GameSign.
    if (auto built = uI_Gkbtns.find(card->id); built != uI_Gkbtns.end()) {
      button = built->second;
    } else {
      button = pool.Fetch<ViewCom::UI_gkbtn>();
      if (!button) continue;
      uI_Gkbtns[card->id] = button;
      if (map->GameSign) map->GameSign->addChild(*button);
    }
    button->setXY(card->pos.x * unit + MapOffsetX, card->pos.y * unit);
    button->setScale(unit, unit);
    // The order follows y, so where buttons overlap, the one further down the map has the higher
    // order.
    button->setSortingOrder(static_cast<int>(button->y()));
    // A button lives through many passes and may have served another card before, so old handlers
    // are dropped before HookButton runs; otherwise they would pile up.
    button->onClick().clear();
    HookButton(*button);
    // The data is the index into LayoutCards(), not the card id, so it holds only while that list
    // keeps its order.
    button->setData(static_cast<int>(i));
    FillFace(*button, *card);
    if (card->type != MapNodeType::QA && card->type != MapNodeType::None) MarkButton(*button, *card);
  }

  const MapProfile* profile = KnowledgeLibrary::MapData();

  // Background tiles: four from the one left of the screen's left edge.
  for (ViewCom::UI_BackgroundItem* tile : uI_BackgroundItems) pool.Recycle(tile);
  uI_BackgroundItems.clear();
  if (profile && CurrentWidth > 0) {
    // With left = 2000 and CurrentWidth = 960, the ceiling of 2.08 is 3, so tiles 2 to 5 are
    // placed and tile 2 covers the left edge. At left = 0 the result would be -1, which max raises
    // to 0.
    const int first = std::max(static_cast<int>(std::ceil(left / CurrentWidth)) - 1, 0);
    for (int t = first; t <= first + 3; ++t) {
      if (t >= static_cast<int>(profile->backgrounds.size())) break;
      ViewCom::UI_BackgroundItem* tile = pool.Fetch<ViewCom::UI_BackgroundItem>();
      if (!tile) break;
      tile->setXY(t * CurrentWidth + MapOffsetX, tile->y());
      const std::string url = core::format("mapbg/{0}.png", profile->backgrounds[t]);
      if (tile->Loader) {
        // A pooled tile keeps its loader's data, so a tile that comes back for the same picture
        // skips the load.
        if (!showsUrl(*tile->Loader, url)) std::make_shared<LoadTexture2LoaderTask>(tile->Loader, url)->start();
        tile->Loader->setData(url);
      }
      if (map->BackGround) {
        tile->setSize(tile->width(), map->BackGround->height());
        map->BackGround->addChild(*tile);
      }
      uI_BackgroundItems.push_back(tile);
    }
  }

  // Unit labels: one per border near the screen (at most six), and the end
  // label at the map's end, built wherever the map stands.
  for (ViewCom::UI_Unit* label : uI_Units) pool.Recycle(label);
  uI_Units.clear();
  // Tiles and labels were recycled above, so a missing profile leaves none of them on the map.
  if (!profile) return;
  const float rootWidth = gui::UIRoot::inst().width();
  auto place = [&](int page, float x, float scale) {
    ViewCom::UI_Unit* label = pool.Fetch<ViewCom::UI_Unit>();
    if (!label) return;
    label->setScale(scale, scale);
    // Centres the label on x: a width of 200 at scale 0.5 and x = 1000 puts its left edge at 950.
    label->setXY(x - label->width() / 2 * scale, label->y());
    select(label->c1, page);
    if (map->Units) map->Units->addChild(*label);
    uI_Units.push_back(label);
  };
  // Border u selects page u of the label, and page 6 belongs to the end label, hence the limit of
  // six borders.
  const int borders = std::min(static_cast<int>(profile->unitOffsets.size()), 6);
  for (int u = 0; u < borders; ++u) {
    const float x0 = profile->unitOffsets[u] * unit;
    if (left - UnitSafetyOffsetLine <= x0 && x0 <= left + rootWidth + UnitSafetyOffsetLine)
      place(u, MapOffsetX + x0, unit);
  }
  place(6, profile->width * ReferCoeff * CurrentScale, CurrentScale);
}

// The part of speech has no influence here; only an empty icon path leads to the substitute
// picture.
std::string CourseMapLayout::WordIcon(const MapNode& card, PartOfSpeechType) const {
  return card.icon.empty() ? std::string(kNoWordPicture) : AppConfig::ASSET_ROOT_PATH() + card.icon;
}

// Selects the face by page name, so these strings must match the page names in the UI package.
// Only word and phrase faces have content filled in afterwards.
void CourseMapLayout::FillFace(ViewCom::UI_gkbtn& button, const MapNode& card) {
  const char* page = nullptr;
  switch (card.type) {
    case MapNodeType::Word: page = "单词"; break;
    case MapNodeType::Phrase: page = "句子"; break;
    case MapNodeType::Scene: page = "场景"; break;
    case MapNodeType::RolePlay: page = "角色扮演"; break;
    case MapNodeType::Turntable: page = "转盘"; break;
    case MapNodeType::Translation: page = "问答"; break;
    case MapNodeType::Challenge: page = "钻石屋"; break;
    case MapNodeType::Store: page = "商店"; break;
    case MapNodeType::Ability: page = "评测卡"; break;
    case MapNodeType::QA:
    case MapNodeType::None: return;   // no face of their own
  }
  if (button.c1) button.c1->setSelectedPage(page);

  if (card.type == MapNodeType::Word && button.Word) {
    ViewCom::UI_DanCibtn& face = *button.Word;
    // Missing content or content of another kind casts to null; the title is then set to empty
    // text, so a pooled button does not keep its former word.
    const auto* word = dynamic_cast<const MapNodeContentWord*>(card.content.get());
    setText(face.Title, word ? word->data.en : std::string());
    setText(face.Num, "");
    if (face.CardType) {
      if (word && face.CardType->PartOfSpeechType)
        face.CardType->PartOfSpeechType->setSelectedPage(ConstInfo::WordPos(word->data.pos));
      if (face.CardType->Icon && face.CardType->Icon->Loader)
        face.CardType->Icon->Loader->setUrl(WordIcon(card, word ? word->data.pos : PartOfSpeechType::none));
    }
  } else if (card.type == MapNodeType::Phrase && button.Sentence) {
    ViewCom::UI_sentencebtn& face = *button.Sentence;
    const auto* phrase = dynamic_cast<const MapNodeContentPhrase*>(card.content.get());
    const std::string en = phrase ? phrase->data.en : std::string();
    core::Log::info(core::format("{0}  {1}", pointText(button.x(), button.y()), en));
    if (face.Title) {
      // The field grows with its text; a pooled button may come back from a
      // longer sentence, so it starts again from its own width.
      face.Title->setSize(face.Title->initWidth(), face.Title->height());
      face.Title->setText(en);
      face.Title->setSize(face.Title->textWidth(), face.Title->height());
    }
    if (face.Loader) face.Loader->setUrl(AppConfig::ASSET_ROOT_PATH() + card.icon);
  }
}

// The component chosen here must be the one whose page FillFace selects for the same type, or the
// state would go to a hidden face.
void CourseMapLayout::MarkFace(ViewCom::UI_gkbtn& button, MapNodeType kind, int state, int highlight) {
  switch (kind) {
    case MapNodeType::Word: mark(button.Word, state, highlight); break;
    case MapNodeType::Phrase: mark(button.Sentence, state, highlight); break;
    case MapNodeType::Scene: mark(button.Scene, state, highlight); break;
    case MapNodeType::RolePlay: mark(button.RolePlay, state, highlight); break;
    // The names cross over: turntable cards use the Challeng component, while Challenge cards use
    // Diamond.
    case MapNodeType::Turntable: mark(button.Challeng, state, highlight); break;
    case MapNodeType::Translation: mark(button.QAndA, state, highlight); break;
    case MapNodeType::Challenge: mark(button.Diamond, state, highlight); break;
    case MapNodeType::Store: mark(button.Store, state, highlight); break;
    case MapNodeType::Ability: mark(button.Test, state, highlight); break;
    case MapNodeType::QA:
    case MapNodeType::None: break;
  }
}

// An expired card leaves the scroll position as it is.
void CourseMapLayout::MapMoveToTarget(ContentRef<MapNode> target, bool animate, float offset) {
  auto card = target.lock();
  if (!card) return;
  MapMoveToTarget(card->pos.x, animate, offset);
}

// Takes x in unscaled map units and turns it into a fraction of the scroll range. With scale 0.5,
// coefficient 1, root width 960, no offsets and a range of 1040, x = 2000 gives (1000 - 480) /
// 1040 = 0.5.
void CourseMapLayout::MapMoveToTarget(float x, bool animate, float offset) {
  ViewCom::UI_GameMap* map = LayoutMap();
  if (!map || AmountBGDivisionScreen == 0) return;   // no map laid out yet
  const float centred = CurrentScale * x * ReferCoeff - gui::UIRoot::inst().width() * 0.5f;
  map->setScrollPercX((MapOffsetX + centred + offset) / AmountBGDivisionScreen, animate);
}

void CourseMapLayout::RecycleTiles() {
  for (ViewCom::UI_BackgroundItem* tile : uI_BackgroundItems) UIPoolService::Instance().Recycle(tile);
  // Emptying the list keeps the next CaculateShowItem from recycling the same tiles a second time.
  uI_BackgroundItems.clear();
}

void CourseMapLayout::OnUnitTweenUpdate(ViewCom::UI_Unit* unit, float x, float y) {
  if (unit) unit->setXY(x, y);
}

void CourseMapLayout::OnUnitTweenComplete(ViewCom::UI_Unit* unit) {
  if (unit) {
    // This label is disposed instead of pooled, so it must leave uI_Units first; otherwise the
    // next pass would hand a disposed label to the pool.
    std::erase(uI_Units, unit);
    if (ViewCom::UI_GameMap* map = LayoutMap(); map && map->Units) map->Units->removeChild(*unit);
    unit->dispose();
  }
  // Runs even for a null unit, so touch input comes back whether or not there was a label.
  gui::UIRoot::inst().setTouchable(true);
}
