// The network the stand-in pretends to see, read from a text file on every
// call so that a test can change it while a client runs.
//
// One entry per line, fields separated by '|'; '#' starts a comment line:
//   server|<mac aa-bb-cc-dd-ee-ff>|<ipv4 a.b.c.d>
//   device|<server mac>|<usb class>|<value1>|<value2>|<name>|<id>
//   fail|<export name>            the named export fails (returns 0)
//   report|servers|<n>            report n entries whatever fits
//   report|devices|<n>
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quillonprint/QvrlnkApi.h"

struct StandInServer {
    uint8_t mac[qvrlnk::kMacLength] = {};
    uint32_t ip = 0;
};

struct StandInDevice {
    uint8_t serverMac[qvrlnk::kMacLength] = {};
    uint16_t usbClass = 0;
    uint16_t value1 = 0;
    uint16_t value2 = 0;
    std::wstring name;
    std::wstring id;
};

struct StandInWorld {
    std::vector<StandInServer> servers;
    std::vector<StandInDevice> devices;
    std::vector<std::string> failing;  // export names
    int reportServers = -1;            // -1: the real number
    int reportDevices = -1;

    bool Fails(const char* exportName) const;
    std::vector<const StandInDevice*> DevicesOf(uint32_t serverIp) const;
};

// Reads the world file; a missing or unreadable file is an empty world.
StandInWorld LoadStandInWorld(const std::wstring& path);

bool ParseMac(const std::string& text, uint8_t mac[qvrlnk::kMacLength]);
bool ParseIpv4(const std::string& text, uint32_t* ip);
std::string FormatMac(const uint8_t mac[qvrlnk::kMacLength]);
std::string FormatIpv4(uint32_t ip);
