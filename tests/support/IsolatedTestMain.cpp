#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Points the user's application-data directory at a fresh temporary folder before any test can
// read it, so no test (nor any program a test starts) touches the real shared folder.
int main (int argc, char** argv)
{
    // A unique name: ctest runs several test processes at once.
    const brevalon::test::TemporaryFolder configHome;
    setenv ("XDG_CONFIG_HOME", configHome.get().getFullPathName().toRawUTF8(), 1);

    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
