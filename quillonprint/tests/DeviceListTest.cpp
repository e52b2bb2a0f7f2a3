#include <string>

#include "quillonprint/DeviceList.h"
#include "quillonprint/tests/StandInFixture.h"

namespace {

const uint8_t kRouterMac[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const uint32_t kRouterIp = 192 | (168 << 8) | (1 << 16) | (10u << 24);

// The order matters: another server and its printer come first and must be passed over, and the
// router's printer is the last of its four devices, so taking the first entry of either list would
// fail.
const std::vector<std::string> kHomeNetwork = {
    "# another server first, with a printer of its own",
    "server|aa-aa-aa-aa-aa-01|10.0.0.5",
    "server|00-11-22-33-44-55|192.168.1.10",
    "device|aa-aa-aa-aa-aa-01|7|0|0|Other Printer|PRN999",
    "device|00-11-22-33-44-55|3|17|42|Keyboard|HID001",
    "device|00-11-22-33-44-55|8|5|6|Stick|MSC001",
    "device|00-11-22-33-44-55|9|1|2|Hub|HUB001",
    "device|00-11-22-33-44-55|7|3|4|Laser Printer|PRN001",
};

using DeviceListTest = StandInFixture;

TEST_F(DeviceListTest, FindsTheRoutersServerWhateverItsPosition)
{
    SetWorld(kHomeNetwork);
    DeviceList list;
    qvrlnk::ServerEntry entry = {};
    uint32_t ip = 0;
    ASSERT_TRUE(list.FindServerByMac(kRouterMac, &entry, &ip));
    EXPECT_EQ(kRouterIp, ip);
    EXPECT_EQ(0, memcmp(entry.mac, kRouterMac, sizeof kRouterMac));
    // Both results are optional, so a caller may ask just whether the server is there.
    EXPECT_TRUE(list.FindServerByMac(kRouterMac, nullptr, nullptr));

    const uint8_t unknown[] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(list.FindServerByMac(unknown, &entry, &ip));
    EXPECT_FALSE(list.FindServerByMac(nullptr, &entry, &ip));

    // The library is called with cleared buffers of the fixed sizes.
    auto calls = Calls("QvrlnkEnumDeviceServers");
    // Four lookups but three calls: the null MAC is turned down before the library is asked. The
    // 672 bytes are 16 entries of 42 bytes.
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ("QvrlnkEnumDeviceServers(0, 0, size=672, cleared=1, preset=1) -> 1 count=2", calls[0]);
}

TEST_F(DeviceListTest, RefreshHoldsTheServersDevicesAndFindsThePrinter)
{
    SetWorld(kHomeNetwork);
    DeviceList list;
    ASSERT_TRUE(list.Refresh(kRouterMac));
    EXPECT_EQ(4, list.Count());
    EXPECT_EQ(kRouterIp, list.ServerIp());
    // The index counts within the router's own devices; the other server's printer is not in the
    // list.
    EXPECT_EQ(3, list.FindPrinter());
    EXPECT_TRUE(list.HasPrinter());
    EXPECT_STREQ(L"Keyboard", list.Record(0).name);
    EXPECT_EQ(std::vector<std::string> {"QvrlnkEnumDevices(ip=192.168.1.10, size=15104, cleared=1, preset=1) -> 1 "
                                        "count=4"},
        Calls("QvrlnkEnumDevices"));
}

TEST_F(DeviceListTest, StartAutoConnectPassesEveryRecordAndTheFirstRecordsValues)
{
    SetWorld(kHomeNetwork);
    DeviceList list;
    ASSERT_TRUE(list.Refresh(kRouterMac));
    ASSERT_TRUE(list.StartAutoConnect(L"Office Laser"));
    uint32_t first = list.AutoConnectHandle();
    EXPECT_NE(0u, first);

    // Starting again ends the running connection first.
    ASSERT_TRUE(list.StartAutoConnect(L"Office Laser"));
    EXPECT_NE(first, list.AutoConnectHandle());

    // The values 17 and 42 belong to the keyboard, the first record, although the printer is the
    // fourth.
    const std::string start =
        "QvrlnkStartAutoPrnConnect(printer=\"Office Laser\", names=\"Keyboard,Stick,Hub,Laser Printer\", "
        "ids=\"HID001,MSC001,HUB001,PRN001\", value1=17, value2=42, flags=1, mac=00-11-22-33-44-55, "
        "ip=192.168.1.10)";
    auto lines = JournalLines();
    // Refresh accounts for the first two lines, one server and one device enumeration; the start,
    // the end and the second start follow in that order.
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ(start + " -> " + std::to_string(first), lines[2]);
    EXPECT_EQ("QvrlnkEndAutoPrnConnect(" + std::to_string(first) + ") -> 1", lines[3]);
    EXPECT_EQ(start + " -> " + std::to_string(list.AutoConnectHandle()), lines[4]);

    EXPECT_TRUE(list.EndAutoConnect());
    EXPECT_EQ(0u, list.AutoConnectHandle());
    EXPECT_TRUE(list.EndAutoConnect());  // nothing running: no call
    // One end came from the restart and one from the explicit call.
    EXPECT_EQ(2u, Calls("QvrlnkEndAutoPrnConnect").size());
}

TEST_F(DeviceListTest, NoPrinterOrNoRecordsStartsNothing)
{
    // A server without a printer is still a successful refresh; it is the start that is refused.
    SetWorld({"server|00-11-22-33-44-55|192.168.1.10", "device|00-11-22-33-44-55|3|1|2|Keyboard|HID001"});
    DeviceList list;
    ASSERT_TRUE(list.Refresh(kRouterMac));
    EXPECT_FALSE(list.HasPrinter());
    EXPECT_FALSE(list.StartAutoConnect(L"P"));

    SetWorld({"server|00-11-22-33-44-55|192.168.1.10"});
    ASSERT_TRUE(list.Refresh(kRouterMac));
    // The same list object held one record before, so the refresh has replaced its content.
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(-1, list.FindPrinter());
    EXPECT_FALSE(list.StartAutoConnect(L"P"));
    EXPECT_TRUE(Calls("QvrlnkStartAutoPrnConnect").empty());
}

TEST_F(DeviceListTest, RefreshFailures)
{
    DeviceList list;
    SetWorld(kHomeNetwork);
    // Filled first, so that the first failing case shows the four old records being dropped.
    ASSERT_TRUE(list.Refresh(kRouterMac));

    struct Case {
        const char* name;
        std::vector<std::string> world;
    };
    const Case cases[] = {
        {"no server with the MAC", {"server|aa-aa-aa-aa-aa-01|10.0.0.5"}},
        {"server enumeration fails", {"server|00-11-22-33-44-55|192.168.1.10", "fail|QvrlnkEnumDeviceServers"}},
        {"device enumeration fails",
            {"server|00-11-22-33-44-55|192.168.1.10", "device|00-11-22-33-44-55|7|1|2|P|I", "fail|QvrlnkEnumDevices"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetWorld(c.world);
        EXPECT_FALSE(list.Refresh(kRouterMac));
        EXPECT_EQ(0, list.Count());
        EXPECT_FALSE(list.HasPrinter());
    }
    EXPECT_FALSE(list.Refresh(nullptr));
}

TEST_F(DeviceListTest, OnlyWhatFitsTheBuffersIsUsed)
{
    // Seventeen servers: the router's, last, does not fit the 16 entries.
    std::vector<std::string> world;
    // Suffixes 10 to 25 keep the last MAC byte at two digits, and these servers take up all 16
    // entries.
    for (int i = 0; i < 16; ++i)
        world.push_back("server|aa-aa-aa-aa-aa-" + std::to_string(10 + i) + "|10.0.0." + std::to_string(i + 1));
    world.push_back("server|00-11-22-33-44-55|192.168.1.10");
    SetWorld(world);
    DeviceList list;
    EXPECT_FALSE(list.FindServerByMac(kRouterMac, nullptr, nullptr));

    // More records reported than the 64 that fit: the count stops at 64.
    SetWorld({"server|00-11-22-33-44-55|192.168.1.10", "device|00-11-22-33-44-55|7|1|2|P|I", "report|devices|500"});
    ASSERT_TRUE(list.Refresh(kRouterMac));
    // One device line is given while 500 are claimed. The count is cut to 64, which is the
    // 15104-byte buffer divided by records of 236 bytes.
    EXPECT_EQ(64, list.Count());
    EXPECT_EQ(0, list.FindPrinter());
}

TEST_F(DeviceListTest, RecordTextsAreBoundedByTheirFields)
{
    // The stand-in sends texts that fill their fields without a terminator.
    std::string longName(120, 'N');
    std::string longId(20, 'I');
    SetWorld({"server|00-11-22-33-44-55|192.168.1.10", "device|00-11-22-33-44-55|7|1|2|" + longName + "|" + longId,
        "device|00-11-22-33-44-55|3|1|2|Short|S1"});
    DeviceList list;
    ASSERT_TRUE(list.Refresh(kRouterMac));
    ASSERT_TRUE(list.StartAutoConnect(L"P"));
    auto starts = Calls("QvrlnkStartAutoPrnConnect");
    ASSERT_EQ(1u, starts.size());
    // Matching from the opening quote to the comma pins the length: 120 letters are cut to 99 and
    // 20 to 15, and the next record's text follows intact.
    EXPECT_NE(std::string::npos, starts[0].find("names=\"" + std::string(99, 'N') + ",Short\""));
    EXPECT_NE(std::string::npos, starts[0].find("ids=\"" + std::string(15, 'I') + ",S1\""));
}

}  // namespace
