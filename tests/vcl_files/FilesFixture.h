#pragma once
// A test application with a form to put controls on, a folder of its own, and the process's
// current folder put back afterwards; and the items of a list, to compare.

#include "platform/vcl/Form.h"
#include "platform/vcl/Strings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

inline std::vector<std::string> Items(const TStrings& strings)
{
    std::vector<std::string> items;
    for (int i = 0; i < strings.count(); ++i)
        items.push_back(strings[i]);
    return items;
}

class FilesFixture : public testing::Test {
protected:
    ~FilesFixture() override { std::filesystem::current_path(savedFolder_); }

    TestApplication application;
    TForm* form = new TForm(&*application);
    TempDir temp;

private:
    std::filesystem::path savedFolder_ = std::filesystem::current_path();
};
