/*
 * Reads and writes the selected grade id straight through engine::Settings under one key; the
 * model keeps no copy.
 */
#include "server/scan/ScanCodeProxy.h"

#include "framework/utils/PlayerPrefsDefine.h"
#include "platform/engine/Settings.h"

int ScanCodeModel::SelectGradeID() const {
  return static_cast<int>(engine::Settings::getInt(PlayerPrefsDefine::LAST_SELECT_GRADE_ID, DEFAULT_GRADE_ID));
}

void ScanCodeModel::SelectGradeID(int id) { engine::Settings::setInt(PlayerPrefsDefine::LAST_SELECT_GRADE_ID, id); }
