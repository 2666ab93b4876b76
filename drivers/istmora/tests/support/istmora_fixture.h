// Test fixture for the library: a fresh temporary working folder (the library
// keeps "6yil2le7f" in the current directory), the library's process-wide
// state back at its load values, and short link time-outs so that silences
// cost tenths of seconds, not seconds.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace istmora_test {

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path folder_;

private:
    std::filesystem::path previous_;
};

// Back to the state right after loading, with short time-outs.
void resetLibrary();

}  // namespace istmora_test
