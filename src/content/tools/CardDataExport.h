#pragma once
// The card-export tool of the content team: on F1 to F6 it fills the
// printable faces of one grade's magic cards, one card after another, and
// saves each filled face as a PNG file below the persistent data folder.
//
//   F1 word cards               Card/{Grade}/{unit}/{index}_word.png
//   F2 phrase cards             Card/{Grade}/{unit}/{index}_phrase.png
//   F3 word-translation cards   Card/{Grade}/{unit}/{index}_WordTranslation.png
//   F4 phrase-translation cards Card/{Grade}/{unit}/{index}_PhraseTranslation.png
//   F5 scene-card bubbles       SceneCard/{Grade}/{unit}/{j}_d.png (the bubble alone)
//   F6 a test bubble            TestCard/0_a.png (the bubble alone)
//
// Filling, waiting and capturing are tasks of the main serial task queue,
// so a face is captured before the next card fills it again; captures are
// taken at the end of the frame (the tool's late update). Several keys in
// one frame run in the order F1 ... F6. Lives on a scene object of a
// developer scene.

#include <memory>
#include <string>
#include <vector>

#include "content/MCProfile.h"
#include "framework/tasks/TaskBase.h"
#include "platform/engine/Component.h"

namespace Maps {
class UI_CardSmaple;
class UI_CardSmaple1;
class UI_DanCiKaBei;
class UI_DanCiKaBeit;
class UI_DanCiKaZheng;
class UI_DanCiKaZhengt;
class UI_QingJingKaQiPao;
}  // namespace Maps
namespace gui {
class UIObject;
}

class CardDataExport : public engine::Component {
 public:
  /// A capture of the whole screen (RGB) or of one object (with transparency), written at the end of the frame.
  class CaptureTask : public TaskBase {
   public:
    CaptureTask(core::WeakRef<CardDataExport> tool, std::string folder, std::string name, gui::UIObject* only)
        : m_tool(std::move(tool)), m_folder(std::move(folder)), m_name(std::move(name)), m_only(only) {}
    void run() override;
    /// Writes "{persistent data}/{folder}/{name}.png", making the folder; then ends the task.
    void Capture();
    std::string FilePath() const;

   private:
    core::WeakRef<CardDataExport> m_tool;
    std::string m_folder;
    std::string m_name;
    gui::UIObject* m_only;   // null: the whole screen
  };

  Maps::UI_CardSmaple* UI_CardSmaple = nullptr;   // never made
  Maps::UI_CardSmaple1* UI_CardSmaple1 = nullptr;
  Maps::UI_DanCiKaBei* UI_DanCiKaBei = nullptr;
  Maps::UI_DanCiKaZheng* UI_DanCiKaZheng = nullptr;
  Maps::UI_DanCiKaZhengt* UI_DanCiKaZhengt = nullptr;
  Maps::UI_DanCiKaBeit* UI_DanCiKaBeit = nullptr;
  Maps::UI_QingJingKaQiPao* UI_QingJingKaQiPao = nullptr;
  std::string Grade = "10";

  static constexpr unsigned FirstCardDelayMs = 500;

  /// The grade's card set, the resource "mc{Grade}"; empty (logged) when it is missing or malformed.
  std::vector<std::shared_ptr<MCBaseVo>> LoadProfile() const;
  /// What F1 ... F6 do.
  void ExportWordCards();
  void ExportPhraseCards();
  void ExportWordTranslationCards();
  void ExportPhraseTranslationCards();
  void ExportSceneBubbles();
  void ExportTestBubble();

 protected:
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;
  void onDestroy() override;

 private:
  template <class Card, class Task, class Face>
  void ExportCards(MCType type, Face* face, const char* suffix);
  void QueueCapture(const std::string& folder, const std::string& name, gui::UIObject* only);

  std::vector<std::weak_ptr<CaptureTask>> m_captures;   // waiting for the end of the frame
};
