/*
 * Turns the world file into lists of servers, devices and failing exports, and answers queries on
 * them. Loading goes line by line: a line is split at the bars, its first field selects the kind,
 * and the parsers check or convert the rest. Lines of unknown kind, with too few fields or with a
 * malformed address are skipped without an error. The address parsers and formatters share one
 * byte order, so an address read from the file is journaled in the same form.
 */
#include "standins/qvrlnk/StandInWorld.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    // An empty field between two bars is kept, but one after a final bar is not: "a||b" gives
    // three fields, "a|b|" two. A device line with an empty id therefore has six fields and is
    // skipped.
    while (std::getline(in, field, '|'))
        fields.push_back(field);
    return fields;
}

std::wstring FromUtf8(const std::string& text)
{
    if (text.empty())
        return {};
    // The first call measures, the second converts. With the length passed explicitly, no
    // terminator is counted or written.
    int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], units);
    return wide;
}

uint16_t ParseWord(const std::string& text)
{
    // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal, so "010" is 8. Text
    // that is no number gives 0, and larger values keep their low 16 bits: 65537 becomes 1.
    return static_cast<uint16_t>(std::strtoul(text.c_str(), nullptr, 0));
}

}  // namespace

bool ParseMac(const std::string& text, uint8_t mac[qvrlnk::kMacLength])
{
    unsigned parts[qvrlnk::kMacLength];
    char tail;
    // The final %c catches trailing text: a seventh conversion means something follows the
    // address, and it is refused. The output array is untouched on failure.
    if (std::sscanf(text.c_str(), "%2x-%2x-%2x-%2x-%2x-%2x%c", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4],
            &parts[5], &tail) != 6)
        return false;
    for (int i = 0; i < qvrlnk::kMacLength; ++i)
        mac[i] = static_cast<uint8_t>(parts[i]);
    return true;
}

bool ParseIpv4(const std::string& text, uint32_t* ip)
{
    unsigned a, b, c, d;
    char tail;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 || b > 255 || c > 255 ||
        d > 255)
        return false;
    // Network byte order in memory, as a socket address holds it.
    *ip = a | (b << 8) | (c << 16) | (d << 24);
    return true;
}

std::string FormatMac(const uint8_t mac[qvrlnk::kMacLength])
{
    char text[32];
    std::snprintf(text, sizeof text, "%02x-%02x-%02x-%02x-%02x-%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string FormatIpv4(uint32_t ip)
{
    char text[32];
    // Takes the lowest byte first, undoing ParseIpv4: 0x0A01A8C0 prints as 192.168.1.10.
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip & 0xFF, (ip >> 8) & 0xFF, (ip >> 16) & 0xFF, ip >> 24);
    return text;
}

bool StandInWorld::Fails(const char* exportName) const
{
    for (const auto& name : failing)
        if (name == exportName)
            return true;
    return false;
}

// Goes from address to server to MAC, since devices name their server by MAC. The pointers are
// valid as long as the world exists and its device list is not changed.
std::vector<const StandInDevice*> StandInWorld::DevicesOf(uint32_t serverIp) const
{
    std::vector<const StandInDevice*> found;
    for (const auto& server : servers) {
        if (server.ip != serverIp)
            continue;
        for (const auto& device : devices)
            if (std::memcmp(device.serverMac, server.mac, qvrlnk::kMacLength) == 0)
                found.push_back(&device);
        // The first server with the address decides; later ones sharing it are not looked at.
        break;
    }
    return found;
}

StandInWorld LoadStandInWorld(const std::wstring& path)
{
    StandInWorld world;
    std::ifstream in(path.c_str(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so the carriage return of a Windows line ending is
        // still there and would otherwise stick to the last field.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        auto fields = SplitFields(line);
        // A non-empty line always yields at least one field, so this access is within bounds.
        const std::string& kind = fields[0];
        if (kind == "server" && fields.size() >= 3) {
            StandInServer server;
            if (ParseMac(fields[1], server.mac) && ParseIpv4(fields[2], &server.ip))
                world.servers.push_back(server);
        } else if (kind == "device" && fields.size() >= 7) {
            StandInDevice device;
            if (!ParseMac(fields[1], device.serverMac))
                continue;
            device.usbClass = ParseWord(fields[2]);
            device.value1 = ParseWord(fields[3]);
            device.value2 = ParseWord(fields[4]);
            device.name = FromUtf8(fields[5]);
            device.id = FromUtf8(fields[6]);
            world.devices.push_back(device);
        } else if (kind == "fail" && fields.size() >= 2) {
            world.failing.push_back(fields[1]);
        } else if (kind == "report" && fields.size() >= 3) {
            // A negative count has the same effect as no report line, because the exports override
            // the real number just for values from 0 up.
            int count = std::atoi(fields[2].c_str());
            if (fields[1] == "servers")
                world.reportServers = count;
            else if (fields[1] == "devices")
                world.reportDevices = count;
        }
    }
    return world;
}
