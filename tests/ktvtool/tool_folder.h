// What a test of ktvtool run as a program starts from: a fresh folder of
// its own, ktvtool run from the shell, and text files written into it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/test_files.h"

struct ToolFolder : ::testing::Test {
    std::string folder;
    void SetUp() override {
        folder = makeTemporaryFolder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { removeFolder(folder); }
    std::string path(const std::string& name) { return folder + "/" + name; }

    ToolRun ktvtool(const std::string& arguments) {
        return runTool(std::string(KTVTOOL) + " " + arguments, path("stderr"));
    }

    void writeText(const std::string& name, const std::string& text) {
        writeFile(path(name), Bytes(text.begin(), text.end()));
    }
};
