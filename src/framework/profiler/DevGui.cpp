/*
 * Draws developer screens in immediate mode: each call records a control and returns the input
 * meant for it. Clicks are queued by caption and typed text by field number; a pass hands them to
 * the controls in drawing order and discards what is left. Laid-out controls take their place from
 * a cursor that runs down the screen, or across it inside a row, while controls given a rectangle
 * leave the cursor alone.
 */
#include "framework/profiler/DevGui.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/Engine.h"

namespace {

constexpr float kPadding = 6;   // each side of a laid-out control's text

int sizeOf(int fontSize) { return fontSize > 0 ? fontSize : DevGui::kDefaultFontSize; }

float heightOf(int fontSize) { return static_cast<float>(sizeOf(fontSize)) + 2 * kPadding; }

/// The byte length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
  // Tested from the highest limit down, since a lead of 0xF0 or more also passes the lower tests.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

/// The width of `text` drawn at `fontSize`: wide (East Asian) characters take a full em, the rest about half.
float widthOf(const std::string& text, int fontSize) {
  const float em = static_cast<float>(sizeOf(fontSize));
  float width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
    // At size 20, "OK" is 12 + 12 plus 12 of padding, 36 in all; one three-byte character gives 20
    // + 12 = 32.
    width += length >= 3 ? em : em * 0.6f;
    i += length;
  }
  return width + 2 * kPadding;
}

/// `text` cut to its first maxLength characters (never inside a character); 0 keeps it whole.
std::string cut(const std::string& text, int maxLength) {
  if (maxLength <= 0) return text;
  std::size_t end = 0;
  for (int count = 0; end < text.size() && count < maxLength; ++count)
    end = std::min(text.size(), end + sequenceLength(static_cast<unsigned char>(text[end])));
  return text.substr(0, end);
}

}  // namespace

void DevGui::label(DevGuiRect rect, const std::string& text) { m_controls.push_back({Kind::Label, rect, text}); }

bool DevGui::button(DevGuiRect rect, const std::string& caption) {
  m_controls.push_back({Kind::Button, rect, caption});
  // The click is used up here, so of two buttons with the same caption the first one drawn gets
  // it.
  return takeClick(caption);
}

std::string DevGui::textField(DevGuiRect rect, const std::string& text) {
  std::string shown = typedText(text);
  m_controls.push_back({Kind::TextField, rect, shown});
  return shown;
}

std::string DevGui::textArea(DevGuiRect rect, const std::string& text, int fontSize, bool wordWrap) {
  m_controls.push_back({Kind::TextArea, rect, text, fontSize, wordWrap});
  return text;
}

void DevGui::beginHorizontal() {
  if (m_rowDepth++ > 0) return;   // a row inside a row stays the one row
  m_cursorX = 0;
  m_rowHeight = 0;
}

void DevGui::endHorizontal() {
  // An end without a begin is ignored, and only the outermost end closes the row.
  if (m_rowDepth == 0 || --m_rowDepth > 0) return;
  // The next control starts below the tallest control of the row.
  m_cursorY += m_rowHeight;
  m_cursorX = 0;
  m_rowHeight = 0;
}

void DevGui::space(float pixels) {
  if (m_rowDepth > 0) {
    m_cursorX += pixels;
  } else {
    m_cursorY += pixels;
  }
}

void DevGui::layoutLabel(const std::string& text, float width) {
  const int size = m_skin.labelFontSize;
  m_controls.push_back({Kind::Label, place(width > 0 ? width : widthOf(text, size), heightOf(size)), text, size});
}

bool DevGui::layoutButton(const std::string& caption, float width) {
  const int size = m_skin.buttonFontSize;
  m_controls.push_back(
      {Kind::Button, place(width > 0 ? width : widthOf(caption, size), heightOf(size)), caption, size});
  return takeClick(caption);
}

std::string DevGui::layoutTextField(const std::string& text, int maxLength, float width) {
  const int size = m_skin.textFieldFontSize;
  // Typed text is cut as well, so the caller never gets back more than maxLength characters when a
  // limit is set.
  std::string shown = cut(typedText(text), maxLength);
  m_controls.push_back({Kind::TextField, place(width > 0 ? width : widthOf(shown, size), heightOf(size)), shown, size});
  return shown;
}

int DevGui::selectionGrid(int selected, const std::vector<std::string>& captions, int columns, float width) {
  if (captions.empty()) return selected;
  const int size = m_skin.buttonFontSize;
  // Kept between 1 and the number of captions: zero columns still give one per row, and 5 columns
  // for 3 captions give 3.
  const int perRow = std::max(1, std::min(columns, static_cast<int>(captions.size())));
  float cellWidth = 0;
  if (width > 0) {
    cellWidth = width / static_cast<float>(perRow);
  } else {
    // Without a given width, all cells are as wide as the widest caption needs.
    for (const std::string& caption : captions) cellWidth = std::max(cellWidth, widthOf(caption, size));
  }
  const float cellHeight = heightOf(size);
  // Rounds up: 5 captions at 3 per row need (5 + 2) / 3 = 2 rows.
  const int rows = (static_cast<int>(captions.size()) + perRow - 1) / perRow;
  // The grid is placed as one block, so inside a row it moves the cursor by its full width.
  const DevGuiRect grid = place(cellWidth * static_cast<float>(perRow), cellHeight * static_cast<float>(rows));

  // The first cell in the grid's order with a click queued takes it.
  for (std::size_t i = 0; i < captions.size(); ++i)
    if (takeClick(captions[i])) {
      // Chosen before the cells are recorded, so the new selection is already marked in this pass.
      selected = static_cast<int>(i);
      break;
    }
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const float column = static_cast<float>(static_cast<int>(i) % perRow);
    const float row = static_cast<float>(static_cast<int>(i) / perRow);
    Control cell{Kind::GridCell,
                 {grid.x + column * cellWidth, grid.y + row * cellHeight, cellWidth, cellHeight},
                 captions[i],
                 size};
    cell.selected = static_cast<int>(i) == selected;
    m_controls.push_back(cell);
  }
  return selected;
}

void DevGui::beginPass() {
  m_controls.clear();
  // Fields are numbered through the whole pass, across screens; beginScreen leaves this count
  // alone.
  m_fieldsDrawn = 0;
  beginScreen();
}

void DevGui::endPass() {
  // Input that no control took is dropped, so it cannot reach a control that first appears in a
  // later pass.
  m_clicks.clear();
  m_hasTyped = false;
  m_typedInto.clear();
}

void DevGui::beginScreen() {
  // Font sizes set by one screen do not carry over to the next.
  m_skin = DevGuiSkin{};
  m_cursorX = m_cursorY = 0;
  m_rowDepth = 0;
  m_rowHeight = 0;
}

DevGuiRect DevGui::place(float width, float height) {
  const DevGuiRect rect{m_cursorX, m_cursorY, width, height};
  if (m_rowDepth > 0) {
    m_cursorX += width;
    // Inside a row only the height is noted; endHorizontal moves the cursor down.
    m_rowHeight = std::max(m_rowHeight, height);
  } else {
    m_cursorY += height;
  }
  return rect;
}

std::string DevGui::typedText(const std::string& text) {
  std::string shown = text;
  if (m_hasTyped) {
    shown = m_typed;
    // Text typed without a field number goes to the first field drawn and to no other.
    m_hasTyped = false;
  }
  // The count rises for each field, typed into or not, so the numbers follow drawing order from 0.
  // Text addressed to a number wins over the general text.
  auto it = m_typedInto.find(m_fieldsDrawn++);
  if (it != m_typedInto.end()) {
    shown = std::move(it->second);
    m_typedInto.erase(it);
  }
  return shown;
}

bool DevGui::takeClick(const std::string& caption) {
  auto it = std::find(m_clicks.begin(), m_clicks.end(), caption);
  if (it == m_clicks.end()) return false;
  // Removes one click only; two queued clicks on a caption serve two controls.
  m_clicks.erase(it);
  return true;
}

const DevGui::Control* DevGui::find(const std::string& text) const {
  // Gives the first match in drawing order; the pointer holds only until the next control is
  // recorded or a pass begins.
  for (const Control& c : m_controls)
    if (c.text == text) return &c;
  return nullptr;
}

void DevGui::drawAll() {
  beginPass();
  for (DevGuiScreen* screen : engine::Engine::current().findObjectsOfType<DevGuiScreen>()) {
    // Each screen lays out from the top left corner again, while its controls join the same list.
    beginScreen();
    screen->onGUI(*this);
  }
  endPass();
}
