#pragma once
// The question-and-answer card's command: how the course map, the unit list
// and the HUD reach the card, whether or not its window is open. One
// instance (inst) for the run. Model operations change the model and
// refresh the group; question operations go to the variant view of the
// window and do nothing while there is no window.

#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/WordData.h"
#include "exercises/QAndACardProxy.h"

class QAndACardCmd : public QAndACardProxy {
 public:
  QAndACardCmd() : QAndACardProxy(false) {}
  static QAndACardCmd& inst();                         // made on first use, reset with the statics

  void SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<WordData> vo);   // the card and its word; refresh
  void SetDecreaseLife(float life, float totalLife);   // the life bar; refresh
  void QAInit(const std::string& question, ContentRef<WordData> cardDataBase);   // a spoken-answer question
  void SpeechResult(bool boo);                         // the spoken answer's line, right or in red
  void ChoiceInit(const std::string& question, ContentRef<WordData> cardDataBase,
                  const std::vector<ContentRef<WordData>>& cardDataBases);   // a pick-one-of-four question
  void execute() { refresh(); }                        // redraw request
};
