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
// so a face is captured before the next card fills it again. Captures are
// taken at the end of the frame from what the renderer drew (CaptureScreen
// for whole screens, CaptureScreenUi for the bubble drawn alone), so the
// process must install a gui::FrameReader. Several keys in one frame run in
// the order F1 ... F6. Lives on a scene object of a developer scene.

#include <memory>
#include <string>
#include <vector>

#include "content/MCProfile.h"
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
  void onDestroy() override;

 private:
  template <class Card, class Task, class Face>
  void ExportCards(MCType type, Face* face, const char* suffix);
  /// A whole-screen capture, or of `only` drawn alone when it is given.
  void QueueCapture(const std::string& folder, const std::string& name, gui::UIObject* only);
};
