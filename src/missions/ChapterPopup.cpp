/*
 * Takes the callback by value and moves it into its member.
 */
#include "missions/ChapterPopup.h"

#include <utility>

ChapterPopup::ChapterPopup(gui::UIObject* /*gObject*/, Callback selected, int selectedGrade)
    : m_selectedGrade(selectedGrade), m_selected(std::move(selected)) {}
