/*
 * Produces image files in memory for decoder tests and reads decoded bitmaps back for comparison.
 * For a GIF, the writer appends blocks in call order; picture data runs from the palette indexes
 * through the LZW encoder into the code writer, which cuts the packed bits into sub-blocks. A PNG
 * goes through libpng, whose output is collected in a string. The GIF writer checks little of what
 * it is given, so callers can also build malformed files, and must themselves call its methods in
 * the order the format wants.
 */
#include "tesk/testsupport/TestImages.h"

#include "win32/WindowDc.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <map>

namespace tesk_test {

// New bits go above those still waiting. Codes 5, 2 and 1 at width 3 add up to 0x55 in the low
// eight bits, which go out as one byte, and one zero bit stays behind. A code must fit its width,
// or its upper bits would spill into the next code. At most 7 bits wait between calls.
void LzwCodeWriter::Write(int code, int width)
{
    bits_ |= static_cast<uint32_t>(code) << bitCount_;
    bitCount_ += width;
    while (bitCount_ >= 8) {
        bytes_.push_back(static_cast<uint8_t>(bits_));
        bits_ >>= 8;
        bitCount_ -= 8;
    }
}

// Works on a copy, so the unfinished last byte is padded with zero bits without disturbing the
// writer, and more codes can still follow.
Bytes LzwCodeWriter::SubBlocks(size_t blockSize) const
{
    std::vector<uint8_t> all = bytes_;
    if (bitCount_ > 0)
        all.push_back(static_cast<uint8_t>(bits_));
    Bytes out;
    // The length is a single byte, so blockSize must be 1 to 255; with 0 the loop would not
    // advance. 300 bytes at 255 become blocks of 255 and 45, then the zero length that ends the
    // list.
    for (size_t i = 0; i < all.size(); i += blockSize) {
        const size_t n = std::min(blockSize, all.size() - i);
        out.push_back(static_cast<char>(n));
        out.append(reinterpret_cast<const char*>(all.data() + i), n);
    }
    out.push_back('\0');
    return out;
}

namespace {

// Follows the decoder's table so that every code goes out at the width the
// decoder reads it with.
class LzwEncoderState {
public:
    // The two codes after the plain values are clear and end, so the table starts behind them.
    // With a minimum size of 8, clear is 256, end 257, the first free code 258, and codes start 9
    // bits wide.
    LzwEncoderState(LzwCodeWriter& out, int minimumCodeSize)
        : out_(out),
          minimum_(minimumCodeSize),
          clear_(1 << minimumCodeSize),
          width_(minimumCodeSize + 1),
          decoderNext_(clear_ + 2)
    {}

    void Emit(int code)
    {
        // Written at the width in force before this code takes effect: even a clear code still
        // goes out at the old width, since the decoder resets only after reading it.
        out_.Write(code, width_);
        if (code == clear_) {
            width_ = minimum_ + 1;
            decoderNext_ = clear_ + 2;
            firstAfterClear_ = true;
            return;
        }
        // A decoder builds each entry from the previous code and the current one. The first code
        // after a clear has no previous one, so it adds no entry.
        if (firstAfterClear_) {
            firstAfterClear_ = false;
            return;
        }
        if (decoderNext_ < 4096) {
            ++decoderNext_;
            // With a minimum size of 2 the width starts at 3 and the next entry is 6. The third
            // code after a clear brings the count to 8, which no longer fits 3 bits, so the width
            // becomes 4. It stops at 12, the widest code GIF allows.
            if (decoderNext_ >= (1 << width_) && width_ < 12)
                ++width_;
        }
    }

private:
    LzwCodeWriter& out_;
    int minimum_;
    int clear_;
    int width_;
    int decoderNext_;
    bool firstAfterClear_ = true;
};

}  // namespace

// Greedy matching: the current code grows while its extension is in the table, and goes out when
// it is not. Indexes 1 1 1 1 with a minimum size of 2 give 4 (clear), 1, 6, 1, 5 (end), where 6
// stands for the pair 1 1. Each index must be below 1 << minimumCodeSize, or it would be taken for
// a clear, end or table code.
LzwCodeWriter EncodeLzw(const std::vector<uint8_t>& indices, int minimumCodeSize)
{
    LzwCodeWriter out;
    LzwEncoderState state(out, minimumCodeSize);
    const int clear = 1 << minimumCodeSize;
    std::map<int, int> table;  // (prefix code << 8 | unit) -> code
    int next = clear + 2;
    state.Emit(clear);
    // An empty picture has no first index to start from, but still gets a complete stream of clear
    // and end.
    if (indices.empty()) {
        state.Emit(clear + 1);
        return out;
    }
    int current = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const int key = (current << 8) | indices[i];
        auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        state.Emit(current);
        // Codes stop at 4095, the largest 12-bit value. The clear code makes the decoder drop its
        // table just as this one is dropped, so both start again from the same state.
        if (next < 4096) {
            table[key] = next++;
        } else {
            state.Emit(clear);
            table.clear();
            next = clear + 2;
        }
        // The unit that broke the match has not been written yet; it begins the next one.
        current = indices[i];
    }
    state.Emit(current);
    state.Emit(clear + 1);
    return out;
}

// GIF stores a table size as n, meaning 2^(n+1) entries. So 2 entries give 0, 4 give 1 and 256
// give 7; a count in between is rounded up, 5 giving 2.
uint8_t ColorTableSizeBits(size_t entries)
{
    uint8_t bits = 0;
    while ((2u << bits) < entries)
        ++bits;
    return bits;
}

// The signature must have at least six characters, as exactly six are copied. Sizes are
// little-endian: a width of 320 becomes 40 01.
GifWriter::GifWriter(int screenWidth, int screenHeight, const std::vector<uint8_t>& globalTable, const char* signature)
{
    bytes_.append(signature, 6);
    bytes_.push_back(static_cast<char>(screenWidth & 0xFF));
    bytes_.push_back(static_cast<char>(screenWidth >> 8));
    bytes_.push_back(static_cast<char>(screenHeight & 0xFF));
    bytes_.push_back(static_cast<char>(screenHeight >> 8));
    uint8_t packed = 0;
    // 0x80 announces the global table and 0x70 gives the colour resolution; the low three bits
    // hold the table size. Without a table the whole byte is 0.
    if (!globalTable.empty())
        packed = static_cast<uint8_t>(0x80 | 0x70 | ColorTableSizeBits(globalTable.size() / 3));
    bytes_.push_back(static_cast<char>(packed));
    bytes_.push_back('\0');  // background colour
    bytes_.push_back('\0');  // aspect ratio
    bytes_.append(reinterpret_cast<const char*>(globalTable.data()), globalTable.size());
}

GifWriter& GifWriter::GraphicControl(bool transparent, uint8_t transparentIndex, uint8_t blockSize)
{
    // Four data bytes and the terminator follow whatever blockSize says, so a value other than 4
    // yields a block whose stated length does not match its contents. The 0x0A is the low byte of
    // the delay, 10 hundredths of a second.
    const char block[] = {'\x21', '\xF9', static_cast<char>(blockSize), static_cast<char>(transparent ? 1 : 0), '\x0A',
        '\0', static_cast<char>(transparentIndex), '\0'};
    bytes_.append(block, sizeof(block));
    return *this;
}

GifWriter& GifWriter::Extension(uint8_t label, const std::vector<Bytes>& subBlocks)
{
    bytes_.push_back('\x21');
    bytes_.push_back(static_cast<char>(label));
    for (const Bytes& block : subBlocks) {
        // One length byte per block: a block may hold at most 255 bytes, and an empty one would
        // read as the terminator.
        bytes_.push_back(static_cast<char>(block.size()));
        bytes_.append(block);
    }
    bytes_.push_back('\0');
    return *this;
}

GifWriter& GifWriter::Image(const GifImage& image)
{
    std::vector<uint8_t> ordered;
    // GIF stores interlaced rows in four passes. Eight rows go out as 0, then 4, then 2 and 6,
    // then 1, 3, 5 and 7. The indices must cover width times height, since whole rows are copied
    // from them.
    if (image.interlaced) {
        static const int kStart[] = {0, 4, 2, 1};
        static const int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = kStart[pass]; y < image.height; y += kStep[pass]) {
                auto row = image.indices.begin() + static_cast<ptrdiff_t>(y) * image.width;
                ordered.insert(ordered.end(), row, row + image.width);
            }
        }
    } else {
        ordered = image.indices;
    }
    // 0x40 marks interlacing and 0x80 a local table, with its size in the low three bits.
    uint8_t packed = image.interlaced ? 0x40 : 0;
    if (!image.localTable.empty())
        packed |= static_cast<uint8_t>(0x80 | ColorTableSizeBits(image.localTable.size() / 3));
    const Bytes data = EncodeLzw(ordered, image.minimumCodeSize).SubBlocks(image.subBlockSize);
    bytes_.push_back('\x2C');
    const int fields[] = {image.left, image.top, image.width, image.height};
    for (int field : fields) {
        bytes_.push_back(static_cast<char>(field & 0xFF));
        bytes_.push_back(static_cast<char>((field >> 8) & 0xFF));
    }
    bytes_.push_back(static_cast<char>(packed));
    bytes_.append(reinterpret_cast<const char*>(image.localTable.data()), image.localTable.size());
    bytes_.push_back(static_cast<char>(image.minimumCodeSize));
    bytes_.append(data);
    return *this;
}

// Nothing is derived or checked here: packed must itself announce the local table, and subBlocks
// must bring its own length bytes and terminator, as LzwCodeWriter::SubBlocks produces them.
GifWriter& GifWriter::RawImage(int width, int height, uint8_t packed, const std::vector<uint8_t>& localTable,
    uint8_t minimumCodeSize, const Bytes& subBlocks)
{
    bytes_.push_back('\x2C');
    const int fields[] = {0, 0, width, height};
    for (int field : fields) {
        bytes_.push_back(static_cast<char>(field & 0xFF));
        bytes_.push_back(static_cast<char>((field >> 8) & 0xFF));
    }
    bytes_.push_back(static_cast<char>(packed));
    bytes_.append(reinterpret_cast<const char*>(localTable.data()), localTable.size());
    bytes_.push_back(static_cast<char>(minimumCodeSize));
    bytes_.append(subBlocks);
    return *this;
}

GifWriter& GifWriter::Byte(uint8_t value)
{
    bytes_.push_back(static_cast<char>(value));
    return *this;
}

GifWriter& GifWriter::Trailer()
{
    return Byte(0x3B);
}

namespace {

// Called by libpng for each piece of output; the io pointer is the string registered in
// WritePngInto.
void AppendToBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<Bytes*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// Grey and palette images fall to the default, one sample per pixel.
int ChannelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// The rows in PNG's own packing: big-endian 16-bit samples, sub-byte samples
// from the most significant bits.
std::vector<std::vector<png_byte>> PackRows(const PngSpec& params)
{
    const int channels = ChannelsOf(params.colorType);
    const size_t samplesPerRow = static_cast<size_t>(params.width) * channels;
    // Rounded up to whole bytes, as each PNG row starts on a byte: 10 one-bit samples take 2
    // bytes.
    const size_t rowBytes = (samplesPerRow * params.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(params.height, std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < params.height; ++y) {
        for (size_t i = 0; i < samplesPerRow; ++i) {
            const uint16_t sample = params.samples[y * samplesPerRow + i];
            auto& row = rows[y];
            if (params.bitDepth == 16) {
                row[2 * i] = static_cast<png_byte>(sample >> 8);
                row[2 * i + 1] = static_cast<png_byte>(sample);
            } else if (params.bitDepth == 8) {
                row[i] = static_cast<png_byte>(sample);
            } else {
                // At 2 bits, sample 5 starts at bit 10, so it goes into byte 1 shifted left by 4.
                // The bits are or-ed in, so a sample beyond its depth would damage its neighbours.
                const size_t bit = i * params.bitDepth;
                row[bit / 8] |= static_cast<png_byte>(sample << (8 - params.bitDepth - bit % 8));
            }
        }
    }
    return rows;
}

// What libpng reads while it writes; kept by the caller, because a libpng
// error jumps over this frame's destructors.
struct PngWriteStorage {
    Bytes out;
    std::vector<png_color> palette;
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> rowPointers;
};

bool WritePngInto(const PngSpec& params, PngWriteStorage& storage)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below jumps back here, where setjmp then returns nonzero. Both
    // structs are released and the caller sees false.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &storage.out, &AppendToBytes, &FlushNothing);
    // Out-of-range palette indexes are written on purpose by some tests.
    png_set_check_for_invalid_index(png, 0);
    png_set_IHDR(png, info, params.width, params.height, params.bitDepth, params.colorType,
        params.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    for (size_t i = 0; i + 2 < params.palette.size(); i += 3)
        storage.palette.push_back(png_color {params.palette[i], params.palette[i + 1], params.palette[i + 2]});
    if (!storage.palette.empty())
        png_set_PLTE(png, info, storage.palette.data(), static_cast<int>(storage.palette.size()));
    if (!params.paletteAlpha.empty())
        png_set_tRNS(png, info, params.paletteAlpha.data(), static_cast<int>(params.paletteAlpha.size()), nullptr);
    // The transparent colour is the first pixel's, so samples must hold at least that pixel.
    if (params.greyOrRgbTransparency) {
        png_color_16 color {};
        if (params.colorType == PNG_COLOR_TYPE_GRAY) {
            color.gray = params.samples[0];
        } else {
            color.red = params.samples[0];
            color.green = params.samples[1];
            color.blue = params.samples[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &color);
    }
    // This writes the header, palette and transparency chunks. Chunks written between here and the
    // image data land after the palette and before the first IDAT.
    png_write_info(png, info);
    for (const auto& chunk : params.chunksBeforeImage) {
        png_write_chunk(png, reinterpret_cast<png_const_bytep>(chunk.first.c_str()),
            reinterpret_cast<png_const_bytep>(chunk.second.data()), chunk.second.size());
    }
    storage.rows = PackRows(params);
    // The pointers refer into storage.rows, which must not change until the image is written.
    for (auto& row : storage.rows)
        storage.rowPointers.push_back(row.data());
    // Takes whole rows even for Adam7, as libpng runs the passes itself.
    png_write_image(png, storage.rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Bytes WritePng(const PngSpec& params)
{
    PngWriteStorage storage;
    // Output written before an error is dropped, so callers never get half a file.
    if (!WritePngInto(params, storage))
        return {};
    return storage.out;
}

// Places the data against the end of its pages. With 4096-byte pages, 5000 bytes take two data
// pages and start at offset 3192, and the third page is the guard. Empty data takes the guard page
// alone, so begin and end are equal and even a one-byte read faults. The start is generally not
// aligned.
GuardedBuffer::GuardedBuffer(const Bytes& data) : size_(data.size())
{
    SYSTEM_INFO system {};
    GetSystemInfo(&system);
    const size_t page = system.dwPageSize;
    const size_t dataPages = (size_ + page - 1) / page;
    const size_t total = (dataPages + 1) * page;
    block_ = VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block_)
        return;
    auto* base = static_cast<uint8_t*>(block_);
    DWORD old = 0;
    VirtualProtect(base + dataPages * page, page, PAGE_NOACCESS, &old);
    auto* start = base + dataPages * page - size_;
    if (size_)
        std::memcpy(start, data.data(), size_);
    begin_ = start;
}

GuardedBuffer::~GuardedBuffer()
{
    if (block_)
        VirtualFree(block_, 0, MEM_RELEASE);
}

DibPixels ReadDib(HBITMAP bitmap)
{
    DibPixels result;
    DIBSECTION section {};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns a
    // smaller size.
    if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits ||
        section.dsBm.bmBitsPixel != 32)
        return result;
    result.width = section.dsBm.bmWidth;
    result.height = section.dsBm.bmHeight;
    result.bitsPerPixel = section.dsBm.bmBitsPixel;
    const size_t count = static_cast<size_t>(result.width) * result.height;
    const auto* bits = static_cast<const uint32_t*>(section.dsBm.bmBits);
    // The raw memory order is kept to compare with the normalised rows below.
    const std::vector<uint32_t> memory(bits, bits + count);

    // The rows as they are seen, top first, whatever the order in memory.
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = result.width;
    // A negative height asks GetDIBits for top-down rows.
    info.bmiHeader.biHeight = -result.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    result.pixels.resize(count);
    const win32::WindowDc screen(nullptr);
    const int rows = GetDIBits(screen.get(), bitmap, 0, result.height, result.pixels.data(), &info, DIB_RGB_COLORS);
    if (rows != result.height)
        return DibPixels();
    // Found by comparison: a bottom-up bitmap differs here unless its rows read the same in both
    // directions, as in a one-row or single-colour image.
    result.topDown = memory == result.pixels;
    return result;
}

}  // namespace tesk_test
