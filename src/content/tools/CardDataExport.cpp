/*
 * Turns one grade's card set into queued fill and capture work. Apart from the test bubble, a key
 * press reads the whole set again, picks the cards of one kind and adds a fill task and a capture
 * task for each to the serial queue, so no face is filled or saved inside the key handler. All
 * cards of a kind share one face made at start, so a card's capture has to be queued before the
 * next card's fill. On destruction the faces are disposed and the waiting tasks that point to them
 * are dropped.
 */
#include "content/tools/CardDataExport.h"

#include <exception>

#include "content/ContentRecordJson.h"
#include "content/icons/MyGLoaderCommom.h"
#include "content/tools/CardFaceTasks.h"
#include "framework/routine/CaptureScreen.h"
#include "framework/routine/CaptureScreenUi.h"
#include "framework/tasks/DelayTask.h"
#include "framework/tasks/TaskService.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/gui/FontManager.h"
#include "platform/gui/UIConfig.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "ui/Maps/MapsBinder.h"
#include "ui/Maps/UI_CardSmaple1.h"
#include "ui/Maps/UI_DanCiKaBei.h"
#include "ui/Maps/UI_DanCiKaBeit.h"
#include "ui/Maps/UI_DanCiKaZheng.h"
#include "ui/Maps/UI_DanCiKaZhengt.h"
#include "ui/Maps/UI_QingJingKaQiPao.h"

// The packages, the loader class and the bindings come before the CreateInstance calls, because a
// face is built from what is registered at that moment.
void CardDataExport::onStart() {
  for (const char* package : {"UI/Maps", "UI/Animations", "UI/Fonts", "UI/ViewCom"}) gui::UIPackage::addPackage(package);
  // One UI unit per screen pixel, so a capture is the face at its own size.
  const engine::Screen& screen = engine::Screen::current();
  gui::UIRoot::inst().setContentScaleFactor(screen.width(), screen.height());
  gui::UIObjectFactory::setLoaderExtension([] { return std::make_unique<MyGLoaderCommom>(); });
  Maps::MapsBinder::BindAll();
  gui::FontManager::registerFont(gui::Font{"HuaWenYuanTi-Bold-2"}, "Yuanti SC");
  gui::UIConfig::setDefaultFont("Yuanti SC");

  UI_DanCiKaBei = Maps::UI_DanCiKaBei::CreateInstance();
  UI_DanCiKaZheng = Maps::UI_DanCiKaZheng::CreateInstance();
  UI_CardSmaple1 = Maps::UI_CardSmaple1::CreateInstance();
  UI_DanCiKaZhengt = Maps::UI_DanCiKaZhengt::CreateInstance();
  UI_DanCiKaBeit = Maps::UI_DanCiKaBeit::CreateInstance();
  UI_QingJingKaQiPao = Maps::UI_QingJingKaQiPao::CreateInstance();
  // UI_CardSmaple1 is left out: it is created here and disposed in onDestroy, but not put on
  // screen. The others start hidden, and each fill task shows its own face when it runs.
  gui::UIObject* faces[] = {UI_DanCiKaBei, UI_DanCiKaZheng, UI_DanCiKaZhengt, UI_DanCiKaBeit, UI_QingJingKaQiPao};
  for (gui::UIObject* face : faces) {
    // A face that could not be made stays null; the export methods test for that and queue
    // nothing.
    if (!face) continue;
    face->setVisible(false);
    UIManager::Instance().add(face, EUIDepth::top);
  }
}

// The tests are independent, so several keys in one frame each add their tasks. Pressing a key
// again while its tasks still wait queues the whole set a second time.
void CardDataExport::onUpdate() {
  engine::Input& input = engine::Input::current();
  if (input.getKeyDown(engine::Key::F1)) ExportWordCards();
  if (input.getKeyDown(engine::Key::F2)) ExportPhraseCards();
  if (input.getKeyDown(engine::Key::F3)) ExportWordTranslationCards();
  if (input.getKeyDown(engine::Key::F4)) ExportPhraseTranslationCards();
  if (input.getKeyDown(engine::Key::F5)) ExportSceneBubbles();
  if (input.getKeyDown(engine::Key::F6)) ExportTestBubble();
}

void CardDataExport::onDestroy() {
  gui::UIObject* made[] = {UI_CardSmaple1,   UI_DanCiKaBei,  UI_DanCiKaZheng,
                           UI_DanCiKaZhengt, UI_DanCiKaBeit, UI_QingJingKaQiPao};
  for (gui::UIObject* object : made) {
    // A face may already have been disposed by another owner, so each is asked before it is
    // disposed here.
    if (object && !object->isDisposed()) object->dispose();
  }
  // With the members null, a later export call returns before it queues anything.
  UI_CardSmaple1 = nullptr;
  UI_DanCiKaBei = nullptr;
  UI_DanCiKaZheng = nullptr;
  UI_DanCiKaZhengt = nullptr;
  UI_DanCiKaBeit = nullptr;
  UI_QingJingKaQiPao = nullptr;
  // Tasks still waiting would fill and capture faces that are gone: drop
  // them. A capture already running ends by itself (it finds its face gone).
  TaskService& queue = TaskService::Instance();
  // The fill tasks and CaptureScreenUi hold plain face pointers, which do not keep a face alive.
  // The list goes by task type, so a new kind of fill task needs its own line here.
  queue.ClearTypeTask<WordInit>();
  queue.ClearTypeTask<SentenceInit>();
  queue.ClearTypeTask<TranslateWordInit>();
  queue.ClearTypeTask<TranslatePhraseInit>();
  queue.ClearTypeTask<SceneChatPopInit>();
  queue.ClearTypeTask<CaptureScreen>();
  queue.ClearTypeTask<CaptureScreenUi>();
}

// Both failures end in an empty list, so callers simply loop over nothing. With Grade "10" the
// resource is "mc10".
std::vector<std::shared_ptr<MCBaseVo>> CardDataExport::LoadProfile() const {
  std::vector<std::shared_ptr<MCBaseVo>> cards;
  const std::string name = core::format("mc{0}", Grade);
  const std::optional<std::string> text = engine::Resources::loadText(name);
  if (!text) {
    core::Log::error(core::format("{0} is missing", name));
    return cards;
  }
  try {
    MCProfile profile = ContentRecordJson::MCProfileFromText(*text);
    // Parsing finishes before the first card is moved, so malformed text leaves the list empty.
    // Shared ownership lets a queued task keep its card after this list is gone.
    for (auto& card : profile.cards) cards.push_back(std::shared_ptr<MCBaseVo>(std::move(card)));
  } catch (const std::exception& e) {
    core::Log::error(core::format("{0}: {1}", name, e.what()));
  }
  return cards;
}

// Queues the work for the cards of one type. Card is the record class, Task the fill task for it
// and Face the binding class that Task writes to.
template <class Card, class Task, class Face>
void CardDataExport::ExportCards(MCType type, Face* face, const char* suffix) {
  if (!face) return;
  bool first = true;
  for (const auto& base : LoadProfile()) {
    // The type tag selects the cards; the cast then guards against a record whose class does not
    // match its tag.
    if (base->type != type) continue;
    auto card = std::dynamic_pointer_cast<Card>(base);
    if (!card) continue;
    // The queue order is fill, wait, capture for the first matching card and fill, capture for the
    // rest. The wait must stand between the two, since the pictures are requested by the fill.
    TaskService::Instance().addTask(std::make_shared<Task>(card, face));
    // The first face waits a moment, so the pictures it asked for can arrive.
    if (first) TaskService::Instance().addTask(std::make_shared<DelayTask>(FirstCardDelayMs));
    first = false;
    // Grade "10", unit 2 and index 7 with the suffix "_word" give the folder "Card/10/2" and the
    // name "7_word".
    std::string name = std::to_string(card->index);
    name += suffix;
    QueueCapture(core::format("Card/{0}/{1}", Grade, card->unit), name, nullptr);
  }
}

void CardDataExport::ExportWordCards() { ExportCards<MCWordVo, WordInit>(MCType::Word, UI_DanCiKaZheng, "_word"); }
void CardDataExport::ExportPhraseCards() {
  ExportCards<MCPhraseVo, SentenceInit>(MCType::Phrase, UI_DanCiKaBei, "_phrase");
}
void CardDataExport::ExportWordTranslationCards() {
  ExportCards<MCWordTranslationVo, TranslateWordInit>(MCType::WordTranslation, UI_DanCiKaZhengt, "_WordTranslation");
}
void CardDataExport::ExportPhraseTranslationCards() {
  ExportCards<MCPhraseTranslationVo, TranslatePhraseInit>(MCType::PhraseTranslation, UI_DanCiKaBeit,
                                                          "_PhraseTranslation");
}

// One courseware card yields one picture per phrase, all through the same bubble. Unlike
// ExportCards, no delay is queued, as the bubble is filled with text alone.
void CardDataExport::ExportSceneBubbles() {
  if (!UI_QingJingKaQiPao) return;
  for (const auto& base : LoadProfile()) {
    auto card = std::dynamic_pointer_cast<MCCoursewareVo>(base);
    if (!card || card->type != MCType::Courseware) continue;
    for (std::size_t j = 0; j < card->phraseDatas.size(); ++j) {
      // Index 3 puts the phrase into EN3 and selects page 3 of the bubble. The file number j
      // counts from 0, so a card's first phrase becomes "0_d".
      TaskService::Instance().addTask(std::make_shared<SceneChatPopInit>(card->phraseDatas[j], UI_QingJingKaQiPao, 3));
      QueueCapture(core::format("SceneCard/{0}/{1}", Grade, card->unit), core::format("{0}_d", j), UI_QingJingKaQiPao);
    }
  }
}

// Needs no card set: a fixed phrase goes into EN2 through index 2, which checks the bubble and its
// capture alone.
void CardDataExport::ExportTestBubble() {
  if (!UI_QingJingKaQiPao) return;
  PhraseData phrase;
  phrase.en = "what are you doing?";
  TaskService::Instance().addTask(std::make_shared<SceneChatPopInit>(phrase, UI_QingJingKaQiPao, 2));
  QueueCapture("TestCard", "0_a", UI_QingJingKaQiPao);
}

// Adds the capture behind whatever already waits, so call it right after the fill it belongs to. A
// null `only` selects the whole screen.
void CardDataExport::QueueCapture(const std::string& folder, const std::string& name, gui::UIObject* only) {
  if (only)
    TaskService::Instance().addTask(std::make_shared<CaptureScreenUi>(folder, name, only));
  else
    TaskService::Instance().addTask(std::make_shared<CaptureScreen>(folder, name));
}
