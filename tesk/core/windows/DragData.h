#pragma once

// What an element offers when a drag starts from it: a text in a clipboard
// format, or a data object of its own (which wins when both are given).

#include "tesk/base/WideString.h"
#include "tesk/core/runtime/ComPointer.h"

#include <windows.h>
#include <objidl.h>

#include <cstdint>

namespace tesk {

class DragData {
public:
    DragData() noexcept = default;
    DragData(const DragData&) = delete;
    DragData& operator=(const DragData&) = delete;

    const WideString& GetText() const { return text_; }
    int32_t GetFormat() const { return format_; }
    IDataObject* GetDataObject() const { return dataObject_.Get(); }

    // False when the text could not be stored.
    bool SetText(const wchar_t* text, int32_t format);
    // Takes a reference of its own.
    void SetDataObject(IDataObject* dataObject) { dataObject_.Assign(dataObject); }

private:
    WideString text_;
    int32_t format_ = 0;  // 0: no text
    ComPointer<IDataObject> dataObject_;
};

}  // namespace tesk
