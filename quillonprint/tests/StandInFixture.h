#pragma once

// Points the stand-in client library of this test process at a world file
// and a journal of the test's own, so tests can run side by side.

#include "testsupport/TempFolder.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class StandInFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the world file with these lines.
    void SetWorld(const std::vector<std::string>& lines);
    std::vector<std::string> JournalLines() const;
    // Journal lines that begin with the export name.
    std::vector<std::string> Calls(const std::string& exportName) const;
    void ClearJournal();

    std::unique_ptr<testsupport::TempFolder> temp_;
    std::wstring world_;
    std::wstring journal_;
};
