/*
 * Prepares the UI packages and the loader class on start, then waits for a button press that
 * writes one layout file per scene name. Each pass of the saving loop builds its own instance of
 * the template, reads it into a MapData, writes the JSON and disposes the instance. The start step
 * has to run before the first press, because the template is created from a package registered
 * there.
 */
#include "content/tools/EditorUIData.h"

#include <memory>

#include "content/icons/MyGLoader.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/UtilsFile.h"
#include "framework/utils/UtilsValues.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "ui/ViewCom/ViewComBinder.h"

void EditorUIData::onStart() {
  for (const char* package : {"UI/Maps", "UI/Animations", "UI/Fonts", "UI/ViewCom"}) gui::UIPackage::addPackage(package);
  gui::UIRoot::inst().setContentScaleFactor(1080, 1920);
  gui::UIObjectFactory::setLoaderExtension([] { return std::make_unique<MyGLoader>(); });
  ViewCom::ViewComBinder::BindAll();
}

void EditorUIData::onGUI(DevGui& gui) {
  if (gui.button({0, 0, 200, 200}, "保存")) Save();
}

void EditorUIData::Save() {
  const std::string folder = engine::AppEnvironment::persistentDataPath();
  for (const std::string& name : scene) {
    gui::UIObject* object = gui::UIPackage::createObject(TemplatePackage, TemplateItem);
    auto* com = dynamic_cast<gui::UIComponent*>(object);
    // The cast gives null both when nothing was created and when the item is no component; only
    // the second case leaves an object to dispose.
    if (!com) {
      if (object) object->dispose();
      continue;
    }
    const MapData data = GetMapData(*com, name);
    Utils::CreateFile(folder, name + ".txt", JsonDataExtension::JsonTransferString(data));
    core::Log::info(core::format("{0}/{1}.txt", folder, name));
    com->dispose();
  }
}

MapData EditorUIData::GetMapData(const gui::UIComponent& com, const std::string&) {
  MapData data;
  data.width = static_cast<int>(com.width());
  data.height = static_cast<int>(com.height());
  const int count = com.numChildren();
  for (int i = 0; i < count; ++i) {
    // A gap in the numbering is skipped and the id keeps the number of the name: "sing0" and
    // "sing2" give the ids "0" and "2".
    if (gui::UIObject* stop = com.getChild(core::format("sing{0}", i))) {
      data.mapCardDatas.push_back(
          MapCardDataEditor{std::to_string(i), Utils::Vector2ToString(glm::vec2(stop->x(), stop->y()), "f0")});
    }
  }
  for (int i = 0; i < count; ++i) {
    std::string name = core::format("bg{0}", i);
    if (com.getChild(name)) data.backGroundDatas.push_back(std::move(name));
  }
  return data;
}
