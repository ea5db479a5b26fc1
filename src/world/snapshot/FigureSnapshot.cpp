/*
 * Films one figure at a time with the crop camera into an off-screen target and saves the pixels
 * as PNG files. A derived tool calls SetUpCapture once and LoadFigure for each figure; when the
 * package arrives the figure is built, its shaders are refreshed and the tool's onBuilt runs. The
 * tool then starts ScheduleAnimation, whose timers call its Snapshot, which ends in TakePicture,
 * and its SwitchAnimation, which moves the run on. The figure, its package and its animator are
 * replaced together by the next load.
 */
#include "world/snapshot/FigureSnapshot.h"

#include <algorithm>
#include <filesystem>

#include "content/TemplateInstance.h"
#include "content/loader/ResourcesLoadManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "server/services/EncryptDefine.h"
#include "world/snapshot/SnapshotFolders.h"

FigureSnapshot::~FigureSnapshot() = default;

float FigureSnapshot::LengthOf(const std::string& clipName) const {
  auto it = animationLength.find(clipName);
  const float length = it == animationLength.end() ? 0.0f : it->second;
  // A clip of 0.4 s gives 1 and one of 7.5 s gives 3; an unlisted clip enters as 0 and also gives
  // 1, so the timers never get a zero interval.
  return std::clamp(length, 1.0f, 3.0f);
}

void FigureSnapshot::onDestroy() {
  CancelTimers();
  DropFigure();
}

void FigureSnapshot::SetUpCapture() {
  if (!engine::AppEnvironment::makeFolders(dir)) core::Log::error(core::format("cannot make the folder {0}", dir));
  renderTexture = std::make_shared<engine::RenderTexture>(pictureWidth, pictureHeight, 32);
  texture2D = engine::Texture::create(pictureWidth, pictureHeight, engine::TextureFormat::RGBA32);
  if (engine::Camera* camera = cropCamera.get()) {
    camera->setTargetTexture(renderTexture);
  } else {
    core::Log::error("the snapshot tool has no camera: its pictures show an empty target");
  }
}

void FigureSnapshot::DropFigure() {
  // The object goes before the package it was built from, and one already being destroyed is not
  // destroyed again.
  if (engine::SceneObject* figure = gameObject.get(); figure && !figure->isDestroying()) engine().destroy(*figure);
  gameObject.reset();
  animator.reset();
  if (humanBundle) humanBundle->unload(true);
  humanBundle.reset();
}

void FigureSnapshot::LoadFigure(const std::string& url, std::function<void()> onBuilt) {
  DropFigure();
  // Each request takes a new number and a callback counts only while its number is the newest: if
  // load 2 starts before load 1 arrives, package 1 finds 1 against 2 and is ignored.
  const int ticket = ++m_loadTicket;
  core::WeakRef<FigureSnapshot> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
      url, true, EncryptDefine::animal,
      [self, ticket, url, onBuilt = std::move(onBuilt)](std::shared_ptr<engine::ContentPackage> package) {
        FigureSnapshot* tool = self.get();
        if (tool && tool->m_loadTicket == ticket) tool->OnFigureArrived(url, std::move(package), onBuilt);
      });
}

void FigureSnapshot::OnFigureArrived(const std::string& url, std::shared_ptr<engine::ContentPackage> package,
                                     const std::function<void()>& onBuilt) {
  if (!package) {
    core::Log::error(core::format("{0} could not be loaded: the snapshot run stops", url));
    Finish(true);
    return;
  }
  // Kept before the figure is built, so that DropFigure can unload the package even when building
  // fails.
  humanBundle = package;
  const engine::ContentAsset* asset = package->firstOfType(engine::ContentAssetType::Template);
  engine::SceneObject* figure = asset ? TemplateInstance::Instantiate(*package, asset->name) : nullptr;
  engine::Animator* figureAnimator = figure ? figure->getComponentInChildren<engine::Animator>() : nullptr;
  if (!figureAnimator) {
    core::Log::error(core::format("{0} holds no figure with an animator: the snapshot run stops", url));
    // This object was never stored in gameObject, so DropFigure would not find it.
    if (figure) engine().destroy(*figure);
    Finish(true);
    return;
  }
  gameObject = figure;
  // The overrides of UpdateShader read the figure from gameObject, which must therefore be set
  // first.
  UpdateShader();
  animator = figureAnimator;
  // Comes last because it reads animator and may itself start the next load, which drops this
  // figure.
  onBuilt();
}

void FigureSnapshot::GetAnimationsLength() {
  animationLength.clear();
  engine::Animator* current = animator.get();
  if (!current || !current->controller()) return;
  // When two clips share a name, the first one's length stays.
  for (const auto& clip : current->controller()->clips()) animationLength.emplace(clip.name, clip.length);
}

void FigureSnapshot::ScheduleAnimation(float length) {
  CancelTimers();
  core::WeakRef<FigureSnapshot> self(this);
  m_switchTimer = Timer::Register(
      length, [self] {
        if (auto* tool = self.get()) tool->SwitchAnimation();
      },
      false, nullptr, false, this);
  // This timer repeats: for a length of 2 s it fires at 0.6, 1.2 and 1.8 s, and the switch at 2 s
  // has to cancel it before a fourth picture at 2.4 s.
  m_pictureTimer = Timer::Register(
      0.3f * length, [self] {
        if (auto* tool = self.get()) tool->Snapshot();
      },
      true, nullptr, false, this);
}

void FigureSnapshot::CancelTimers() {
  Timer::Cancel(m_switchTimer);
  Timer::Cancel(m_pictureTimer);
  m_switchTimer.reset();
  m_pictureTimer.reset();
}

void FigureSnapshot::TakePicture(const std::string& fileName) {
  if (!renderTexture) return;
  if (engine::Camera* camera = cropCamera.get()) camera->render();
  texture2D = renderTexture->readPixels();
  texture2D->apply();
  // The stamp counts whole seconds and an animation's pictures come 0.3 to
  // 0.9 s apart: a picture never replaces one taken before, it is numbered.
  std::string name = fileName;
  // The number is added to the original name, so a taken "a" is followed by "a_2" and "a_3", not
  // "a_2_3".
  for (int n = 2; std::filesystem::exists(dir + "/" + name + ".png"); ++n) name = core::format("{0}_{1}", fileName, n);
  if (SnapshotFolders::WritePNG(dir, name, texture2D) && onPictureWritten) onPictureWritten(dir + "/" + name + ".png");
}
