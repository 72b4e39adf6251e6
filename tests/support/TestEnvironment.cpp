// The whole test run keeps its data (saves, settings, screenshots) in one temporary folder, so a
// test that forgets to choose a folder never touches the user's own data.

#include "support/ScopedDataDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DataFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { dir_ = std::make_unique<test_support::ScopedDataDir>(); }
    void TearDown() override { dir_.reset(); }

private:
    std::unique_ptr<test_support::ScopedDataDir> dir_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new DataFolderEnvironment);

} // namespace
