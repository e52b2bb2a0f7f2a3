#include <memory>
#include <string>

#include "quillonprint/VUSB.h"
#include "quillonprint/tests/StandInFixture.h"

namespace {

const uint8_t kRouterMac[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const uint32_t kRouterIp = 192 | (168 << 8) | (1 << 16) | (10u << 24);

// Device fields after the server MAC are USB class, value1, value2, name and id. The keyboard has
// class 3 and the printer class 7, so a search has to pass over the first device to find the
// printer.
const std::vector<std::string> kWithPrinter = {
    "server|00-11-22-33-44-55|192.168.1.10",
    "device|00-11-22-33-44-55|3|17|42|Keyboard|HID001",
    "device|00-11-22-33-44-55|7|3|4|Laser Printer|PRN001",
};
const std::vector<std::string> kWithoutPrinter = {
    "server|00-11-22-33-44-55|192.168.1.10",
    "device|00-11-22-33-44-55|3|17|42|Keyboard|HID001",
};

using VUSBTest = StandInFixture;

TEST_F(VUSBTest, InitFindsThePrinterAndStoresTheState)
{
    SetWorld(kWithPrinter);
    VUSB vusb;
    EXPECT_TRUE(vusb.StateHasChanged(kRouterMac, L"Office"));  // nothing stored
    ASSERT_TRUE(vusb.Init(kRouterMac, L"Office"));
    EXPECT_TRUE(vusb.HasState());
    EXPECT_TRUE(vusb.PrinterPresent());
    EXPECT_EQ(kRouterIp, vusb.ServerIp());
    EXPECT_STREQ(L"Office", vusb.PrinterName().CStr());

    // Null arguments are refused by Init, and StateHasChanged reports no change for them, even
    // though it reports one when nothing is stored.
    EXPECT_FALSE(vusb.Init(nullptr, L"Office"));
    EXPECT_FALSE(vusb.Init(kRouterMac, nullptr));
    EXPECT_FALSE(vusb.StateHasChanged(nullptr, L"Office"));
    EXPECT_FALSE(vusb.StateHasChanged(kRouterMac, nullptr));
}

TEST_F(VUSBTest, NoChangeCostsTwoServerLookupsAndOneDeviceList)
{
    SetWorld(kWithPrinter);
    VUSB vusb;
    ASSERT_TRUE(vusb.Init(kRouterMac, L"Office"));
    // Init makes calls of its own; clearing the journal here leaves just those of StateHasChanged
    // to be counted.
    ClearJournal();
    EXPECT_FALSE(vusb.StateHasChanged(kRouterMac, L"Office"));
    EXPECT_EQ(2u, Calls("QvrlnkEnumDeviceServers").size());
    EXPECT_EQ(1u, Calls("QvrlnkEnumDevices").size());
}

TEST_F(VUSBTest, WhatCountsAsAChange)
{
    const uint8_t otherMac[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x56};
    struct Case {
        const char* name;
        std::vector<std::string> world;
        const uint8_t* mac;
        const wchar_t* printer;
        bool changed;
    };
    // Each case starts from the same stored state and differs in the world or the arguments. The
    // name comparison is case-sensitive, and a device list that fails is not taken for an
    // unplugged printer: the last case expects no change.
    const Case cases[] = {
        {"nothing", kWithPrinter, kRouterMac, L"Office", false},
        {"name in other letter case", kWithPrinter, kRouterMac, L"office", true},
        {"other name", kWithPrinter, kRouterMac, L"Home", true},
        {"other router MAC", kWithPrinter, otherMac, L"Office", true},
        {"server address changed",
            {"server|00-11-22-33-44-55|192.168.1.11", "device|00-11-22-33-44-55|7|3|4|Laser Printer|PRN001"},
            kRouterMac, L"Office", true},
        {"server gone", {"server|aa-aa-aa-aa-aa-01|10.0.0.5"}, kRouterMac, L"Office", true},
        {"printer unplugged", kWithoutPrinter, kRouterMac, L"Office", true},
        {"device list fails", {"server|00-11-22-33-44-55|192.168.1.10", "fail|QvrlnkEnumDevices"}, kRouterMac,
            L"Office", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetWorld(kWithPrinter);
        VUSB vusb;
        ASSERT_TRUE(vusb.Init(kRouterMac, L"Office"));
        // Swapped after Init, so the stored state still describes the world with the printer.
        SetWorld(c.world);
        EXPECT_EQ(c.changed, vusb.StateHasChanged(c.mac, c.printer));
    }
}

TEST_F(VUSBTest, InitWithoutPrinterKeepsAskingUntilOneShowsUp)
{
    SetWorld(kWithoutPrinter);
    VUSB vusb;
    EXPECT_FALSE(vusb.Init(kRouterMac, L"Office"));
    EXPECT_FALSE(vusb.PrinterPresent());
    EXPECT_FALSE(vusb.HasState());
    // With nothing stored this stays true although the world is the same as during Init, which
    // makes the caller try again.
    EXPECT_TRUE(vusb.StateHasChanged(kRouterMac, L"Office"));

    // With an earlier state, the printer going and coming back are the changes.
    SetWorld(kWithPrinter);
    ASSERT_TRUE(vusb.Init(kRouterMac, L"Office"));
    SetWorld(kWithoutPrinter);
    EXPECT_TRUE(vusb.StateHasChanged(kRouterMac, L"Office"));
    EXPECT_FALSE(vusb.Init(kRouterMac, L"Office"));
    EXPECT_TRUE(vusb.HasState());  // MAC and address kept
    // Unlike the first round, the failed Init has now recorded that the printer is absent, so an
    // unchanged world without one is no change.
    EXPECT_FALSE(vusb.StateHasChanged(kRouterMac, L"Office"));
    SetWorld(kWithPrinter);
    EXPECT_TRUE(vusb.StateHasChanged(kRouterMac, L"Office"));
}

TEST_F(VUSBTest, FailedInitForgetsTheState)
{
    SetWorld(kWithPrinter);
    VUSB vusb;
    ASSERT_TRUE(vusb.Init(kRouterMac, L"Office"));
    // Here the server itself is missing, not just its printer. That clears the whole state,
    // whereas a missing printer leaves an earlier MAC and address in place.
    SetWorld({"server|aa-aa-aa-aa-aa-01|10.0.0.5"});
    EXPECT_FALSE(vusb.Init(kRouterMac, L"Office"));
    EXPECT_FALSE(vusb.HasState());
    EXPECT_EQ(0u, vusb.ServerIp());
    EXPECT_FALSE(vusb.PrinterPresent());
}

TEST_F(VUSBTest, AutoPrintStartsAndEndsTheConnection)
{
    SetWorld(kWithPrinter);
    VUSB vusb;
    EXPECT_FALSE(vusb.StartAutoPrint());  // no printer name yet
    ASSERT_TRUE(vusb.Init(kRouterMac, L"Office"));
    ASSERT_TRUE(vusb.StartAutoPrint());
    uint32_t handle = vusb.Devices().AutoConnectHandle();
    ASSERT_NE(0u, handle);

    // Reset forgets the state but leaves the connection running.
    vusb.Reset();
    EXPECT_EQ(handle, vusb.Devices().AutoConnectHandle());
    EXPECT_TRUE(vusb.EndAutoPrint());
    EXPECT_EQ(std::vector<std::string> {"QvrlnkEndAutoPrnConnect(" + std::to_string(handle) + ") -> 1"},
        Calls("QvrlnkEndAutoPrnConnect"));

    SetWorld({"server|00-11-22-33-44-55|192.168.1.10", "device|00-11-22-33-44-55|7|3|4|Laser Printer|PRN001",
        "fail|QvrlnkStartAutoPrnConnect"});
    EXPECT_FALSE(vusb.StartAutoPrint());
    EXPECT_EQ(0u, vusb.Devices().AutoConnectHandle());
}

TEST_F(VUSBTest, DestructionLeavesTheConnectionRunning)
{
    SetWorld(kWithPrinter);
    auto vusb = std::make_unique<VUSB>();
    ASSERT_TRUE(vusb->Init(kRouterMac, L"Office"));
    ASSERT_TRUE(vusb->StartAutoPrint());
    // Destroying the object must not send an end call; the journal outlives it and shows the one
    // start and no end.
    vusb.reset();
    EXPECT_EQ(1u, Calls("QvrlnkStartAutoPrnConnect").size());
    EXPECT_TRUE(Calls("QvrlnkEndAutoPrnConnect").empty());
}

}  // namespace
