#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

// Each test in a fresh folder of its own, the working folder while it runs, removed after it.
class ScratchFolder : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string folder;
    std::string before;
};

// Writes `bytes` to `path`, making the folders on its way.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The bytes of a file.
std::vector<uint8_t> readBytes(const std::string& path);
