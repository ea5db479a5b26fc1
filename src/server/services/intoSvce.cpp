/*
 * Puts the configured build identifier into the form at construction.
 */
#include "server/services/intoSvce.h"

#include "platform/core/Config.h"

intoSvce::intoSvce() { form.AddField("build_id", core::Config::text("GAME_TEST_BUILD_ID", "test_build_id")); }
