/*
 * Photographs a numbered series of human figures of one family, each with its faces combined with
 * random standing and seated animations. The family's animation package is requested first, and
 * its answer starts LoadHuman; OnHumanBuilt then sorts the figure's states into faces and body
 * animations. SwitchAnimation is the centre of the run: it moves to the next body animation, then
 * to the next face with a new draw of body animations, then to the next figure, and finally ends
 * the run. Both animation indices start again at 0 for each figure.
 */
#include "world/snapshot/SnapshotHuman.h"

#include "content/loader/ResourcesLoadManager.h"
#include "framework/utils/ArrayExtension.h"
#include "framework/utils/SceneObjectExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "server/services/EncryptDefine.h"
#include "world/snapshot/SnapshotFolders.h"

std::string SnapshotHuman::humanID() const { return core::format("{0}{1}", humanType, humanIndex); }

// A label for file names and logs, taken from the index alone; the clip that is played comes from
// faceAnimationDatas.
std::string SnapshotHuman::faceClipName() const { return faceAnimationIndex == 0 ? "normal" : "happy"; }

std::string SnapshotHuman::combineAnimationName() const {
  const std::string body = bodyAnimationIndex < static_cast<int>(bodyAnimationDatas.size())
                               ? bodyAnimationDatas[static_cast<std::size_t>(bodyAnimationIndex)].clipName
                               : std::string();
  return body + " && " + faceClipName();
}

float SnapshotHuman::currentAnimationLength() const {
  // Past the end of the list there is no clip, so the lookup uses an empty name.
  if (bodyAnimationIndex >= static_cast<int>(bodyAnimationDatas.size())) return LengthOf("");
  return LengthOf(bodyAnimationDatas[static_cast<std::size_t>(bodyAnimationIndex)].clipName);
}

// Never below 1, so a figure without any face record still gets one round of body animations.
int SnapshotHuman::FaceCount() const { return std::max<int>(1, static_cast<int>(faceAnimationDatas.size())); }

int SnapshotHuman::total() const { return FaceCount() * (standAnimationCount + sitAnimationCount); }

int SnapshotHuman::current() const {
  // Counts from 1 through the bodies of each face in turn: with 5 body animations planned per
  // face, the third body (index 2) of the second face (index 1) is 2 + 1 * 5 + 1 = 8, out of 10
  // for two faces.
  return bodyAnimationIndex + faceAnimationIndex * (standAnimationCount + sitAnimationCount) + 1;
}

void SnapshotHuman::onStart() {
  dir = SnapshotFolders::Root() + "/human/" + humanType;
  if (!SnapshotFolders::IsPlainName(humanType)) {
    // The family names the output folder: anything else would write outside the root.
    core::Log::error(core::format("\"{0}\" is no plain family name: no snapshot is taken", humanType));
    Finish(true);
    return;
  }
  SetUpCapture();
  core::WeakRef<SnapshotHuman> self(this);
  // Copied so that the callback names the family this request was made for, even if humanType
  // changes meanwhile.
  const std::string family = humanType;
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
      core::format("humanoid/{0}_anim.ab", humanType), true, EncryptDefine::animal,
      [self, family](std::shared_ptr<engine::ContentPackage> package) {
        SnapshotHuman* tool = self.get();
        if (!tool) return;
        // A missing animation package is kept as none: the figures may still carry their own clips.
        if (!package) core::Log::error(core::format("humanoid/{0}_anim.ab could not be loaded", family));
        // An entry already stored for this family is kept and the new package is let go.
        tool->dependencies.try_emplace(family, std::move(package));
        // The first figure is requested only here, once the animation package has answered,
        // whether or not it could be loaded.
        tool->LoadHuman();
      });
}

void SnapshotHuman::LoadHuman() {
  core::WeakRef<SnapshotHuman> self(this);
  LoadFigure(core::format("humanoid/{0}.ab", humanID()), [self] {
    if (auto* tool = self.get()) tool->OnHumanBuilt();
  });
}

void SnapshotHuman::OnHumanBuilt() {
  allBehaviours.clear();
  for (auto& record : CharacterStateMachineBehaviour::FromAnimator(*animator.get())) {
    // Both tests respect case: "AGIA" counts only at the start of the name, "fall" anywhere in it.
    if (record.clipName.starts_with("AGIA") || record.clipName.find("fall") != std::string::npos) continue;
    allBehaviours.push_back(std::move(record));
  }
  // The order matters: both picks read allBehaviours filled above, and StartAnimation needs the
  // chosen bodies and their lengths.
  GetRunFaceAnimation();
  GetRunBodyAnimation();
  GetAnimationsLength();
  StartAnimation();
}

void SnapshotHuman::UpdateShader() {
  if (engine::SceneObject* figure = gameObject.get()) SceneObjectExtension::RefreshShader(*figure);
}

void SnapshotHuman::GetRunFaceAnimation() {
  faceAnimationIndex = 0;
  faceAnimationDatas.clear();
  const CharacterStateMachineBehaviour* neutral = nullptr;
  const CharacterStateMachineBehaviour* happy = nullptr;
  for (const auto& record : allBehaviours) {
    if (record.pose != AnimationPose::Emotion) continue;
    // The neutral face is simply the first Emotion record, whatever its clip is called. The
    // pointers stay valid because allBehaviours does not change during the loop.
    if (!neutral) neutral = &record;
    if (!happy && record.clipName.find("happy") != std::string::npos) happy = &record;
  }
  // A figure without such a face is photographed with the faces it has.
  if (neutral) faceAnimationDatas.push_back(*neutral);
  if (happy) faceAnimationDatas.push_back(*happy);
}

void SnapshotHuman::GetRunBodyAnimation() {
  // SwitchAnimation relies on this reset when it draws again for the next face, as the index then
  // stands past the end of the old list.
  bodyAnimationIndex = 0;
  bodyAnimationDatas.clear();
  std::vector<CharacterStateMachineBehaviour> stand, sit;
  for (const auto& record : allBehaviours) {
    if (record.pose == AnimationPose::Stand) stand.push_back(record);
    if (record.pose == AnimationPose::Sit) sit.push_back(record);
  }
  // Standing and seated states are drawn separately, so neither takes the other's places, and the
  // standing ones come first.
  for (const auto& record : ArrayExtension::SubArray(ArrayExtension::OrderRandom(stand), 0, standAnimationCount))
    bodyAnimationDatas.push_back(record);
  for (const auto& record : ArrayExtension::SubArray(ArrayExtension::OrderRandom(sit), 0, sitAnimationCount))
    bodyAnimationDatas.push_back(record);
}

bool SnapshotHuman::StartAnimation() {
  if (bodyAnimationDatas.empty()) {
    // Nothing to play in this face: go on as if its animations were done.
    core::Log::error(core::format("{0} has no standing or seated animation", humanID()));
    // SwitchAnimation and this method call each other here until the faces run out. With two faces
    // and no bodies, the first call moves to face 1, the second finds no face left and goes on to
    // the next figure.
    SwitchAnimation();
    // Tells SwitchAnimation to log no progress, since the run has already moved on.
    return false;
  }
  if (engine::Animator* current = animator.get())
    current->setInteger(SET_BODY_ANIMATION_HASH,
                        engine::Animator::stringToHash(
                            bodyAnimationDatas[static_cast<std::size_t>(bodyAnimationIndex)].clipName));
  ScheduleAnimation(currentAnimationLength());
  return true;
}

void SnapshotHuman::SwitchFaceAnimation() {
  // Advanced before the parameter is set, so the animator first receives a face at index 1; the
  // face at index 0 is not sent to it.
  ++faceAnimationIndex;
  if (faceAnimationIndex >= static_cast<int>(faceAnimationDatas.size())) return;   // the only face stays
  if (engine::Animator* current = animator.get())
    current->setInteger(SET_FACE_ANIMATION_HASH,
                        engine::Animator::stringToHash(
                            faceAnimationDatas[static_cast<std::size_t>(faceAnimationIndex)].clipName));
}

void SnapshotHuman::SwitchAnimation() {
  CancelTimers();
  ++bodyAnimationIndex;
  if (bodyAnimationIndex >= static_cast<int>(bodyAnimationDatas.size())) {
    // With one face, 0 + 1 reaches FaceCount at once and the figure is finished after a single
    // round.
    if (faceAnimationIndex + 1 >= FaceCount()) {
      core::Log::info(core::format("{0}{1} Snapshot Over", humanType, humanIndex));
      // humanCount holds the figures still to do and is tested only after one is finished: from
      // index 1 with a count of 3, figures 1, 2 and 3 are taken, and a count of 0 still takes one.
      --humanCount;
      if (humanCount > 0) {
        ++humanIndex;
        LoadHuman();
      } else {
        Finish();
      }
      return;
    }
    SwitchFaceAnimation();
    GetRunBodyAnimation();
  }
  if (StartAnimation()) DisplayProgress();
}

void SnapshotHuman::DisplayProgress() {
  core::Log::info(core::format("{0} {1} {2}", humanID(), combineAnimationName(), progress()));
}

void SnapshotHuman::Snapshot() {
  // A body clip "idle" with the first face gives "{humanID}_idle && normal_{stamp}"; separators in
  // the clip name are replaced, so the file stays in the family's folder.
  TakePicture(core::format("{0}_{1}_{2}", humanID(), SnapshotFolders::FileNamePart(combineAnimationName()),
                           SnapshotFolders::GetTimeStamp()));
}
