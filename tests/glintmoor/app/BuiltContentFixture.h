#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

#include "glintmoor/app/ResourceIds.h"
#include "support/TempDir.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/ResourceTestSupport.h"

namespace ZuboTest {

// The content folder that the build makes, read through the real resource manager: the manifest
// is loaded for every test; LoadGroups loads groups and fills their id variables.
class BuiltContentFixture : public ::testing::Test {
protected:
    static inline const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kContent / "properties/resources.xml")) << kContent;
        Tovi::Platform::Paths::SetUserDir(user.Path());
        Tovi::Platform::Paths::SetContentDir(kContent);
        ASSERT_TRUE(Manager().LoadManifest("properties\\resources.xml")) << Manager().ErrorText();
    }
    void TearDown() override {
        // The id variables point into this fixture's resource manager.
        Tovi::ClearResourceVariables();
        Tovi::Platform::Paths::SetUserDir({});
        Tovi::Platform::Paths::SetContentDir({});
    }
    Tovi::ResourceManager& Manager() { return *app.mResourceManager; }
    void LoadGroups(std::initializer_list<const char*> groups) {
        for (const char* group : groups) {
            ASSERT_TRUE(Manager().LoadGroup(group)) << group << ": " << Manager().ErrorText();
            ASSERT_TRUE(Tovi::ExtractResourcesByName(Manager(), group))
                << group << ": " << Manager().ErrorText();
        }
    }

    TempDir user;
    ResourceApp app;
};

}  // namespace ZuboTest
