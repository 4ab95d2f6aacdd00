// The home folder where the environment does not name it: an unset or empty HOME falls back on
// the password database; the runtime folder by the base directory rules. (The config folder's
// rules are seen through the hive's path.)

#include "platform/rtl/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class UserFoldersTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : Variables)
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
    }
    void TearDown() override
    {
        for (const char* name : Variables)
            unsetenv(name);
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }

    // Sets the variable, or unsets it for null.
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    static constexpr const char* Variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(UserFoldersTest, AHomeNotSetIsTheOneThePasswordDatabaseNames)
{
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    unsetenv("XDG_CONFIG_HOME");
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        Set("HOME", home);
        SCOPED_TRACE(home ? "HOME empty" : "HOME unset");
        EXPECT_EQ(HomeFolder(), user->pw_dir);
    }
}

TEST_F(UserFoldersTest, TheRuntimeFolderIsTheSessionsElseTheCacheFolder)
{
    const struct {
        const char* runtime;
        const char* cache;
        const char* folder;
    } cases[] = {
        {"/run/user/1000", "/c", "/run/user/1000"},
        {nullptr, "/c", "/c"},
        {"", nullptr, "/h/.cache"},
        {"run/user", "cache", "/h/.cache"}, // relative paths are ignored
    };
    setenv("HOME", "/h", 1);
    for (const auto& c : cases) {
        Set("XDG_RUNTIME_DIR", c.runtime);
        Set("XDG_CACHE_HOME", c.cache);
        EXPECT_EQ(RuntimeFolder(), c.folder)
            << (c.runtime ? c.runtime : "(unset)") << ", " << (c.cache ? c.cache : "(unset)");
    }
}

} // namespace
