#pragma once
// The subsystem on whose behalf a listener was added; each event name is
// filed under the source that created its event.

enum class EventSource { Course = 0, MagicCard = 1, UI = 2, Courseware = 3 };
