/*
 * Sets the flag once, when the component awakes.
 */
#include "framework/startup/DontDestoryMono.h"

#include "platform/engine/SceneObject.h"

void DontDestoryMono::onAwake() { sceneObject().setSurvivesSceneLoads(true); }
