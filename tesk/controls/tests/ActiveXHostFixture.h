#pragma once

// What the tests of the ActiveX hosts share: the hosted-control application
// (OLE initialised), the fake-control factory in place of the system's, and
// at the end the check that every fake control and every site was released.

#include "tesk/controls/hosted/ActiveXHostSite.h"
#include "tesk/controls/tests/ActiveXFakes.h"
#include "tesk/controls/tests/HostedControlFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tesk_test {

class ActiveXHostTest : public HostedControlTest {
protected:
    void SetUp() override
    {
        HostedControlTest::SetUp();
        factory_ = std::make_unique<FakeControlFactory>();
    }
    void TearDown() override
    {
        HostedControlTest::TearDown();
        factory_.reset();
    }
    // After the test's own fakes are gone too.
    ~ActiveXHostTest() override
    {
        EXPECT_EQ(0, FakeActiveXControl::GetLiveCount()) << "a control reference was kept";
        EXPECT_EQ(0, tesk::ActiveXHostSite::GetLiveCount()) << "a site reference was kept";
    }

    // Puts the element alone into a window, filling its client area.
    void ShowAlone(tesk::Element* element)
    {
        element->SetFillHorizontal(true);
        element->SetFillVertical(true);
        CreateWindowWith(element);
    }

    std::unique_ptr<FakeControlFactory> factory_;
};

// One reference to a fake control, held by the test.
template <class Fake>
class FakeHolder {
public:
    FakeHolder() : fake_(Fake::Create()) {}
    ~FakeHolder() { fake_->Release(); }
    FakeHolder(const FakeHolder&) = delete;
    FakeHolder& operator=(const FakeHolder&) = delete;

    Fake* operator->() const { return fake_; }
    Fake* Get() const { return fake_; }
    IUnknown* Unknown() const { return static_cast<IOleObject*>(fake_); }

private:
    Fake* fake_;
};

}  // namespace tesk_test
