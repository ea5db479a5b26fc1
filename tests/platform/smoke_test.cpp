/*
 * Runs the bare engine fixture through two frames, checking nothing further.
 */
#include "support/EngineTest.h"
TEST_F(EngineTest, Smoke) { frames(2); }
