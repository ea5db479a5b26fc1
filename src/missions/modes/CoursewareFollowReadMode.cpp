/*
 * Holds the courseware clock shortly before the current line ends and then raises that line for
 * the child.
 */
#include "missions/modes/CoursewareFollowReadMode.h"

#include "courseware/behaviours/AudioBehaviors.h"

void CoursewareFollowReadMode::Init(CoursewareTimeline* value) {
  CoursewareGameMode::Init(value);
  // The direct read of an earlier game muted the same lines.
  for (DialogueLineBehavior* line : lines) line->SetAudioMuted(false);
}

bool CoursewareFollowReadMode::CheckLineStop() {
  CoursewareTimeline* tl = Timeline();
  DialogueLineBehavior* line = GetCurrentLine();
  if (!tl || !line) return false;
  if (tl->GetCurrentFrame() + TriggerLeadFrames != line->GetEndFrame()) return false;
  // Paused before the event goes out, so a score answered from inside a listener can resume a
  // clock that is already stopped.
  Pause();
  TriggerLine();
  return true;
}
