#pragma once
// The developer test mode with its F5/F6 switch, for one scope: evaluations
// are skipped and every answer is judged by the switch (win or lose).

#include "framework/startup/StartupUI.h"

struct TestMode {
  explicit TestMode(bool win) {
    StartupUI::IsTest = true;
    StartupUI::WinOrLose = win;
  }
  ~TestMode() {
    StartupUI::IsTest = false;
    StartupUI::WinOrLose = true;
  }
  TestMode(const TestMode&) = delete;
  TestMode& operator=(const TestMode&) = delete;
};
