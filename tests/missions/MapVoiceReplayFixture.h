#pragma once
// The replay map on the course map's loopback server in landscape (see
// CourseMapFixture): opening it and reading what its window built.

#include <algorithm>
#include <vector>

#include "CourseMapFixture.h"
#include "missions/MapVoiceReplayCmd.h"
#include "missions/MapVoiceReplayUI.h"
#include "missions/MapVoiceReplayView.h"
#include "platform/gui/Controller.h"

namespace course_map_test {

/// The state marks (c1, gm) of the face a card's kind shows; -2 for a face or controller the button lacks.
struct Marks {
  int state;
  int highlight;
  bool operator==(const Marks&) const = default;
};

inline int indexOf(gui::Controller* controller) { return controller ? controller->selectedIndex() : -2; }

inline Marks marksOf(ViewCom::UI_gkbtn& b, MapNodeType kind) {
  auto of = [](auto* face) { return face ? Marks{indexOf(face->c1), indexOf(face->gm)} : Marks{-2, -2}; };
  switch (kind) {
    case MapNodeType::Word: return of(b.Word);
    case MapNodeType::Phrase: return of(b.Sentence);
    case MapNodeType::Scene: return of(b.Scene);
    case MapNodeType::RolePlay: return of(b.RolePlay);
    case MapNodeType::Turntable: return of(b.Challeng);
    case MapNodeType::Translation: return of(b.QAndA);
    case MapNodeType::Challenge: return of(b.Diamond);
    case MapNodeType::Store: return of(b.Store);
    case MapNodeType::Ability: return of(b.Test);
    default: return {-2, -2};
  }
}

class MapVoiceReplayFixture : public CourseMapFixture {
 protected:
  /// Opens the replay map and steps until `replies` progress requests have been answered and the map rebuilt.
  void openReplay(std::size_t replies = 1) {
    const std::size_t before = progressRequests();
    ModulesManager::instence().open<MapVoiceReplayUI>();
    ASSERT_NE(replayView(), nullptr);
    ASSERT_TRUE(eng().runUntil([&] { return progressRequests() >= before + replies; }, 30 * 30));
    frames(3);
  }

  MapVoiceReplayUI* replayWindow() { return ModulesManager::instence().getModule<MapVoiceReplayUI>(); }
  MapVoiceReplayView* replayView() {
    MapVoiceReplayUI* w = replayWindow();
    return w && !w->isDisposed() ? dynamic_cast<MapVoiceReplayView*>(w->m_Iview.get()) : nullptr;
  }
  ViewCom::UI_GameMap* replayMap() { return replayWindow()->UI_StartMapLearn->GameMap; }
  MapVoiceReplayModel* replayModel() { return MapVoiceReplayCmd::inst().model(); }
  float replayScroll() { return replayMap()->scrollPosition().x; }
  /// The replay map's button for the card at list position `position`, or null.
  ViewCom::UI_gkbtn* replayButton(std::size_t position) {
    const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
    if (position >= nodes.size()) return nullptr;
    auto found = replayView()->uI_Gkbtns.find(nodes[position]->id);
    return found == replayView()->uI_Gkbtns.end() ? nullptr : found->second;
  }
  /// The position of the card whose face is highlighted, -1 for none, -2 for more than one.
  int highlighted() {
    const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
    int found = -1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      ViewCom::UI_gkbtn* b = replayButton(i);
      if (b && marksOf(*b, nodes[i]->type).highlight == 1) found = found == -1 ? static_cast<int>(i) : -2;
    }
    return found;
  }
  /// The scroll that centres the card at `position` (as the map's scroll to a card works it out).
  float scrollOnto(std::size_t position) {
    MapVoiceReplayView& v = *replayView();
    const MapNode& card = *KnowledgeLibrary::MapNodeArr()[position];
    const float fraction = (v.MapOffsetX + v.CurrentScale * card.pos.x * v.ReferCoeff -
                            gui::UIRoot::inst().width() * 0.5f) / v.AmountBGDivisionScreen;
    return std::clamp(fraction, 0.0f, 1.0f) * replayMap()->maxScroll().x;
  }
};

}  // namespace course_map_test
