#pragma once

// The attributes of a framework processing instruction: name="value" or
// name='value' pairs in the instruction's data. Expat hands the data over as
// one text, so the framework takes it apart itself.

#include "tesk/base/PointerArray.h"

namespace tesk {

// Appends one StringPair (owned by the caller: DeleteStringPairs) per
// attribute in text order. Null on success, else the error text (a constant);
// kOutOfMemoryText when a pair could not be stored.
const wchar_t* ParseProcessingInstructionAttributes(const wchar_t* data, PointerArray& pairs);

extern const wchar_t kOutOfMemoryText[];

}  // namespace tesk
