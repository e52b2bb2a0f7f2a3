/*
 * Gathers six bits per alphabet character into a 24-bit group, writes each full group as three
 * bytes, and flushes a shorter last group once the text ends.
 */
#include "tesk/core/runtime/Base64.h"

namespace tesk {

namespace {

int32_t Base64Digit(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return c - L'A';
    if (c >= L'a' && c <= L'z')
        return c - L'a' + 26;
    if (c >= L'0' && c <= L'9')
        return c - L'0' + 52;
    if (c == L'+')
        return 62;
    if (c == L'/')
        return 63;
    return -1;
}

// The bytes a group of count characters fills, from the top of its 24 bits.
bool FlushGroup(uint32_t bits, int32_t count, uint8_t* out, int32_t capacity, int32_t& written)
{
    // Two characters hold 12 bits and give 1 byte, three hold 18 and give 2; the leftover low bits
    // are dropped.
    const int32_t bytes = count * 6 / 8;
    if (bytes > capacity - written)
        return false;
    for (int32_t i = 0; i < bytes; ++i)
        out[written++] = static_cast<uint8_t>(bits >> (16 - 8 * i));
    return true;
}

}  // namespace

bool DecodeBase64(const wchar_t* text, int32_t length, uint8_t* out, int32_t capacity, int32_t& written)
{
    written = 0;
    if (!text || length <= 0)
        return true;
    // A null buffer counts as no room: the first group that yields a byte then fails.
    if (!out || capacity < 0)
        capacity = 0;
    uint32_t bits = 0;
    int32_t count = 0;
    for (int32_t i = 0; i < length && text[i] != L'\0'; ++i) {
        const int32_t digit = Base64Digit(text[i]);
        if (digit < 0)
            continue;
        // The first digit lands in the top six bits: "TWFu" has the digits 19, 22, 5 and 46 and
        // gives 0x4D 0x61 0x6E.
        bits |= static_cast<uint32_t>(digit) << (18 - 6 * count);
        if (++count == 4) {
            if (!FlushGroup(bits, count, out, capacity, written))
                return false;
            bits = 0;
            count = 0;
        }
    }
    return count == 0 || FlushGroup(bits, count, out, capacity, written);
}

}  // namespace tesk
