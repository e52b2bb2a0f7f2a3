/*
 * Exercises the Image element and the AnimationScript parser, mostly through tables of cases.
 * Properties are set as text, as markup would give them, and the results are read back from the
 * element, its timer or the pixels it paints. Bitmaps are small strips of coloured blocks written
 * as PNG files to a temporary folder and reached through ImageId. The animation tests put an image
 * under two nested recording panels in a window and step its timer by hand, so they compare frames
 * and intervals without waiting. The drawing tests arrange an image, paint it into an in-memory
 * canvas and compare exact colours, or a grey level for opacity.
 */
#include "tesk/controls/pictures/Image.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/controls/pictures/AnimationScript.h"
#include "tesk/controls/tests/StripImages.h"
#include "tesk/controls/tests/TimerTicks.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::StripSpec;
using tesk_test::TimerTicks;
using tesk_test::WriteStripPng;

// The pixel checks compare for equality, so the strips use fully saturated colours that a plain
// copy leaves unchanged. A blended pixel would match none of them.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Checks that the registry and the class agree: the id found under the name, the static id and the
// id the created object reports must be the same.
TEST(Image, RegisteredWithItsTypeIdAndCast)
{
    InstallControls();
    ASSERT_TRUE(TeskApplication::Initialize(false));
    EXPECT_EQ(Image::GetClassTypeId(), GetElementTypeId(L"Image"));
    ElementFactory factory = GetElementFactory(L"Image");
    ASSERT_NE(nullptr, factory);
    // The factory returns a raw pointer that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<Element> image(factory());
    ASSERT_NE(nullptr, image);
    EXPECT_STREQ(L"Image", image->GetTypeName());
    EXPECT_EQ(Image::GetClassTypeId(), image->GetTypeId());
    EXPECT_EQ(image.get(), image->AsImage());
    // Asking for the base type must succeed on the derived object and give back the same pointer.
    EXPECT_EQ(image.get(), image->QueryType(Element::GetClassTypeId()));
    // AsImage is the cast used in place of a type check, so a bare Element and an unrelated
    // control both have to answer null.
    Element plain;
    EXPECT_EQ(nullptr, plain.AsImage());
    VerticalPanel panel;
    EXPECT_EQ(nullptr, panel.AsImage());
}

// Searches by id from several starting points, then sets the image through the same lookup, so
// that finding and setting cannot disagree.
TEST(Image, FoundAndSetByIdFromAnAncestor)
{
    VerticalPanel root;
    auto* icon = new Image;
    ASSERT_EQ(kErrorNone, icon->SetProperty(L"Id", L"icon"));
    ASSERT_EQ(kErrorNone, root.AddChild(icon));
    auto* notAnImage = new VerticalPanel;
    ASSERT_EQ(kErrorNone, notAnImage->SetProperty(L"Id", L"panel"));
    ASSERT_EQ(kErrorNone, root.AddChild(notAnImage));
    // This panel hides its contents from searches that begin outside it. A search that begins at
    // the panel itself still sees them, which is why "hidden" is looked up from both root and
    // sealed below.
    auto* sealed = new VerticalPanel;
    ASSERT_EQ(kErrorNone, sealed->SetHideContentsFromOutsideSearchers(true));
    ASSERT_EQ(kErrorNone, root.AddChild(sealed));
    auto* hidden = new Image;
    ASSERT_EQ(kErrorNone, hidden->SetProperty(L"Id", L"hidden"));
    ASSERT_EQ(kErrorNone, sealed->AddChild(hidden));

    // The starting element takes part in its own search, as the icon row shows. An id that belongs
    // to a panel gives null, not a panel treated as an image, and an empty id finds nothing.
    struct Case {
        Element* from;
        const wchar_t* id;
        Image* found;
    } const cases[] = {
        {&root, L"icon", icon},
        {icon, L"icon", icon},
        {&root, L"panel", nullptr},
        {&root, L"hidden", nullptr},
        {sealed, L"hidden", hidden},
        {&root, L"missing", nullptr},
        {&root, L"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.found, c.from->FindDescendantImage(c.id));
        // Both images are cleared before the call, so a value set by an earlier row cannot pass
        // for a success of this one.
        ASSERT_EQ(kErrorNone, icon->SetProperty(L"ImageId", L""));
        ASSERT_EQ(kErrorNone, hidden->SetProperty(L"ImageId", L""));
        // The blanks around the id are deliberate: the stored id is expected without them. When
        // the lookup fails the call returns false and both images must stay empty.
        EXPECT_EQ(c.found != nullptr, c.from->SetDescendantImage(c.id, L"  file:icon.png "));
        EXPECT_STREQ(c.found == icon ? L"file:icon.png" : L"", icon->GetImageId());
        EXPECT_STREQ(c.found == hidden ? L"file:icon.png" : L"", hidden->GetImageId());
    }
}

// One step of a sequence: optionally set a property, then read it. The rows share one image, so
// readBack may be a value that an earlier row stored.
struct PropertyCase {
    const wchar_t* name;
    const wchar_t* text;  // null: only read
    int32_t code;
    const wchar_t* readBack;  // null: GetProperty answers false
};

TEST(Image, PropertiesRoundTripAndRefuseBadValues)
{
    // The order of rows matters. The defaults come first, while nothing has been set, and a
    // refused row relies on the accepted one before it: Opacity takes 128, refuses 256 and -1, and
    // still reads 128. Mode names and property names are case sensitive, so "tile" and "imageId"
    // are refused.
    const PropertyCase cases[] = {
        // Defaults.
        {L"ImageId", nullptr, kErrorNone, L""},
        {L"HorizontalStretchMode", nullptr, kErrorNone, L"Center"},
        {L"VerticalStretchMode", nullptr, kErrorNone, L"Center"},
        {L"Opacity", nullptr, kErrorNone, L"255"},
        {L"DisabledOpacity", nullptr, kErrorNone, L"64"},
        {L"AnimationMode", nullptr, kErrorNone, L"Repeat"},
        {L"AnimationFrames", nullptr, kErrorNone, L"0"},
        {L"MillisecondsPerFrame", nullptr, kErrorNone, L"0"},
        {L"MillisecondsBeforeRepeat", nullptr, kErrorNone, L"0"},
        {L"AnimationPaused", nullptr, kErrorNone, L"false"},
        {L"AnimationScript", nullptr, kErrorNone, L""},
        // Values and refusals; a refusal keeps the value before it.
        {L"ImageId", L"  *Logo \t", kErrorNone, L"*Logo"},
        {L"HorizontalStretchMode", L"Tile", kErrorNone, L"Tile"},
        {L"HorizontalStretchMode", L"tile", kErrorInvalidValue, L"Tile"},
        {L"VerticalStretchMode", L"NineGrid", kErrorNone, L"NineGrid"},
        {L"VerticalStretchMode", L"Fill", kErrorInvalidValue, L"NineGrid"},
        {L"Opacity", L"128", kErrorNone, L"128"},
        {L"Opacity", L"256", kErrorInvalidValue, L"128"},
        {L"Opacity", L"-1", kErrorInvalidValue, L"128"},
        {L"DisabledOpacity", L"0", kErrorNone, L"0"},
        {L"DisabledOpacity", L"half", kErrorInvalidValue, L"0"},
        {L"AnimationMode", L"BounceOnce", kErrorNone, L"BounceOnce"},
        {L"AnimationMode", L"Random", kErrorNone, L"Random"},
        {L"AnimationMode", L"once", kErrorInvalidValue, L"Random"},
        {L"AnimationFrames", L"4", kErrorNone, L"4"},
        {L"AnimationFrames", L"-1", kErrorInvalidValue, L"4"},
        {L"MillisecondsPerFrame", L"100", kErrorNone, L"100"},
        {L"MillisecondsPerFrame", L"-100", kErrorInvalidValue, L"100"},
        {L"MillisecondsBeforeRepeat", L"500", kErrorNone, L"500"},
        {L"MillisecondsBeforeRepeat", L"soon", kErrorInvalidValue, L"500"},
        {L"AnimationPaused", L"true", kErrorNone, L"true"},
        {L"AnimationPaused", L"yes", kErrorInvalidValue, L"true"},
        {L"AnimationScript", L"0-2:50, 5", kErrorNone, L"0-2:50, 5"},
        {L"AnimationScript", L"1,,2", kErrorInvalidValue, L"0-2:50, 5"},
        {L"AnimationScript", L"", kErrorNone, L""},
        {L"Animation", L"1", kErrorNoSuchProperty, nullptr},
        {L"imageId", L"x", kErrorNoSuchProperty, nullptr},
    };
    Image image;
    for (const auto& c : cases) {
        if (c.text) {
            EXPECT_EQ(c.code, image.SetProperty(c.name, c.text)) << c.name << " " << c.text;
        }
        WideString out;
        // The return value tells whether the property exists; an existing property with an empty
        // value still answers true.
        EXPECT_EQ(c.readBack != nullptr, image.GetProperty(c.name, out)) << c.name;
        if (c.readBack) {
            EXPECT_STREQ(c.readBack, out.CStr()) << c.name;
        }
    }
    // The typed setters refuse what the adapters cannot give them.
    EXPECT_EQ(kErrorInvalidValue, image.SetHorizontalStretchMode(4));
    // 300 fits the integer parameter but lies above the highest opacity, 255, so the range check
    // has to be in the setter and not just in the text conversion.
    EXPECT_EQ(kErrorInvalidValue, image.SetOpacity(300));
    EXPECT_EQ(kErrorInvalidValue, image.SetAnimationFrames(-2));

    // The order of the names is part of the contract: the eleven of Image first, then the
    // inherited ones beginning with Id.
    PointerArray names;
    image.EnumPropertyNames(names);
    const wchar_t* const own[] = {L"ImageId", L"HorizontalStretchMode", L"VerticalStretchMode", L"Opacity",
        L"DisabledOpacity", L"AnimationMode", L"AnimationFrames", L"MillisecondsPerFrame", L"MillisecondsBeforeRepeat",
        L"AnimationPaused", L"AnimationScript", L"Id"};
    // Guards the loop below, which reads twelve entries, and also requires at least one more
    // inherited name after Id.
    ASSERT_GT(names.GetCount(), 12);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_STREQ(own[i], static_cast<const wchar_t*>(names.At(i))) << i;
}

// A text with the result of parsing it. A duration of 0 in a step means that the text gave no time
// for it. An accepted, non-empty text with no steps listed marks the row at the size limit, which
// is checked by its count and last frame instead.
struct ScriptCase {
    const wchar_t* text;
    int32_t code;
    std::vector<std::pair<int32_t, int32_t>> steps;  // frame, duration
};

TEST(AnimationScript, ParsesItemsRunsAndDurations)
{
    // A run includes both ends, and a chained run does not repeat the turning point: 0-2-0 gives
    // 0, 1, 2, 1, 0. A time covers its whole item, so "0-2:50, 5" gives 50 to frames 0, 1 and 2
    // and leaves 5 at 0. A written time must be positive, so 1:0 is refused although leaving it
    // out is allowed. The run that ends at 2147483647 needs a loop that does not count past the
    // largest int32_t.
    const ScriptCase cases[] = {
        {L"", kErrorNone, {}},
        {L"7", kErrorNone, {{7, 0}}},
        {L"2-5", kErrorNone, {{2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {L"5-2", kErrorNone, {{5, 0}, {4, 0}, {3, 0}, {2, 0}}},
        {L"0-2-0", kErrorNone, {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {L"3-3", kErrorNone, {{3, 0}}},
        {L"0-2:50, 5", kErrorNone, {{0, 50}, {1, 50}, {2, 50}, {5, 0}}},
        {L" 1 - 3 : 20 ,4:0x10", kErrorNone, {{1, 20}, {2, 20}, {3, 20}, {4, 16}}},
        {L"2147483646-2147483647", kErrorNone, {{2147483646, 0}, {2147483647, 0}}},
        {L"1,,2", kErrorInvalidValue, {}},
        {L"1,", kErrorInvalidValue, {}},
        {L",1", kErrorInvalidValue, {}},
        {L"1:0", kErrorInvalidValue, {}},
        {L"1:-5", kErrorInvalidValue, {}},
        {L"1:", kErrorInvalidValue, {}},
        {L"1:x", kErrorInvalidValue, {}},
        {L"1::5", kErrorInvalidValue, {}},
        {L"a", kErrorInvalidValue, {}},
        {L"1-", kErrorInvalidValue, {}},
        {L"-1", kErrorInvalidValue, {}},
        {L"1--2", kErrorInvalidValue, {}},
        {L":50", kErrorInvalidValue, {}},
        {L"1.5", kErrorInvalidValue, {}},
        // A short text must not expand to billions of steps.
        {L"0-2000000000", kErrorInvalidValue, {}},
        {L"0-65535", kErrorNone, {}},
    };
    for (const auto& c : cases) {
        AnimationScript script;
        // Starts from a known one-step script, so that a success has to replace the old steps and
        // a refusal has to keep them.
        ASSERT_EQ(kErrorNone, script.Parse(L"9:30"));
        EXPECT_EQ(c.code, script.Parse(c.text)) << static_cast<const void*>(c.text);
        if (c.code != kErrorNone) {
            ASSERT_EQ(1, script.GetCount()) << "a refused text leaves the script as it was";
            EXPECT_EQ(9, script.At(0).frame);
            EXPECT_EQ(30, script.At(0).duration);
            continue;
        }
        // 0-65535 includes both ends and so has 65536 steps, exactly the limit. Being accepted in
        // full shows that the limit itself is still allowed.
        if (c.steps.empty() && c.text[0]) {
            EXPECT_EQ(AnimationScript::kMaxSteps, script.GetCount());
            EXPECT_EQ(65535, script.At(script.GetCount() - 1).frame);
            continue;
        }
        // The sizes must match before the loop, which indexes both sequences with the same i.
        ASSERT_EQ(static_cast<int32_t>(c.steps.size()), script.GetCount());
        for (int32_t i = 0; i < script.GetCount(); ++i) {
            EXPECT_EQ(c.steps[i].first, script.At(i).frame) << i;
            EXPECT_EQ(c.steps[i].second, script.At(i).duration) << i;
        }
    }
}

// A panel that records the animation-finished notifications reaching it.
class FinishRecorder : public VerticalPanel {
public:
    bool OnImageAnimationFinished(Element* source) override
    {
        // Notes the source before answering, so a panel that stops the notification still shows
        // that it received it.
        sources.push_back(source);
        return passOn;
    }
    // Kept for comparing identity; the recorder does not own these elements.
    std::vector<Element*> sources;
    // The answer given to the notification: true lets it go on to the next ancestor, false ends it
    // here.
    bool passOn = true;
};

// A snapshot of the animation: the frame on show and how long the timer will let it stand.
struct Shown {
    int32_t frame;
    int32_t interval;  // 0: the timer is stopped
    bool operator==(const Shown& other) const { return frame == other.frame && interval == other.interval; }
};

// Turns a sequence into text such as "0:100 1:0 ", so that a mismatch prints both sequences in
// full and not just the first differing element.
std::string Describe(const std::vector<Shown>& shown)
{
    std::string text;
    for (const auto& s : shown)
        text += std::to_string(s.frame) + ":" + std::to_string(s.interval) + " ";
    return text;
}

// Holds the tree window, outer panel, inner panel, image. Two recorders are needed to tell a
// notification that bubbles from one that reaches just the parent.
class ImageAnimationTest : public ::testing::Test {
protected:
    // The tree is put together before the window is created. If an assertion fails here, the later
    // steps are skipped but TearDown still runs, so it must cope with a null window.
    void SetUp() override
    {
        InstallControls();
        ASSERT_TRUE(TeskApplication::Initialize(false));
        ASSERT_TRUE(folder_.Created());
        window_ = std::make_unique<tesk_test::TestFrameWindow>();
        outer_ = new FinishRecorder;
        inner_ = new FinishRecorder;
        image_ = new Image;
        ASSERT_EQ(kErrorNone, window_->AddChild(outer_));
        ASSERT_EQ(kErrorNone, outer_->AddChild(inner_));
        ASSERT_EQ(kErrorNone, inner_->AddChild(image_));
        ASSERT_TRUE(window_->Create());
    }
    void TearDown() override
    {
        // The window goes first and the messages are pumped afterwards, so that what its
        // destruction leaves in the queue does not wait for the next test.
        window_.reset();
        tesk_test::PumpMessages();
    }

    // A strip of frames of distinct colours, 100 ms per frame in its chunk.
    std::wstring Strip(int frames, int chunkFrames = -1)
    {
        // The frame count must be from 1 to 6, because the range copied below ends at colors +
        // frames and nothing checks it.
        const COLORREF colors[] = {kRed, kGreen, kBlue, kMagenta, kWhite, RGB(1, 2, 3)};
        StripSpec strip;
        strip.colors.assign(colors, colors + frames);
        strip.blockWidth = 2;
        strip.height = 2;
        // A negative chunkFrames means that the chunk claims the real number of frames. 0 is
        // passed on as it is, for a chunk that claims none.
        strip.frames = chunkFrames < 0 ? frames : chunkFrames;
        // The chunk counts in hundredths of a second: 10 of them are the 100 ms the tests expect.
        strip.frameCentiseconds = 10;
        // The counter gives each strip a new name, so a later strip does not overwrite a file that
        // an image already refers to.
        return WriteStripPng(folder_, L"strip" + std::to_wstring(++files_) + L".png", strip);
    }

    // Reads the interval from the timer itself and not from the properties, so the tests see what
    // was really started.
    Shown Now() { return Shown {image_->GetFrameShown(), TimerTicks::Interval(image_->GetTimer())}; }

    // What is shown now and after each of the ticks.
    std::vector<Shown> Run(int ticks)
    {
        // The state before the first tick is recorded too, so n ticks give n + 1 entries.
        std::vector<Shown> shown {Now()};
        for (int i = 0; i < ticks; ++i) {
            // Tick answers false once the timer is stopped. The result is then shorter than asked
            // for, which lets callers request more ticks than the animation has.
            if (!ticks_.Tick(image_->GetTimer()))
                break;
            shown.push_back(Now());
        }
        return shown;
    }

    testsupport::TempFolder folder_ {L"image"};
    int files_ = 0;
    TimerTicks ticks_;
    std::unique_ptr<tesk_test::TestFrameWindow> window_;
    // These point into the tree under window_ and are not deleted by the fixture; they are invalid
    // after TearDown.
    FinishRecorder* outer_ = nullptr;
    FinishRecorder* inner_ = nullptr;
    Image* image_ = nullptr;
};

// One animation set-up with the sequence it must show. The first expected entry is the state
// before a tick, so the number of ticks is one less than the length of expected.
struct ModeCase {
    const char* what;
    int frames;
    const wchar_t* mode;
    const wchar_t* beforeRepeat;
    const wchar_t* script;
    const wchar_t* animationFrames;
    std::vector<Shown> expected;
    bool finishes;
};

TEST_F(ImageAnimationTest, TheModesStepAsTheirTablesSay)
{
    // An interval is the time the frame beside it stands. The wait before repeating is added to
    // the last frame of a pass: Repeat with 500 shows frame 2 for 100 + 500 = 600 ms. The Once
    // modes end with interval 0, and BounceOnce ignores the wait. In the first script row
    // AnimationFrames 4 overrides the chunk's 6, so step 5 becomes frame 3, and having no time in
    // the script it takes the bitmap's 100 ms.
    const ModeCase cases[] = {
        {"Once over 4 frames", 4, L"Once", L"0", L"", L"0", {{0, 100}, {1, 100}, {2, 100}, {3, 0}}, true},
        {"Repeat over 3 frames waits before repeating", 3, L"Repeat", L"500", L"", L"0",
            {{0, 100}, {1, 100}, {2, 600}, {0, 100}, {1, 100}, {2, 600}, {0, 100}}, false},
        // Frame 0 stands 600 + 100 ms at each turn; the far end is shown once.
        {"Bounce over 3 frames", 3, L"Bounce", L"500", L"", L"0",
            {{0, 100}, {1, 100}, {2, 100}, {1, 100}, {0, 600}, {0, 100}, {1, 100}, {2, 100}}, false},
        {"BounceOnce over 3 frames", 3, L"BounceOnce", L"500", L"", L"0",
            {{0, 100}, {1, 100}, {2, 100}, {1, 100}, {0, 0}}, true},
        {"Once over 2 frames", 2, L"Once", L"0", L"", L"0", {{0, 100}, {1, 0}}, true},
        {"BounceOnce over 2 frames", 2, L"BounceOnce", L"0", L"", L"0", {{0, 100}, {1, 100}, {0, 0}}, true},
        // The script's times, then the frame's own; frame 5 is cut to the last frame.
        {"a script over 4 frames", 6, L"Repeat", L"0", L"0-2:50, 5", L"4",
            {{0, 50}, {1, 50}, {2, 50}, {3, 100}, {0, 50}}, false},
        {"a script runs backwards too", 4, L"BounceOnce", L"0", L"3-1:20", L"0",
            {{3, 20}, {2, 20}, {1, 20}, {2, 20}, {3, 0}}, true},
    };
    for (const auto& c : cases) {
        // The fixture is shared by the rows, so notifications from the row before must be dropped.
        inner_->sources.clear();
        outer_->sources.clear();
        ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationFrames", c.animationFrames));
        // A finished animation is not revived by a new image, but a new mode restarts it.
        // Neighbouring rows therefore use different modes, and a row inserted here should keep to
        // that.
        ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationMode", c.mode));
        ASSERT_EQ(kErrorNone, image_->SetProperty(L"MillisecondsBeforeRepeat", c.beforeRepeat));
        ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationScript", c.script));
        ASSERT_EQ(kErrorNone, image_->SetProperty(L"MillisecondsPerFrame", L"0"));
        // The frame time comes from the bitmap's chunk unless the script says otherwise.
        ASSERT_EQ(kErrorNone, image_->SetProperty(L"ImageId", Strip(c.frames).c_str()));
        // The image was set last, and a new image rewinds, so the run begins at the first step
        // whatever the setters above did on the way.
        const std::vector<Shown> shown = Run(static_cast<int>(c.expected.size()) - 1);
        EXPECT_EQ(Describe(c.expected), Describe(shown)) << c.what;
        if (c.finishes) {
            EXPECT_FALSE(ticks_.Tick(image_->GetTimer())) << c.what << ": the timer stopped";
        }
        EXPECT_EQ(c.finishes, image_->GetAnimationState() == kAnimationFinished) << c.what;
        // The notification bubbles from the image through both panels, once.
        const std::vector<Element*> expected = c.finishes ? std::vector<Element*> {image_} : std::vector<Element*> {};
        // Comparing whole vectors also catches a second notification for the same finish and a
        // notification from an animation that should go on.
        EXPECT_EQ(expected, inner_->sources) << c.what;
        EXPECT_EQ(expected, outer_->sources) << c.what;
    }
}

// The inner panel answers false, so the notification must reach it once and go no further.
TEST_F(ImageAnimationTest, AHandledFinishStopsBubbling)
{
    inner_->passOn = false;
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationMode", L"Once"));
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"ImageId", Strip(2).c_str()));
    // With two frames in Once mode a single tick shows the last frame and finishes.
    ASSERT_TRUE(ticks_.Tick(image_->GetTimer()));
    EXPECT_EQ(1u, inner_->sources.size());
    EXPECT_TRUE(outer_->sources.empty());
    EXPECT_FALSE(ticks_.Tick(image_->GetTimer())) << "finished: the timer stopped";
}

// The order cannot be predicted, so the range is checked for 41 snapshots, the starting one and
// one after each tick. Had the timer stopped early, the last snapshot would have interval 0 and
// fail the check for 100.
TEST_F(ImageAnimationTest, RandomStaysInTheSequenceAndNeverFinishes)
{
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationMode", L"Random"));
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"ImageId", Strip(4).c_str()));
    for (const Shown& s : Run(40)) {
        EXPECT_GE(s.frame, 0);
        EXPECT_LT(s.frame, 4);
        EXPECT_EQ(100, s.interval);
    }
    EXPECT_EQ(kAnimationRunningForward, image_->GetAnimationState());
}

// Having a single step must be enough to keep the timer off in each of the five modes, even with a
// frame time set.
TEST_F(ImageAnimationTest, ASingleFrameNeverStartsTheTimer)
{
    const std::wstring single = Strip(1);
    const std::wstring chunkOfZero = Strip(3, 0);  // a chunk that claims no frames reads as one
    for (const wchar_t* mode : {L"Once", L"Repeat", L"Bounce", L"BounceOnce", L"Random"}) {
        for (const std::wstring* id : {&single, &chunkOfZero}) {
            ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationMode", mode));
            ASSERT_EQ(kErrorNone, image_->SetProperty(L"ImageId", id->c_str()));
            // An explicit time leaves the number of frames as the sole reason for the timer to
            // stay off. It stays set for the script check at the end as well.
            ASSERT_EQ(kErrorNone, image_->SetProperty(L"MillisecondsPerFrame", L"100"));
            EXPECT_EQ(1, image_->GetFrameCount());
            EXPECT_EQ(0, TimerTicks::Interval(image_->GetTimer())) << static_cast<const void*>(mode);
            // Called directly because there is no running timer to tick. In the Once modes a
            // careless step here would count as the end and finish the animation.
            image_->OnAnimationTick();
            EXPECT_EQ(0, image_->GetFrameShown());
            EXPECT_EQ(kAnimationRunningForward, image_->GetAnimationState()) << "a tick does nothing";
        }
    }
    // A script of one step over many frames has nothing to step through either.
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"ImageId", Strip(3).c_str()));
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationScript", L"2"));
    EXPECT_EQ(0, TimerTicks::Interval(image_->GetTimer()));
    // The step is still applied though nothing runs: the script picks frame 2 as a still picture
    // out of the three.
    EXPECT_EQ(2, image_->GetFrameShown());
}

// A single walk through the changes that affect a running animation. Each part starts from the
// state the previous one left, so the steps cannot be reordered freely.
TEST_F(ImageAnimationTest, ChangesRestartOrRewindAsTheyShould)
{
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationMode", L"Once"));
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"ImageId", Strip(3).c_str()));
    // Two ticks are enough for three frames; Run stops by itself when the timer does.
    Run(5);
    ASSERT_EQ(kAnimationFinished, image_->GetAnimationState());
    EXPECT_EQ(2, image_->GetFrameShown());

    // A new image rewinds, but a finished animation stays finished.
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"ImageId", Strip(3).c_str()));
    EXPECT_EQ(0, image_->GetFrameShown());
    EXPECT_EQ(kAnimationFinished, image_->GetAnimationState());
    // The rewind alone must not start the timer, because the state is still finished.
    EXPECT_EQ(0, TimerTicks::Interval(image_->GetTimer()));

    // A new mode restarts.
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationMode", L"Repeat"));
    EXPECT_EQ(kAnimationRunningForward, image_->GetAnimationState());
    EXPECT_EQ(100, TimerTicks::Interval(image_->GetTimer()));
    ASSERT_TRUE(ticks_.Tick(image_->GetTimer()));
    // Moves off the first frame, so that the pause below can be told from a rewind.
    EXPECT_EQ(1, image_->GetFrameShown());

    // The frame time follows MillisecondsPerFrame at once.
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"MillisecondsPerFrame", L"40"));
    // The property wins over the bitmap's 100 ms, and the running timer is set anew without
    // waiting for its next tick.
    EXPECT_EQ(40, TimerTicks::Interval(image_->GetTimer()));

    // Pausing stops the timer and keeps the frame.
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationPaused", L"true"));
    EXPECT_EQ(0, TimerTicks::Interval(image_->GetTimer()));
    EXPECT_EQ(1, image_->GetFrameShown());
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"AnimationPaused", L"false"));
    // Resuming uses the property's 40 ms again, as the pause did not reset it.
    EXPECT_EQ(40, TimerTicks::Interval(image_->GetTimer()));

    // Hiding stops it and rewinds; showing starts from the first frame.
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"Visible", L"false"));
    EXPECT_EQ(0, TimerTicks::Interval(image_->GetTimer()));
    EXPECT_EQ(0, image_->GetFrameShown());
    ASSERT_TRUE(ticks_.Tick(image_->GetTimer()) == false);
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"Visible", L"true"));
    EXPECT_EQ(40, TimerTicks::Interval(image_->GetTimer()));
    // One tick after showing gives frame 1, which proves that the sequence began again at 0.
    ASSERT_TRUE(ticks_.Tick(image_->GetTimer()));
    EXPECT_EQ(1, image_->GetFrameShown());

    // A hidden ancestor stops it the same way, and collapsing does too.
    ASSERT_EQ(kErrorNone, outer_->SetProperty(L"Visible", L"false"));
    EXPECT_EQ(0, TimerTicks::Interval(image_->GetTimer()));
    ASSERT_EQ(kErrorNone, outer_->SetProperty(L"Visible", L"true"));
    EXPECT_EQ(40, TimerTicks::Interval(image_->GetTimer()));
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"Collapsed", L"true"));
    EXPECT_EQ(0, TimerTicks::Interval(image_->GetTimer()));
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"Collapsed", L"false"));
    EXPECT_EQ(40, TimerTicks::Interval(image_->GetTimer()));

    // Out of the window: no timer.
    std::unique_ptr<Element> removed(inner_->RemoveChild(0));
    // RemoveChild hands the image over to the caller, so it is deleted at the end of this test,
    // before TearDown. From then on image_ points to nothing valid, and TearDown must not use it.
    ASSERT_EQ(image_, removed.get());
    EXPECT_EQ(0, TimerTicks::Interval(image_->GetTimer()));
}

// Several frames without a time give the timer no interval to run with. Setting
// MillisecondsPerFrame later has to start it, with no new image or mode.
TEST_F(ImageAnimationTest, NoFrameTimeMeansNoTimer)
{
    StripSpec strip;
    strip.colors = {kRed, kGreen, kBlue};
    strip.frames = 3;  // a chunk with a time of 0
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"ImageId", WriteStripPng(folder_, L"untimed.png", strip).c_str()));
    EXPECT_EQ(3, image_->GetFrameCount());
    EXPECT_EQ(0, TimerTicks::Interval(image_->GetTimer()));
    ASSERT_EQ(kErrorNone, image_->SetProperty(L"MillisecondsPerFrame", L"30"));
    EXPECT_EQ(30, TimerTicks::Interval(image_->GetTimer()));
}

// The desired size is that of one frame, limited by the minimum and maximum, with the padding
// added outside those limits.
TEST(Image, MeasuresOneFrameOrTheFixedSize)
{
    testsupport::TempFolder folder(L"image");
    ASSERT_TRUE(folder.Created());
    StripSpec strip;
    strip.colors = {kRed, kGreen, kBlue, kMagenta};
    strip.blockWidth = 10;
    strip.height = 7;
    strip.frames = 4;
    const std::wstring animated = WriteStripPng(folder, L"animated.png", strip);  // 40 x 7, 4 frames
    // With -1 the same pixels count as a still picture, so the full width of 40 is one frame until
    // AnimationFrames divides it.
    strip.frames = -1;
    const std::wstring still = WriteStripPng(folder, L"still.png", strip);
    struct Case {
        const char* what;
        std::wstring imageId;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> properties;
        Size expected;
    };
    // The frame width is an integer division: 40 / 4 = 10, 40 / 2 = 20, and 40 / 50 = 0 while the
    // height stays 7. Equal minimum and maximum on both axes fix the content at 5 x 20, and the
    // top padding makes that 5 x 21. With a minimum of 5 and a maximum of 6 the measured 10 is cut
    // to 6.
    const Case cases[] = {
        {"no image", L"", {}, {0, 0}},
        {"missing file", L"file:" + folder.File(L"none.png"), {}, {0, 0}},
        {"still", still, {}, {40, 7}},
        {"one frame of four", animated, {}, {10, 7}},
        {"frames from the property", still, {{L"AnimationFrames", L"2"}}, {20, 7}},
        {"more frames than columns", still, {{L"AnimationFrames", L"50"}}, {0, 7}},
        {"padding", animated, {{L"PaddingLeft", L"2"}, {L"PaddingBottom", L"3"}}, {12, 10}},
        {"fixed size: the bitmap is not consulted", animated,
            {{L"MinWidth", L"5"}, {L"MaxWidth", L"5"}, {L"MinHeight", L"20"}, {L"MaxHeight", L"20"},
                {L"PaddingTop", L"1"}},
            {5, 21}},
        {"a minimum alone still measures the bitmap", animated, {{L"MinWidth", L"5"}, {L"MaxWidth", L"6"}}, {6, 7}},
        {"collapsed", animated, {{L"Collapsed", L"true"}}, {0, 0}},
    };
    for (const auto& c : cases) {
        // A new image for each row keeps the properties of one case out of the next.
        Image image;
        ASSERT_EQ(kErrorNone, image.SetProperty(L"ImageId", c.imageId.c_str()));
        for (const auto& p : c.properties) {
            ASSERT_EQ(kErrorNone, image.SetProperty(p.first, p.second)) << c.what;
        }
        // More room than any row needs, so the available size does not limit the results.
        image.Measure(Size {1000, 1000});
        EXPECT_EQ(c.expected.width, image.GetDesiredWidth()) << c.what;
        EXPECT_EQ(c.expected.height, image.GetDesiredHeight()) << c.what;
    }
}

// One character per pixel: r, g, b for the primaries, . for white.
std::string Row(const DibCanvas& canvas, int32_t y, int32_t width)
{
    std::string row;
    for (int32_t x = 0; x < width; ++x) {
        const COLORREF pixel = canvas.Pixel(x, y);
        // A '?' stands for any other colour, so a blended or stray pixel shows up in the failure
        // text.
        row += pixel == kRed ? 'r' : pixel == kGreen ? 'g' : pixel == kBlue ? 'b' : pixel == kWhite ? '.' : '?';
    }
    return row;
}

// The two axes have their own modes, so the table also mixes them. Each expected row is the
// picture as text, which makes a shift by one pixel easy to see.
TEST(Image, DrawsTheFrameIntoTheContentInEachStretchMode)
{
    testsupport::TempFolder folder(L"image");
    ASSERT_TRUE(folder.Created());
    StripSpec strip;
    strip.colors = {kRed, kGreen, kBlue};  // 3 x 1
    const std::wstring id = WriteStripPng(folder, L"rgb.png", strip);
    struct Case {
        const wchar_t* horizontal;
        const wchar_t* vertical;
        std::vector<std::string> rows;  // 8 x 3 canvas; the content is (1, 0, 7, 3)
    };
    // The padding leaves 6 columns for 3 pixels. Center starts (6 - 3) / 2 = 1 column in, rounded
    // down, so red lands at x = 2. Stretch doubles each pixel and Tile fits two copies. NineGrid
    // keeps the outer pixels at their size and widens the middle one to the 4 columns left.
    const Case cases[] = {
        {L"Center", L"Center", {"........", "..rgb...", "........"}},
        {L"Stretch", L"Stretch", {".rrggbb.", ".rrggbb.", ".rrggbb."}},
        {L"Tile", L"Tile", {".rgbrgb.", ".rgbrgb.", ".rgbrgb."}},
        {L"NineGrid", L"Center", {"........", ".rggggb.", "........"}},
        {L"Center", L"Stretch", {"..rgb...", "..rgb...", "..rgb..."}},
    };
    for (const auto& c : cases) {
        Image image;
        ASSERT_EQ(kErrorNone, image.SetProperty(L"ImageId", id.c_str()));
        ASSERT_EQ(kErrorNone, image.SetProperty(L"HorizontalStretchMode", c.horizontal));
        ASSERT_EQ(kErrorNone, image.SetProperty(L"VerticalStretchMode", c.vertical));
        ASSERT_EQ(kErrorNone, image.SetProperty(L"PaddingLeft", L"1"));
        ASSERT_EQ(kErrorNone, image.SetProperty(L"PaddingRight", L"1"));
        image.Arrange(Rect(0, 0, 8, 3));
        // The expected rows rely on a canvas that starts out white: a '.' is a pixel the image did
        // not touch.
        DibCanvas canvas(8, 3, 32);
        // The null clip puts no limit on the painting; the test on clipping passes a rectangle
        // instead.
        image.Paint(canvas.Dc(), nullptr, false);
        for (int32_t y = 0; y < 3; ++y)
            EXPECT_EQ(c.rows[y], Row(canvas, y, 8)) << static_cast<const void*>(c.horizontal) << " row " << y;
    }
}

// Neighbouring frames lie side by side in the bitmap, so a wrong source offset or width would let
// another colour into the row.
TEST(Image, DrawsOnlyTheFrameShown)
{
    testsupport::TempFolder folder(L"image");
    ASSERT_TRUE(folder.Created());
    StripSpec strip;
    strip.colors = {kRed, kGreen, kBlue};
    strip.blockWidth = 2;
    strip.height = 2;
    strip.frames = 3;
    const std::wstring id = WriteStripPng(folder, L"frames.png", strip);
    struct Case {
        const wchar_t* script;
        int ticks;
        const char* row;  // 4 x 2 canvas, content (1, 0, 3, 2)
    };
    // Without a script, ticks walk the frames in order. With "2, 0" the ticks walk the steps, so
    // the first picture is frame 2 and one tick leads to frame 0.
    const Case cases[] = {
        {L"", 0, ".rr."}, {L"", 1, ".gg."}, {L"", 2, ".bb."}, {L"2, 0", 0, ".bb."}, {L"2, 0", 1, ".rr."},
        {L"9", 0, ".bb."},  // limited to the last frame
    };
    for (const auto& c : cases) {
        Image image;
        ASSERT_EQ(kErrorNone, image.SetProperty(L"ImageId", id.c_str()));
        ASSERT_EQ(kErrorNone, image.SetProperty(L"AnimationScript", c.script));
        // The image is in no window and has no timer here, so the tick handler is called directly.
        for (int i = 0; i < c.ticks; ++i)
            image.OnAnimationTick();
        // The rectangle is given by its edges, left 1 to right 3, so the content is exactly one
        // frame wide and the columns beside it must stay white.
        image.Arrange(Rect(1, 0, 3, 2));
        DibCanvas canvas(4, 2, 32);
        image.Paint(canvas.Dc(), nullptr, false);
        EXPECT_EQ(c.row, Row(canvas, 0, 4)) << c.ticks;
        EXPECT_EQ(c.row, Row(canvas, 1, 4)) << c.ticks;
    }

    // More frames than columns: nothing to draw, and nothing divides by zero.
    Image crowded;
    ASSERT_EQ(kErrorNone, crowded.SetProperty(L"ImageId", id.c_str()));
    // The strip has 3 x 2 = 6 columns, and 6 / 7 gives a frame 0 columns wide.
    ASSERT_EQ(kErrorNone, crowded.SetProperty(L"AnimationFrames", L"7"));
    crowded.Arrange(Rect(0, 0, 4, 2));
    DibCanvas canvas(4, 2, 32);
    crowded.Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ("....", Row(canvas, 0, 4));
}

// Black over white turns the alpha into a readable grey: the result is 255 - alpha.
TEST(Image, DrawsWithTheOpacityOrTheDisabledOpacity)
{
    testsupport::TempFolder folder(L"image");
    ASSERT_TRUE(folder.Created());
    StripSpec strip;
    strip.colors = {RGB(0, 0, 0)};
    const std::wstring id = WriteStripPng(folder, L"black.png", strip);
    struct Case {
        const char* what;
        const wchar_t* opacity;
        const wchar_t* disabledOpacity;
        bool disabled;
        int expected;  // the grey level over white
    };
    // 128 leaves 255 - 128 = 127, and the default disabled value of 64 leaves 191. The disabled
    // rows keep Opacity at 255, so the grey they expect comes from DisabledOpacity.
    const Case cases[] = {
        {"opaque", L"255", L"64", false, 0},
        {"half", L"128", L"64", false, 127},
        {"invisible", L"0", L"64", false, 255},
        {"disabled draws with alpha 64 by default", L"255", L"64", true, 191},
        {"disabled with its own opacity", L"255", L"0", true, 255},
    };
    for (const auto& c : cases) {
        VerticalPanel parent;
        auto* image = new Image;
        ASSERT_EQ(kErrorNone, parent.AddChild(image));
        ASSERT_EQ(kErrorNone, image->SetProperty(L"ImageId", id.c_str()));
        ASSERT_EQ(kErrorNone, image->SetProperty(L"Opacity", c.opacity));
        ASSERT_EQ(kErrorNone, image->SetProperty(L"DisabledOpacity", c.disabledOpacity));
        if (c.disabled) {
            // The parent is disabled and not the image, so the image has to take the state from
            // its ancestors when it paints.
            ASSERT_EQ(kErrorNone, parent.SetProperty(L"Disabled", L"true"));
        }
        image->Arrange(Rect(0, 0, 1, 1));
        DibCanvas canvas(1, 1, 24);
        image->Paint(canvas.Dc(), nullptr, false);
        // Allows a difference of 1, because alpha blending may round either way.
        EXPECT_NEAR(c.expected, GetRValue(canvas.Pixel(0, 0)), 1) << c.what;
        EXPECT_NEAR(c.expected, GetGValue(canvas.Pixel(0, 0)), 1) << c.what;
    }
}

// One red pixel decides each case. The first row proves that it is drawn at all; without it the
// other rows would pass even if painting did nothing.
TEST(Image, NothingDrawnWhenHiddenCollapsedOutsideTheClipOrWithoutABitmap)
{
    testsupport::TempFolder folder(L"image");
    ASSERT_TRUE(folder.Created());
    StripSpec strip;
    strip.colors = {kRed};
    const std::wstring id = WriteStripPng(folder, L"red.png", strip);
    struct Case {
        const char* what;
        std::wstring imageId;
        const wchar_t* property;
        const wchar_t* value;
        Rect clip;
        bool drawn;
    };
    const Case cases[] = {
        {"drawn", id, nullptr, nullptr, Rect(0, 0, 4, 4), true},
        {"hidden", id, L"Visible", L"false", Rect(0, 0, 4, 4), false},
        {"collapsed", id, L"Collapsed", L"true", Rect(0, 0, 4, 4), false},
        {"clip elsewhere", id, nullptr, nullptr, Rect(3, 3, 4, 4), false},
        {"no bitmap", L"file:" + folder.File(L"none.png"), nullptr, nullptr, Rect(0, 0, 4, 4), false},
        {"an unresolved reference", L"*Nowhere", nullptr, nullptr, Rect(0, 0, 4, 4), false},
    };
    for (const auto& c : cases) {
        Image image;
        // Setting the id succeeds even for a file that does not exist or a reference that leads
        // nowhere. The failure shows just as an image that paints nothing.
        ASSERT_EQ(kErrorNone, image.SetProperty(L"ImageId", c.imageId.c_str()));
        if (c.property) {
            ASSERT_EQ(kErrorNone, image.SetProperty(c.property, c.value));
        }
        // The 1 x 1 bitmap is centred in 2 x 2 with an offset of (2 - 1) / 2 = 0, so it covers the
        // pixel at (0, 0) that is checked. The clip from (3, 3) to (4, 4) lies wholly outside this
        // rectangle.
        image.Arrange(Rect(0, 0, 2, 2));
        DibCanvas canvas(4, 4, 32);
        image.Paint(canvas.Dc(), &c.clip, false);
        EXPECT_EQ(c.drawn, canvas.Pixel(0, 0) == kRed) << c.what;
    }
}

}  // namespace
}  // namespace tesk
