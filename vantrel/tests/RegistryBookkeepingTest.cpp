/*
 * Checks the registry records that decide whether a driver may be installed and whether an
 * application is the last one using it. CheckInstallAdmission comes before an install,
 * RegisterApplicationKey adds the application below the driver key, and ReleaseApplicationKey
 * answers true when the driver itself may go. The tests prepare and inspect the keys through a
 * private key, and read the log for the reasons given.
 */
#include "vantrel/RegistryBookkeeping.h"
#include "vantrel/tests/TestSupport.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel_test;

namespace {

class BookkeepingTest : public ::testing::Test {
protected:
    // Returns a new object for each call, so the tests prove that what one call leaves for the
    // next is kept in the registry and not in the object.
    RegistryBookkeeping books() { return RegistryBookkeeping(RegistryScope {HKEY_CURRENT_USER, key_.path()}); }
    ScopedTestKey key_;
    LogCapture log_;
};

const char kDriver[] = "Qvrlnk Driver";

}  // namespace

TEST_F(BookkeepingTest, AdmissionRules)
{
    // Without an application name there is nothing to register later, so admission is refused even
    // for a free driver.
    EXPECT_FALSE(books().CheckInstallAdmission("", kDriver));
    EXPECT_TRUE(books().CheckInstallAdmission("AppA", kDriver));  // no driver key yet

    key_.SetDword(kDriver, "Child Driver", 0);
    EXPECT_TRUE(books().CheckInstallAdmission("AppA", kDriver));
    key_.SetDword(kDriver, "Child Driver", 2);
    EXPECT_FALSE(books().CheckInstallAdmission("AppA", kDriver));
    std::vector<std::string> lines = log_.Lines();
    EXPECT_TRUE(HasLine(lines, "*** Check installed Driver ***"));
    EXPECT_TRUE(HasLine(lines, "  Application: AppA"));
    EXPECT_TRUE(HasLine(lines, "  Child Driver Count: 0"));
    EXPECT_TRUE(HasLine(lines, "  Child Driver Count: 2"));

    // Sets the count back to 0, so that the refusal below can come only from the Pelbus key, whose
    // existence is enough.
    key_.SetDword(kDriver, "Child Driver", 0);
    key_.Create("Pelbus Driver");
    EXPECT_FALSE(books().CheckInstallAdmission("AppA", kDriver));
    EXPECT_TRUE(HasLine(log_.Lines(), "  --> Pelgate Driver was found."));
}

TEST_F(BookkeepingTest, RegisterOnlyForDriversNamedRlnk)
{
    books().RegisterApplicationKey("AppA", "Other Driver");
    EXPECT_FALSE(key_.Exists("Other Driver"));
    // Without keys a driver not named rlnk has its application as last user.
    EXPECT_TRUE(books().ReleaseApplicationKey("AppA", "Other Driver", true));

    books().RegisterApplicationKey("AppA", kDriver);
    EXPECT_TRUE(key_.Exists(std::string(kDriver) + "\\AppA"));
    // The root in the log line is fixed text; under test the key lies below HKEY_CURRENT_USER.
    EXPECT_TRUE(HasLine(log_.Lines(), "  HKEY_LOCAL_MACHINE\\" + key_.path() + "\\Qvrlnk Driver\\AppA"));
}

TEST_F(BookkeepingTest, SharedDriverIsReleasedOnlyByItsLastUser)
{
    books().RegisterApplicationKey("AppA", kDriver);
    books().RegisterApplicationKey("AppB", kDriver);

    // The last argument set to true only asks, and false also deletes the application's key. The
    // answer is false both times, because AppB is still registered.
    EXPECT_FALSE(books().ReleaseApplicationKey("AppA", kDriver, true));
    EXPECT_TRUE(key_.Exists(std::string(kDriver) + "\\AppA"));  // check only deletes nothing
    EXPECT_FALSE(books().ReleaseApplicationKey("AppA", kDriver, false));
    EXPECT_FALSE(key_.Exists(std::string(kDriver) + "\\AppA"));
    EXPECT_TRUE(key_.Exists(std::string(kDriver) + "\\AppB"));
    EXPECT_TRUE(HasLine(log_.Lines(), "  [Qvrlnk Driver], 0"));

    // Case is ignored: "appb" is AppB's own key.
    EXPECT_TRUE(books().ReleaseApplicationKey("appb", kDriver, true));
    // As the last user, this call deletes the application key and then the emptied driver key. The
    // log shows the name as passed, "appb", not as stored.
    EXPECT_TRUE(books().ReleaseApplicationKey("appb", kDriver, false));
    EXPECT_FALSE(key_.Exists(kDriver));
    std::vector<std::string> lines = log_.Lines();
    EXPECT_TRUE(HasLine(lines, "  [Qvrlnk Driver], 1"));
    EXPECT_TRUE(HasLine(lines, "  HKEY_LOCAL_MACHINE, " + key_.path() + "\\Qvrlnk Driver\\appb"));
    EXPECT_TRUE(HasLine(lines, "  HKEY_LOCAL_MACHINE, " + key_.path() + "\\Qvrlnk Driver"));

    EXPECT_FALSE(books().ReleaseApplicationKey("", kDriver, true));
}

TEST_F(BookkeepingTest, VendorProductKeepsTheQvrlnkDriver)
{
    // The uninstall key is looked up below the same private scope, so the test can pretend that
    // the product is installed.
    key_.Create("Microsoft\\Windows\\CurrentVersion\\Uninstall\\QV Remote Port");
    books().RegisterApplicationKey("AppA", "QVRLNK Driver");
    // AppA is the only registered application and would be the last user, but the installed
    // product keeps this driver. The next line shows that drivers of other names are not held
    // back.
    EXPECT_FALSE(books().ReleaseApplicationKey("AppA", "QVRLNK Driver", true));
    EXPECT_TRUE(books().ReleaseApplicationKey("AppA", "Other rlnk Driver", true));
    // The product itself does not consult its own uninstall key.
    books().RegisterApplicationKey("QV Remote Port", "QVRLNK Driver");
    EXPECT_FALSE(books().ReleaseApplicationKey("QV Remote Port", "QVRLNK Driver", true));  // AppA remains
    // The answer is false, yet AppA's key is deleted. Only then is the product the last user, so
    // the call below can return true and remove the driver key.
    EXPECT_TRUE(books().ReleaseApplicationKey("AppA", "QVRLNK Driver", false) == false);
    EXPECT_TRUE(books().ReleaseApplicationKey("QV Remote Port", "QVRLNK Driver", false));
    EXPECT_FALSE(key_.Exists("QVRLNK Driver"));
}
