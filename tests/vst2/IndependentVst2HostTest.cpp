#include "Vst2HostChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct Outcome
{
    bool passed;
    std::string what;
};

void record (void* context, int passed, const char* what)
{
    static_cast<std::vector<Outcome>*> (context)->push_back ({ passed != 0, what });
}
} // namespace

// The built VST 2.4 plug-in in a host that knows only the published VST 2.4 numbers
// (Vst2HostChecks.c): soft bypass, tail size at two rates, the latency change on a new rate.
TEST (IndependentVst2Host, BypassTailAndLatencyByTheRealOpcodes)
{
    std::vector<Outcome> outcomes;
    const int failures = vst2RunHostChecks (BREVALON_VST_FILE, record, &outcomes);
    for (const auto& outcome : outcomes)
        EXPECT_TRUE (outcome.passed) << outcome.what;
    EXPECT_EQ (failures, 0);
    EXPECT_GE (outcomes.size(), 14u) << "every check ran";
}

// The plug-in writes its user presets and settings: a private folder, removed afterwards.
int main (int argc, char** argv)
{
    std::string folder = (std::filesystem::temp_directory_path() / "brevalon-vst2-host-XXXXXX").string();
    if (mkdtemp (folder.data()) == nullptr)
        return 1;
    setenv ("XDG_CONFIG_HOME", folder.c_str(), 1);
    testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all (folder);
    return result;
}
