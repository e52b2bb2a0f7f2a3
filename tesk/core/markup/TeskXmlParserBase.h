#pragma once

// The Expat side of the markup parser: one document parsed from memory with
// namespace processing (separator ':'), the handlers forwarded to virtual
// operations, the framework's own processing instructions taken apart, and
// one error text per document. After the first error every handler does
// nothing, so the first message stands.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"

#include <cstddef>
#include <cstdint>

struct XML_ParserStruct;

namespace tesk {

class TeskXmlParserBase {
public:
    TeskXmlParserBase() noexcept = default;
    TeskXmlParserBase(const TeskXmlParserBase&) = delete;
    TeskXmlParserBase& operator=(const TeskXmlParserBase&) = delete;
    virtual ~TeskXmlParserBase();

    // The newest document version this parser reads.
    static constexpr int32_t kSupportedVersion = 1;

    bool HasError() const { return error_ != 0; }
    bool IsOutOfMemory() const { return outOfMemory_ != 0; }
    int32_t GetVersion() const { return version_; }

protected:
    // attributes: Expat's list of name and value pairs, null-terminated.
    virtual void StartElement(const wchar_t* name, const wchar_t** attributes) = 0;
    virtual void EndElement(const wchar_t* name) = 0;
    virtual void CharacterData(const wchar_t* characters, int32_t count) = 0;
    // attributes: StringPair items in instruction order.
    virtual void ProcessingInstruction(const wchar_t* target, const PointerArray& attributes) = 0;

    // Version 0, no error, no root seen.
    void ResetParser();
    // Parses the bytes as one whole document; false after any error.
    bool ParseBytes(const void* bytes, size_t size);

    // The first error wins. The text is taken as it is; the formatted form
    // takes FormatMessage inserts, and input text must only ever be an
    // argument, never the format. While Expat parses, the position prefix is
    // added.
    void SetError(const wchar_t* text);
    void SetErrorFormatted(const wchar_t* format, ...);
    void SetOutOfMemory();
    const WideString& GetRawErrorText() const { return errorText_; }

    bool IsRootSeen() const { return rootSeen_ != 0; }

private:
    static void OnStartElement(void* user, const wchar_t* name, const wchar_t** attributes);
    static void OnEndElement(void* user, const wchar_t* name);
    static void OnCharacterData(void* user, const wchar_t* characters, int count);
    static void OnProcessingInstruction(void* user, const wchar_t* target, const wchar_t* data);
    void HandleInstruction(const wchar_t* target, const wchar_t* data);
    void HandleVersionInstruction(const PointerArray& attributes);
    void StoreError(const WideString& message);

    int32_t version_ = 0;
    XML_ParserStruct* expat_ = nullptr;  // only while ParseBytes runs
    uint8_t rootSeen_ = 0;
    uint8_t error_ = 0;
    uint8_t outOfMemory_ = 0;
    WideString errorText_;
    // Errors without a position; nothing sets it, and without an Expat parser
    // there is no position either.
    uint8_t plainError_ = 0;
};

#if !defined(_WIN64)
static_assert(sizeof(TeskXmlParserBase) == 24, "vtable, version, parser, three flags, error text, plain flag");
#endif

}  // namespace tesk
