#include "missions/GradePopup.h"

#include <any>
#include <memory>
#include <utility>

#include "content/KnowledgeLibrary.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Statics.h"
#include "platform/gui/EventListener.h"
#include "ui/ViewCom/UI_1nj1.h"

namespace {
core::WeakRef<GradePopup> g_current;
bool g_resetRegistered = false;
}  // namespace

GradePopup* GradePopup::Show(int seletedGrade, Callback selectedCallback) {
  core::registerResetOnce(g_resetRegistered, [] { g_current = {}; });
  ViewCom::UI_GradePopup* ui = ViewCom::UI_GradePopup::CreateInstance();
  if (!ui) return nullptr;
  GradePopup& popup = ui->own(std::unique_ptr<GradePopup>(new GradePopup()));
  popup.UI_GradePopup = ui;
  popup.m_selectedCallback = std::move(selectedCallback);
  popup.m_seletedGrade = seletedGrade;
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::ui);
  g_current = &popup;

  core::WeakRef<GradePopup> self(&popup);
  if (ui->Close)
    ui->Close->onClick().add(gui::EventHandler([self](gui::EventContext&) {
      if (GradePopup* p = self.get()) p->Close();
    }));
  if (gui::UIList* grades = ui->Grades) {
    grades->setVirtual();
    grades->itemRenderer = [self](int index, gui::UIObject& item) {
      if (GradePopup* p = self.get()) p->RenderItem(index, item);
    };
    grades->onClickItem().add(gui::EventHandler([self](gui::EventContext& context) {
      if (GradePopup* p = self.get()) p->OnClickItem(context);
    }));
    const auto& datas = KnowledgeLibrary::gradeData().datas;
    grades->setNumItems(static_cast<int>(datas.size()));
    // A later grade would open below the card's edge; bring its row into view.
    for (std::size_t i = 0; i < datas.size(); ++i)
      if (datas[i].id == seletedGrade) {
        grades->scrollToView(static_cast<int>(i));
        break;
      }
  }
  return &popup;
}

GradePopup* GradePopup::Current() { return g_current.get(); }

void GradePopup::RenderItem(int index, gui::UIObject& item) {
  const auto& datas = KnowledgeLibrary::gradeData().datas;
  if (index < 0 || index >= static_cast<int>(datas.size())) return;
  const GradeData& grade = datas[index];
  const bool selected = grade.id == m_seletedGrade;
  // The list marks the row it last clicked; the picker marks the grade it was opened on.
  if (auto* row = dynamic_cast<ViewCom::UI_1nj1*>(&item)) {
    row->setSelected(selected);
    if (row->c1) row->c1->setSelectedIndex(selected ? 1 : 0);
    if (row->title1) row->title1->setText(grade.title);
    if (row->title2) row->title2->setText(grade.title);
  }
  item.setData(index);
}

void GradePopup::OnClickItem(gui::EventContext& context) {
  auto* row = context.data.has_value() ? std::any_cast<gui::UIObject*>(&context.data) : nullptr;
  const int* index = row && *row ? std::any_cast<int>(&(*row)->data()) : nullptr;
  if (!index) return;
  const auto& datas = KnowledgeLibrary::gradeData().datas;
  // The profile is read once per run, but a row must never index past it.
  if (*index < 0 || *index >= static_cast<int>(datas.size())) return;
  Select(datas[*index].id);
}

bool GradePopup::takeDown() {
  ViewCom::UI_GradePopup* ui = UI_GradePopup.get();
  if (!ui || ui->isDisposed()) return false;
  if (g_current.get() == this) g_current = {};
  UIManager::Instance().remove(ui);
  // This object is freed with its component at the end of the frame.
  ui->dispose();
  return true;
}

void GradePopup::Select(int gradeId) {
  // Closed first, so a callback that opens the picker again finds this one gone.
  auto callback = std::move(m_selectedCallback);
  m_selectedCallback = nullptr;
  if (!takeDown()) return;
  if (callback) callback(gradeId);
}

void GradePopup::Close() { takeDown(); }
