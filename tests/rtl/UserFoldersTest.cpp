// The home folder where the environment does not name it: an unset or empty HOME falls back on
// the password database. (The config folder's rules are seen through the hive's path.)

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
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
    }
    void TearDown() override
    {
        unsetenv("HOME");
        unsetenv("XDG_CONFIG_HOME");
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(UserFoldersTest, AHomeNotSetIsTheOneThePasswordDatabaseNames)
{
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    unsetenv("XDG_CONFIG_HOME");
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        SCOPED_TRACE(home ? "HOME empty" : "HOME unset");
        EXPECT_EQ(HomeFolder(), user->pw_dir);
    }
}

} // namespace
