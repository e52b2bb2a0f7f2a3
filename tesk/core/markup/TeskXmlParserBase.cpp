/*
 * Drives Expat over a document in memory and turns its C callbacks into virtual calls. Expat
 * carries the object as user data; each static handler casts it back and checks the error flag
 * before forwarding. An error set in a handler does not stop Expat: the remaining callbacks do
 * nothing, and the flag decides the result at the end. Messages stored while the Expat parser
 * exists get its line and column, so it is freed only after the last possible error. ResetParser
 * clears an earlier error; ParseBytes does not, and would return false again.
 */
#include "tesk/core/markup/TeskXmlParserBase.h"

#include "tesk/base/StringPair.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/base/ValueConversions.h"
#include "tesk/core/markup/ProcessingInstructionAttributes.h"

#include <expat.h>

#include <climits>
#include <cstdarg>
#include <type_traits>

static_assert(std::is_same<XML_Char, wchar_t>::value, "Expat must be built and used with wchar_t characters");

namespace tesk {

namespace {

// Deletes the pairs of a processing instruction when its handling ends.
class PairList {
public:
    ~PairList() { pairs.DeleteStringPairs(); }
    PointerArray pairs;
};

}  // namespace

TeskXmlParserBase::~TeskXmlParserBase()
{
    // ParseBytes frees the parser and clears the pointer itself, so nothing is left to free here
    // once it has returned.
    if (expat_)
        XML_ParserFree(expat_);
}

void TeskXmlParserBase::ResetParser()
{
    version_ = 0;
    rootSeen_ = 0;
    error_ = 0;
    outOfMemory_ = 0;
    errorText_.Clear();
}

bool TeskXmlParserBase::ParseBytes(const void* bytes, size_t size)
{
    version_ = 0;
    rootSeen_ = 0;
    // With this separator a name in a namespace arrives as its URI, a colon and the local name; a
    // name without a namespace arrives bare.
    expat_ = XML_ParserCreateNS(nullptr, L':');
    if (!expat_) {
        SetError(L"Could not create XML parser object.");
        return false;
    }
    XML_SetUserData(expat_, this);
    XML_SetElementHandler(expat_, &OnStartElement, &OnEndElement);
    XML_SetCharacterDataHandler(expat_, &OnCharacterData);
    XML_SetProcessingInstructionHandler(expat_, &OnProcessingInstruction);
    // No external entity is ever read: no handler is set for them and
    // parameter entities are not parsed.
    XML_SetParamEntityParsing(expat_, XML_PARAM_ENTITY_PARSING_NEVER);

    // Expat takes int lengths: larger documents go in pieces.
    const char* cursor = static_cast<const char*>(bytes);
    // Null bytes count as an empty document. The loop still makes one final call with length 0, so
    // Expat reports the missing root element.
    size_t left = bytes ? size : 0;
    XML_Status status = XML_STATUS_OK;
    do {
        // A piece is at most 1073741823 bytes. Only the piece that brings left to 0 is marked
        // final, so tokens may span pieces.
        const size_t piece = left > static_cast<size_t>(INT_MAX / 2) ? static_cast<size_t>(INT_MAX / 2) : left;
        left -= piece;
        status = XML_Parse(expat_, cursor, static_cast<int>(piece), left == 0 ? XML_TRUE : XML_FALSE);
        cursor += piece;
    } while (status == XML_STATUS_OK && left > 0);

    // An error from a handler keeps its text here, because SetErrorFormatted returns at once when
    // error_ is set.
    if (status != XML_STATUS_OK) {
        const XML_Error code = XML_GetErrorCode(expat_);
        if (code == XML_ERROR_NO_MEMORY)
            SetOutOfMemory();
        else
            SetErrorFormatted(L"Invalid XML (%1).", XML_ErrorString(code));
    }
    XML_ParserFree(expat_);
    expat_ = nullptr;
    return error_ == 0;
}

void TeskXmlParserBase::SetError(const wchar_t* text)
{
    if (error_)
        return;
    WideString message;
    if (!message.Assign(text)) {
        SetOutOfMemory();
        return;
    }
    StoreError(message);
}

void TeskXmlParserBase::SetErrorFormatted(const wchar_t* format, ...)
{
    if (error_)
        return;
    va_list arguments;
    va_start(arguments, format);
    WideString message;
    const bool formatted = message.FormatV(format, arguments);
    va_end(arguments);
    if (!formatted) {
        SetOutOfMemory();
        return;
    }
    StoreError(message);
}

void TeskXmlParserBase::StoreError(const WideString& message)
{
    // Set before the text is built, so the document counts as failed even when there is no memory
    // for the message; outOfMemory_ is then set as well.
    error_ = 1;
    if (!expat_ || plainError_) {
        if (!errorText_.Assign(message))
            outOfMemory_ = 1;
        return;
    }
    const auto line = static_cast<int>(XML_GetCurrentLineNumber(expat_));
    const auto column = static_cast<int>(XML_GetCurrentColumnNumber(expat_));
    if (!errorText_.Format(L"Line %1!d!, character %2!d!: %3", line, column, message.CStr()))
        outOfMemory_ = 1;
}

// Allocates nothing and does not test error_, so it can add the memory flag to an error already
// reported, whose text stays.
void TeskXmlParserBase::SetOutOfMemory()
{
    error_ = 1;
    outOfMemory_ = 1;
}

void TeskXmlParserBase::OnStartElement(void* user, const wchar_t* name, const wchar_t** attributes)
{
    auto* self = static_cast<TeskXmlParserBase*>(user);
    if (self->error_)
        return;
    self->StartElement(name, attributes);
    // Set after the call, so IsRootSeen is still false inside StartElement for the root and true
    // for the elements below it.
    self->rootSeen_ = 1;
}

void TeskXmlParserBase::OnEndElement(void* user, const wchar_t* name)
{
    auto* self = static_cast<TeskXmlParserBase*>(user);
    if (!self->error_)
        self->EndElement(name);
}

void TeskXmlParserBase::OnCharacterData(void* user, const wchar_t* characters, int count)
{
    auto* self = static_cast<TeskXmlParserBase*>(user);
    if (!self->error_ && count > 0)
        self->CharacterData(characters, count);
}

void TeskXmlParserBase::OnProcessingInstruction(void* user, const wchar_t* target, const wchar_t* data)
{
    auto* self = static_cast<TeskXmlParserBase*>(user);
    if (!self->error_)
        self->HandleInstruction(target, data);
}

void TeskXmlParserBase::HandleInstruction(const wchar_t* target, const wchar_t* data)
{
    // Instructions for other programs are ignored before their data is parsed, so their syntax
    // cannot cause an error. A longer target that begins with "Tesk" goes on to the derived class.
    if (!StrStartsWith(target, L"Tesk"))
        return;
    PairList attributes;
    if (const wchar_t* problem = ParseProcessingInstructionAttributes(data, attributes.pairs)) {
        // Compares addresses, not texts: this one constant means a memory failure, any other
        // result is a syntax error.
        if (problem == kOutOfMemoryText)
            SetOutOfMemory();
        else
            SetError(problem);
        return;
    }
    if (StrEquals(target, L"Tesk"))
        HandleVersionInstruction(attributes.pairs);
    else
        ProcessingInstruction(target, attributes.pairs);
}

void TeskXmlParserBase::HandleVersionInstruction(const PointerArray& attributes)
{
    if (rootSeen_) {
        SetError(L"The 'Tesk' processing instruction must precede the root element of the document.");
        return;
    }
    // Names cannot repeat within one instruction, so at most one Version is read here. An
    // instruction without attributes leaves version_ as it was.
    for (int32_t i = 0; i < attributes.GetCount() && !error_; ++i) {
        const auto* pair = static_cast<const StringPair*>(attributes.At(i));
        if (!StrEquals(pair->name.CStr(), L"Version")) {
            SetErrorFormatted(L"Unknown attribute '%1' on 'Tesk' processing instruction.", pair->name.CStr());
            return;
        }
        bool ok = false;
        const int32_t version = ParsePositiveInt(pair->value.CStr(), ok);
        if (!ok) {
            version_ = 0;
            SetErrorFormatted(L"'%1' is not a valid value for the 'Version' attribute.", pair->value.CStr());
            return;
        }
        // Stored before the check, so GetVersion also tells the number of a refused document:
        // Version="2" leaves 2 and reports that version 1 cannot parse version 2.
        version_ = version;
        if (version > kSupportedVersion) {
            SetErrorFormatted(
                L"Tesk version %1!d! cannot parse documents of version %2!d!.", kSupportedVersion, version);
            return;
        }
    }
}

}  // namespace tesk
