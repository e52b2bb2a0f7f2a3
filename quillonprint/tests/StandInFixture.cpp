#include "StandInFixture.h"

#include <fstream>

void StandInFixture::SetUp()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    m_folder = std::wstring(temp) + L"qvrlnk-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::wstring(name.begin(), name.end());
    CreateDirectoryW(m_folder.c_str(), nullptr);
    m_world = m_folder + L"\\world.txt";
    m_journal = m_folder + L"\\journal.txt";
    DeleteFileW(m_world.c_str());
    DeleteFileW(m_journal.c_str());
    SetEnvironmentVariableW(L"QVRLNK_WORLD", m_world.c_str());
    SetEnvironmentVariableW(L"QVRLNK_JOURNAL", m_journal.c_str());
}

void StandInFixture::TearDown()
{
    DeleteFileW(m_world.c_str());
    DeleteFileW(m_journal.c_str());
    RemoveDirectoryW(m_folder.c_str());
}

void StandInFixture::SetWorld(const std::vector<std::string>& lines)
{
    std::ofstream out(m_world.c_str(), std::ios::binary | std::ios::trunc);
    for (const auto& line : lines)
        out << line << "\n";
}

std::vector<std::string> StandInFixture::JournalLines() const
{
    std::vector<std::string> lines;
    std::ifstream in(m_journal.c_str(), std::ios::binary);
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
    DeleteFileW(m_journal.c_str());
}
