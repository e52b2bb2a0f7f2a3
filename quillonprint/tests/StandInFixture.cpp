#include "quillonprint/tests/StandInFixture.h"

#include <fstream>

void StandInFixture::SetUp()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    folder_ = std::wstring(temp) + L"qvrlnk-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
        std::wstring(name.begin(), name.end());
    CreateDirectoryW(folder_.c_str(), nullptr);
    world_ = folder_ + L"\\world.txt";
    journal_ = folder_ + L"\\journal.txt";
    DeleteFileW(world_.c_str());
    DeleteFileW(journal_.c_str());
    SetEnvironmentVariableW(L"QVRLNK_WORLD", world_.c_str());
    SetEnvironmentVariableW(L"QVRLNK_JOURNAL", journal_.c_str());
}

void StandInFixture::TearDown()
{
    DeleteFileW(world_.c_str());
    DeleteFileW(journal_.c_str());
    RemoveDirectoryW(folder_.c_str());
}

void StandInFixture::SetWorld(const std::vector<std::string>& lines)
{
    std::ofstream out(world_.c_str(), std::ios::binary | std::ios::trunc);
    for (const auto& line : lines)
        out << line << "\n";
}

std::vector<std::string> StandInFixture::JournalLines() const
{
    std::vector<std::string> lines;
    std::ifstream in(journal_.c_str(), std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> StandInFixture::Calls(const std::string& exportName) const
{
    std::vector<std::string> calls;
    for (const auto& line : JournalLines())
        if (line.compare(0, exportName.size() + 1, exportName + "(") == 0)
            calls.push_back(line);
    return calls;
}

void StandInFixture::ClearJournal()
{
    DeleteFileW(journal_.c_str());
}
