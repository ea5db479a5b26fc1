#pragma once
// One named queue of ActionTaskService: a TaskService with nothing added.

#include "framework/tasks/TaskService.h"

class TaskServer : public TaskService {};
