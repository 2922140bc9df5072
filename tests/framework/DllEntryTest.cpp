// The entry point keeps the module's own application object aside while the host's is in use.
#include "DllEntry.h"
#include "Forms.h"

#include <gtest/gtest.h>

namespace {

// SetUp keeps the global Application pointer and TearDown puts it back, so a test that points
// Application at FHost, a fixture member, leaves no pointer to it for the tests after.
class DllEntry : public ::testing::Test {
protected:
    void SetUp() override { FOwn = Application; }
    void TearDown() override { Application = FOwn; }
    TApplication* FOwn = nullptr;
    TApplication FHost;
};

TEST_F(DllEntry, DetachRestoresTheOwnApplicationAfterTheHostsWasAdopted)
{
    EXPECT_EQ(DllEntryPoint(nullptr, DLL_PROCESS_ATTACH, nullptr), 1);
    // Attaching stores the Application that was current then, the module's own, for the detach to
    // restore.
    EXPECT_EQ(DllSavedApplication(), FOwn);

    Application = &FHost; // what MyMDIWindow does
    EXPECT_EQ(DllEntryPoint(nullptr, DLL_PROCESS_DETACH, nullptr), 1);
    EXPECT_EQ(Application, FOwn);
}

TEST_F(DllEntry, ThreadReasonsChangeNothing)
{
    DllEntryPoint(nullptr, DLL_PROCESS_ATTACH, nullptr);
    Application = &FHost;
    for (unsigned reason : {DLL_THREAD_ATTACH, DLL_THREAD_DETACH}) {
        SCOPED_TRACE(reason);
        EXPECT_EQ(DllEntryPoint(nullptr, reason, nullptr), 1);
        EXPECT_EQ(Application, &FHost);
        EXPECT_EQ(DllSavedApplication(), FOwn);
    }
}

} // namespace
