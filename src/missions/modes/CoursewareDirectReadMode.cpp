/*
 * Adds to the base game a stop inside each line, where the child takes over, and a possible second
 * stop at its end.
 */
#include "missions/modes/CoursewareDirectReadMode.h"

#include "courseware/behaviours/AudioBehaviors.h"

void CoursewareDirectReadMode::Init(CoursewareTimeline* value) {
  CoursewareGameMode::Init(value);
  for (DialogueLineBehavior* line : lines) line->SetAudioMuted(true);
}

bool CoursewareDirectReadMode::CheckLineStop() {
  CoursewareTimeline* tl = Timeline();
  DialogueLineBehavior* line = GetCurrentLine();
  if (!tl || !line) return false;
  const int frame = tl->GetCurrentFrame();
  // For a line on frames 20 to 50 this stops at 23; the flag lets a resumed clock pass.
  if (frame == line->GetStartFrame() + TriggerDelayFrames && !lineTriggered) {
    Pause();
    TriggerLine();
    lineTriggered = true;
    return true;
  }
  if (frame == line->GetEndFrame() && lineTriggered) {
    Pause();
    return true;
  }
  return false;
}

void CoursewareDirectReadMode::NextTurn() {
  CoursewareGameMode::NextTurn();
  lineTriggered = false;
}
