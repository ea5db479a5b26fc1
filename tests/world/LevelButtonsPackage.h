#pragma once
// The guide tests' set-up: package ViewCom with its classes, and the small
// "LevelButtons" fixture package whose "gkbtn" stands in for the course
// map's level buttons (tests/fixtures/ui/LevelButtons.json).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/gui/UIPackage.h"
#include "ui/ViewCom/ViewComBinder.h"

inline void addGuidePackages() {
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  ViewCom::ViewComBinder::BindAll();
  const auto fixture = std::filesystem::path(__FILE__).parent_path() / "../fixtures/ui/LevelButtons.json";
  std::ifstream in(fixture);
  ASSERT_TRUE(in) << fixture;
  ASSERT_NE(gui::UIPackage::addPackageFromJson(nlohmann::json::parse(in), "LevelButtons"), nullptr);
}
