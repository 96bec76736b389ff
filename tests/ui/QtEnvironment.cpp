/*
 * Registers a Qt application environment named test_ui as a global test environment for this test
 * program.
 */
#include "support/MultimediaLeakSuppressions.h"
#include "support/QtApplicationEnvironment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new quillan::test::QtApplicationEnvironment("test_ui"));

} // namespace
