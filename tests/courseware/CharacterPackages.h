#pragma once
// Hand-made character packages for tests: a humanoid (a small biped rig
// with the usual bone names and the hand, back and take anchors, an
// animator with a body and a face layer whose states carry their
// CharacterStateMachineBehaviour), an animal, and a dependency package.
// Serve them on the loopback store with scrambledPath / scrambledBody, as
// the store keeps character packages.
//
// Humanoid body states, in order: "stand_idle1" and "stand_idle2" (idle,
// Stand), "sit_idle" (idle, Sit), "walk" (walking, Stand), "wave" (other,
// Stand). Face states: "face_idle1", "face_idle2" (idle, Emotion),
// "face_happy" (happy, Emotion). The animal: "trot" (walking, Stand) and
// "graze" (idle, Stand), no face states.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/ContentPackage.h"
#include "server/services/MD5Util.h"
#include "support/PackageBuilder.h"

namespace CharacterPackages {

inline nlohmann::json stateOf(const std::string& clip, int category, int pose) {
  return {{"name", clip},
          {"clip", clip},
          {"length", 1.0},
          {"descriptions",
           nlohmann::json::array({{{"kind", "CharacterStateMachineBehaviour"},
                                   {"clipName", clip},
                                   {"category", category},
                                   {"pose", pose}}})}};
}

/// The humanoid's animator controller: layer 0 "Body" on "bodyHash", layer 1 "Face" on "faceHash".
inline std::string humanoidController() {
  nlohmann::json body = nlohmann::json::array({stateOf("stand_idle1", 1, 1), stateOf("stand_idle2", 1, 1),
                                               stateOf("sit_idle", 1, 2), stateOf("walk", 3, 1),
                                               stateOf("wave", 99, 1)});
  nlohmann::json face = nlohmann::json::array({stateOf("face_idle1", 1, 99), stateOf("face_idle2", 1, 99),
                                               stateOf("face_happy", 7, 99)});
  nlohmann::json controller = {
      {"layers", nlohmann::json::array({{{"name", "Body"}, {"parameter", "bodyHash"}, {"states", body}},
                                        {{"name", "Face"}, {"parameter", "faceHash"}, {"states", face}}})}};
  return controller.dump();
}

/// The humanoid's rig: bones "Pelvis" > "Spine" > "Head", hands with their
/// anchors, "BackAnchor" and "RightHandTakeAnchor" on the spine, feet.
inline std::string humanoidTemplate() {
  return R"({"name": "Girl", "animator": {"controller": "girl_controller"},
    "children": [
      {"name": "Pelvis", "position": [0, 0.9, 0], "children": [
        {"name": "Spine", "position": [0, 0.3, 0], "children": [
          {"name": "Head", "position": [0, 0.4, 0]},
          {"name": "BackAnchor", "position": [0, 0.1, -0.2]},
          {"name": "RightHandTakeAnchor", "position": [0.1, 0.1, 0.3]},
          {"name": "LeftHand", "position": [-0.4, 0, 0], "children": [{"name": "LeftHandAnchor"}]},
          {"name": "RightHand", "position": [0.4, 0, 0], "children": [{"name": "RightHandAnchor"}]}]},
        {"name": "LeftFoot", "position": [-0.1, -0.9, 0]},
        {"name": "RightFoot", "position": [0.1, -0.9, 0]}]},
      {"name": "Body", "renderer": {"bounds": {"center": [0, 0.8, 0], "size": [0.5, 1.6, 0.3]}}}]})";
}

/// The humanoid package: its template first, then its controller.
inline std::string humanoidPackage() {
  return PackageBuilder()
      .add("girl", "template", "girl.template.json", humanoidTemplate())
      .add("girl_controller", "controller", "girl.controller.json", humanoidController())
      .build();
}

/// The animal's controller: one body layer, no face states.
inline std::string animalController() {
  nlohmann::json body = nlohmann::json::array({stateOf("trot", 3, 1), stateOf("graze", 1, 1)});
  nlohmann::json controller = {
      {"layers", nlohmann::json::array({{{"name", "Body"}, {"parameter", "bodyHash"}, {"states", body}},
                                        {{"name", "Face"}, {"parameter", "faceHash"},
                                         {"states", nlohmann::json::array({{{"name", "none"}}})}}})}};
  return controller.dump();
}

/// The animal package: a dog with a body box.
inline std::string animalPackage() {
  return PackageBuilder()
      .add("dog", "template", "dog.template.json",
           R"({"name": "Dog", "animator": {"controller": "dog_controller"},
               "children": [{"name": "Body", "renderer": {"bounds": {"center": [0, 0.3, 0], "size": [0.3, 0.6, 0.8]}}}]})")
      .add("dog_controller", "controller", "dog.controller.json", animalController())
      .build();
}

/// A dependency package: shared data only (what it holds is not looked at).
inline std::string dependencyPackage(const std::string& tag = "shared") {
  return PackageBuilder().add(tag, "data", tag + ".json", R"({"shared": true})").build();
}

/// The store path of a scrambled package of `url`.
inline std::string scrambledPath(const std::string& url) {
  std::string path = "android2018/encrypt/";
  path += MD5Util::MD5Encrypt(url);
  return path;
}

/// What the store serves for the scrambled package `bytes` of `url`: junk first.
inline std::string scrambledBody(const std::string& url, const std::string& bytes) {
  auto junk = engine::ContentPackage::bundleJunk(url);
  std::string body(junk.begin(), junk.end());
  body += bytes;
  return body;
}

}  // namespace CharacterPackages
