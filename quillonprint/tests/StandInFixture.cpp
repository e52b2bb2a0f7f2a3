#include "quillonprint/tests/StandInFixture.h"

#include "quillonprint/tests/StandInJournalReader.h"

void StandInFixture::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    temp_ = std::make_unique<testsupport::TempFolder>(L"qvrlnk-" + std::wstring(name.begin(), name.end()));
    // A fatal failure here makes the framework skip the test body, so no test runs without its
    // folder.
    ASSERT_TRUE(temp_->Created());
    world_ = temp_->File(L"world.txt");
    journal_ = temp_->File(L"journal.txt");
    SetEnvironmentVariableW(L"QVRLNK_WORLD", world_.c_str());
    SetEnvironmentVariableW(L"QVRLNK_JOURNAL", journal_.c_str());
}

void StandInFixture::TearDown()
{
    temp_.reset();
}

void StandInFixture::SetWorld(const std::vector<std::string>& lines)
{
    EXPECT_TRUE(WriteStandInWorld(world_, lines));
}

std::vector<std::string> StandInFixture::JournalLines() const
{
    return ReadStandInJournal(journal_);
}

std::vector<std::string> StandInFixture::Calls(const std::string& exportName) const
{
    return StandInCalls(JournalLines(), exportName);
}

void StandInFixture::ClearJournal()
{
    DeleteFileW(journal_.c_str());
}
