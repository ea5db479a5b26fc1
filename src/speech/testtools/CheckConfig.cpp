/*
 * Lets a developer look through the course maps of twelve grade pages and hear their words and
 * phrases, singly or in a run. A page change loads a map package, OnMapLoaded replaces m_map and
 * the list's contents, and RenderItem fills reused rows from the map by index. Playback goes round
 * from Play through the sound task to PlayComplete, which with auto-play on selects the next node
 * and calls Play again. Loads and sounds end later, so their callbacks hold this component weakly
 * and m_ui is tested before use.
 */
#include "speech/testtools/CheckConfig.h"

#include <algorithm>
#include <array>
#include <exception>

#include "content/ContentRecordJson.h"
#include "content/MapNodeContent.h"
#include "content/icons/MyGLoaderCommom.h"
#include "content/loader/ResourcesLoadManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIRoot.h"
#include "server/services/EncryptDefine.h"
#include "speech/BaiDuVoiceMgr.h"
#include "speech/WavUtility.h"
#include "speech/testtools/ContentNames.h"
#include "ui/TestUI/TestUIBinder.h"
#include "ui/TestUI/UI_Item.h"

using Vesk::Loader::ResourcesLoadManager;

namespace {

// RenderItem stores the row's index in its buttons. A missing sender or data of another type gives
// -1, for which node() returns null.
int indexOf(const gui::EventContext& context) {
  if (!context.sender) return -1;
  const int* index = std::any_cast<int>(&context.sender->data());
  return index ? *index : -1;
}

void setText(gui::UIText* text, const std::string& value) {
  if (text) text->setText(value);
}

// The content's class and the node's type must agree before the content is read; any other node
// gives an empty path.
std::string soundOf(const MapNode& n) {
  if (auto* word = dynamic_cast<const MapNodeContentWord*>(n.content.get()); word && n.type == MapNodeType::Word)
    return word->data.audio;
  if (auto* phrase = dynamic_cast<const MapNodeContentPhrase*>(n.content.get()); phrase && n.type == MapNodeType::Phrase)
    return phrase->data.audio;
  return {};
}

}  // namespace

// Page 0 gives "10", page 3 gives "21" and page 11 gives "61". An index of -1 or above 11 gives an
// empty text, on which OnGradeChange loads nothing.
std::string CheckConfig::GradeOfPage(int page) {
  static constexpr std::array<const char*, 12> grades = {"10", "11", "20", "21", "30", "31",
                                                         "40", "41", "50", "51", "60", "61"};
  return page >= 0 && page < static_cast<int>(grades.size()) ? grades[static_cast<std::size_t>(page)] : "";
}

void CheckConfig::onAwake() {
  gui::UIRoot::inst().setContentScaleFactor(1080, 1920);
  gui::UIObjectFactory::setLoaderExtension([] { return std::make_unique<MyGLoaderCommom>(); });
  // Has to precede the building of the screen: onStart casts the panel's content to UI_ContextTest
  // and gives up when it is another type.
  TestUI::TestUIBinder::BindAll();
  BaiDuVoiceMgr::Instance().Init();
}

void CheckConfig::onStart() {
  gui::UIPanel* panel = sceneObject().getComponent<gui::UIPanel>();
  if (!panel) panel = engine().findObjectOfType<gui::UIPanel>();
  auto* ui = panel ? dynamic_cast<TestUI::UI_ContextTest*>(panel->ui()) : nullptr;
  if (!ui || !ui->List || !ui->c1 || !ui->AutoPlay) {
    core::Log::error("[CheckConfig] the scene's UI panel shows no ContextTest screen");
    return;
  }
  // Stored only after the checks above, so the other methods can use List, c1 and AutoPlay without
  // testing them once m_ui is not null.
  m_ui = ui;
  ui->makeFullScreen();
  ui->List->setVirtual();
  core::WeakRef<CheckConfig> self(this);
  // Set before the first map can arrive, since the rows get their contents only through this
  // renderer.
  ui->List->itemRenderer = [self](int index, gui::UIObject& item) {
    if (CheckConfig* me = self.get()) me->RenderItem(index, item);
  };
  ui->AutoPlay->onClick().add(gui::EventHandler::bind(this, &CheckConfig::OnAutoPlayClick));
  ui->c1->onChanged().add(gui::EventHandler::bind(this, &CheckConfig::OnGradeChanged));
  // Loads the page that is already selected; the list would otherwise stay empty until the first
  // change.
  OnGradeChange();
}

void CheckConfig::onDestroy() {
  if (m_soundTask) m_soundTask->stop();
  m_soundTask.reset();
  TestUI::UI_ContextTest* ui = m_ui.get();
  if (!ui) return;
  // The same owner and method as in onStart are bound again, which is how remove finds the
  // registrations.
  ui->AutoPlay->onClick().remove(gui::EventHandler::bind(this, &CheckConfig::OnAutoPlayClick));
  ui->c1->onChanged().remove(gui::EventHandler::bind(this, &CheckConfig::OnGradeChanged));
  ui->List->itemRenderer = nullptr;
}

bool CheckConfig::autoPlay() const {
  TestUI::UI_ContextTest* ui = m_ui.get();
  return ui && ui->AutoPlay->selected();
}

void CheckConfig::setAutoPlay(bool on) {
  if (TestUI::UI_ContextTest* ui = m_ui.get()) ui->AutoPlay->setSelected(on);
}

const MapNode* CheckConfig::node(int index) const {
  if (!m_map || index < 0 || index >= static_cast<int>(m_map->nodes.size())) return nullptr;
  return &m_map->nodes[static_cast<std::size_t>(index)];
}

void CheckConfig::OnGradeChange() {
  TestUI::UI_ContextTest* ui = m_ui.get();
  if (!ui) return;
  // Switched off before the load, so a run does not carry on into the new grade's nodes.
  setAutoPlay(false);
  const std::string grade = GradeOfPage(ui->c1->selectedIndex());
  if (grade.empty()) return;
  // Page 2 is grade "20" and leads to map/map20.ab.
  const std::string path = core::format("map/map{0}.ab", grade);
  core::WeakRef<CheckConfig> self(this);
  ResourcesLoadManager::Instance().LoadAssetBundle(path, false, EncryptDefine::mapProfile,
                                                   [self, path](std::shared_ptr<engine::ContentPackage> package) {
                                                     if (CheckConfig* me = self.get()) me->OnMapLoaded(path, package);
                                                   });
}

void CheckConfig::OnMapLoaded(const std::string& path, std::shared_ptr<engine::ContentPackage> package) {
  TestUI::UI_ContextTest* ui = m_ui.get();
  if (!ui) return;
  std::unique_ptr<MapProfile> loaded;
  auto profiles = package ? package->assetsOfClass("MapProfile") : std::vector<const engine::ContentAsset*>{};
  if (!package) {
    // The loader has logged the failure.
  } else if (profiles.empty()) {
    core::Log::error(core::format("[CheckConfig] '{0}' holds no course map", path));
  } else if (auto json = package->json(profiles.front()->name)) {
    try {
      loaded = std::make_unique<MapProfile>(ContentRecordJson::ReadMapProfile(*json));
    } catch (const std::exception& e) {
      core::Log::error(core::format("[CheckConfig] the course map in '{0}' is damaged: {1}", path, e.what()));
    }
  }
  // The map was read into a MapProfile of its own, and the asset pointers in profiles are not used
  // below this point, so the package can go.
  if (package) package->unload(false);
  // A grade that cannot be read shows an empty list rather than the last grade's nodes under its page.
  if (m_soundTask) m_soundTask->stop();
  m_soundTask.reset();
  // Replaced after the old sound was stopped, so that sound's completion does not move the
  // selection in the new list.
  m_map = std::move(loaded);
  // Going through 0 makes the count change even when the old and new maps have equally many nodes.
  ui->List->setNumItems(0);
  ui->List->scrollToView(0);
  ui->List->setNumItems(m_map ? static_cast<int>(m_map->nodes.size()) : 0);
  ui->List->setSelectedIndex(0);
}

void CheckConfig::RenderItem(int index, gui::UIObject& object) {
  auto* item = dynamic_cast<TestUI::UI_Item*>(&object);
  const MapNode* n = node(index);
  if (!item || !n) return;
  // A reused row still holds its last node's texts. Without this, a phrase shown where a word was
  // would keep the word's phonetic text and part of speech.
  for (gui::UIText* text : {item->UnitTxt, item->TypeTxt, item->SymTxt, item->CharTxt, item->EnTxt, item->ChTxt})
    setText(text, "");
  if (item->Loader) item->Loader->setUrl("");

  setText(item->UnitTxt, std::to_string(n->unit) + "单元");
  const std::string type = MapNodeTypeName(n->type);
  setText(item->TypeTxt, type);
  if (item->c1) {
    // A type without a page of its own shows the first page, as the toolkit does for an unknown page name.
    const int page = item->c1->pageIndexByName(type);
    item->c1->setSelectedIndex(page < 0 ? 0 : page);
  }
  if (auto* word = dynamic_cast<const MapNodeContentWord*>(n->content.get()); word && n->type == MapNodeType::Word) {
    if (item->Loader) item->Loader->setUrl(ResourcesLoadManager::AssetRootUrl() + word->data.icon);
    setText(item->SymTxt, word->data.ipa);
    setText(item->CharTxt, PartOfSpeechName(word->data.pos));
    setText(item->EnTxt, word->data.en);
    setText(item->ChTxt, word->data.ch);
  } else if (auto* phrase = dynamic_cast<const MapNodeContentPhrase*>(n->content.get());
             phrase && n->type == MapNodeType::Phrase) {
    setText(item->EnTxt, phrase->data.en);
    setText(item->ChTxt, phrase->data.ch);
  }
  for (gui::UIButton* button : {item->Play, item->IseBtn}) {
    if (!button) continue;
    // Refreshed at each render, so a click on a reused row acts on the node it shows now.
    button->setData(index);
    // Rows are reused: one registration per row, whatever index it shows.
    if (button == item->Play) {
      button->onClick().remove(gui::EventHandler::bind(this, &CheckConfig::OnPlayClick));
      button->onClick().add(gui::EventHandler::bind(this, &CheckConfig::OnPlayClick));
    } else {
      button->onClick().remove(gui::EventHandler::bind(this, &CheckConfig::OnIseClick));
      button->onClick().add(gui::EventHandler::bind(this, &CheckConfig::OnIseClick));
    }
  }
}

// True means that a sound task was started and PlayComplete follows when it completes. On false
// nothing was started or stopped, and a caller that wants the run to continue must call
// PlayComplete itself.
bool CheckConfig::Play(int index) {
  const MapNode* n = node(index);
  if (!n || (n->type != MapNodeType::Word && n->type != MapNodeType::Phrase)) return false;
  if (m_soundTask) m_soundTask->stop();
  core::WeakRef<CheckConfig> self(this);
  m_soundTask = std::make_shared<SoundTask>(
      soundOf(*n),
      [self] {
        if (CheckConfig* me = self.get()) me->PlayComplete();
      },
      nullptr,
      [](std::shared_ptr<engine::AudioClip> clip) {
        if (!clip) return;
        // Starts at 0, so a clip without a positive sample logs 0.
        float peak = 0;
        for (float sample : clip->data()) peak = std::max(peak, sample);
        core::Log::info(core::format("{0}", peak));
      });
  m_soundTask->start();
  return true;
}

void CheckConfig::OnPlayClick(gui::EventContext& context) {
  // A node without a sound counts as finished at once, so a run in progress goes on from the
  // list's selection.
  if (!Play(indexOf(context))) PlayComplete();
}

// Take a word, a sentence-like node without sound and a phrase, with auto-play on. When sound 0
// ends, selected becomes 1 and Play(1) returns false, so the loop moves on to 2, where Play starts
// the phrase and the method returns. After that sound selected is 3, which equals the count, and
// auto-play is switched off.
void CheckConfig::PlayComplete() {
  TestUI::UI_ContextTest* ui = m_ui.get();
  if (!ui) return;
  m_soundTask.reset();
  // Nodes without a sound complete at once: walk past them here rather than recursing once per node.
  for (;;) {
    // The list forgets a selection past its end, so the next index is counted here.
    int selected = ui->List->selectedIndex();
    if (autoPlay()) ui->List->setSelectedIndex(++selected);
    const int count = m_map ? static_cast<int>(m_map->nodes.size()) : 0;
    if (selected >= count) {
      setAutoPlay(false);
      core::Log::error("全部结束");
      return;
    }
    ui->List->scrollToView(selected);
    // Also brings the row three above into view, so the rows just played stay in sight: 10 asks
    // for row 7, and 1 is held at row 0.
    ui->List->scrollToView(std::max(0, selected - 3));
    if (!autoPlay() || Play(selected)) return;
  }
}

void CheckConfig::OnAutoPlayClick(gui::EventContext&) {
  TestUI::UI_ContextTest* ui = m_ui.get();
  // Switching auto-play off does not cut the current sound; when it ends, PlayComplete finds the
  // button off and goes no further.
  if (!ui || !autoPlay()) return;
  // With no selection the index is -1, and the run starts at node 0.
  const int selected = std::max(0, ui->List->selectedIndex());
  if (!Play(selected)) PlayComplete();
}

void CheckConfig::OnIseClick(gui::EventContext& context) {
  const MapNode* n = node(indexOf(context));
  if (!n || n->type != MapNodeType::Phrase) return;
  // The callback captures nothing of this component, so it can run after the component is gone.
  ResourcesLoadManager::Instance().LoadAudio(soundOf(*n), true, [](std::shared_ptr<engine::AudioClip> clip) {
    // Only that the clip converts is of interest here.
    if (clip) WavUtility::FromAudioClip(*clip);
  });
}
