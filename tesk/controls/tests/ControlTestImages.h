#pragma once

// GIF images made in the test and served by name through the application's
// resource provider, for controls that draw bitmaps by image id.

#include "tesk/core/tests/TestImages.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace tesk_controls_test {

// Row-major colours; an opaque GIF.
tesk_test::Bytes MakeGif(int width, int height, const std::vector<COLORREF>& pixels);

// Installs itself as the resource provider of the running application and
// puts the previous one back when it ends.
class ImageServer {
public:
    ImageServer();
    ~ImageServer();
    ImageServer(const ImageServer&) = delete;
    ImageServer& operator=(const ImageServer&) = delete;

    void Set(const std::wstring& name, const tesk_test::Bytes& bytes) { images_[name] = bytes; }

private:
    std::map<std::wstring, tesk_test::Bytes> images_;
};

}  // namespace tesk_controls_test
