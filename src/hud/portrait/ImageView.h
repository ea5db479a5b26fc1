#pragma once
// The portrait chooser's logic: a looping strip of the ten figures of the
// child's sex, the large 3D view of the present portrait or of the one
// tapped, and on leaving (Back or the back key) the upload of the last
// figure tapped, then the home hub. Nothing is sent when no figure was
// tapped. The upload's reply comes after the chooser has gone, so its
// handlers reach no view: 200 stores the name in the user record, any other
// end shows a toast.
//
// Only the twenty figure names ever go into a package path or a picture
// address: a stored head_md5 that is none of them shows the first figure of
// the child's sex instead.

#include <string>
#include <vector>

#include "hud/portrait/AvatarFigureLoader.h"
#include "hud/portrait/ImageProxy.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"

class ImageUI;

class ImageView : public ProxyView<ImageProxy> {
  AvatarFigureLoader m_figures;                        // first: the figure and package fields below are its

 public:
  explicit ImageView(ImageUI* view);                   // binds the strip and Back, shows the present portrait

  ImageUI* m_view;                                     // the window, which owns this view
  std::vector<std::string> BoyList;                    // "b1" .. "b10"
  std::vector<std::string> GirlList;                   // "g1" .. "g10"
  const std::vector<std::string>* CurrentList = nullptr;   // by the child's sex
  std::string currentHead;                             // tapped during this visit; empty until the first tap
  core::WeakRef<engine::SceneObject>& SelectRoleGrade;     // the figure shown, or none
  std::shared_ptr<engine::ContentPackage>& assetBundle;    // the shown figure's package
  std::shared_ptr<engine::ContentPackage>& dependenciesBundle;   // "avatar/toonkid.ab"

  void update() override {}
  void destroy() override;                             // lets go of the back key

  void onChange(gui::EventContext&);                   // empties the strip
  void LoadAvatarFromBundle(const std::string& bundleName);   // shows that figure when its packages arrive
  void UnLoadAvatar(bool clearDependencies);           // the figure's package (and the shared one)

 private:
  void RenderRole(int index, gui::UIObject& item);
  void OnClickRole(gui::EventContext& context);
  void OnFigure(engine::SceneObject* figure);
  void OnBackClick(gui::EventContext&) { OnBackKeyBorad(); }
  void OnBackKeyBorad();                               // leaves: upload, unload, hub, close
  static void UploadAvatar(const std::string& head);

  bool m_left = false;                                 // leaving has begun
};
