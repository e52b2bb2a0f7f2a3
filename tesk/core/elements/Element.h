#pragma once

// The base class of every node of the UI tree. The order of the virtual
// operations is fixed: panels, windows and controls override them in place.
// "Bubbles" means the caller calls the handler on the target and then on each
// parent while it returns true (true: not handled, go on).

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ObjectWithProperties.h"
#include "tesk/core/expressions/IExpressionContext.h"
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/runtime/Dimension.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/Geometry.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class AccessibilityProxy;
class Button;
class ButtonBase;
class DragData;
class DropDown;
class DropDownItem;
class Element;
class Edit;
class ExpressionPropertyCollection;
class Image;
class ListBox;
class ListBoxItem;
class RadioButton;
class BitmapRef;
class ElementResource;
class ResourceCollection;
enum ResourceKind : int32_t;
class RichText;
class RichTextRange;
class TabContainer;
class Text;
class TextStyle;
struct FontSpec;
class FontRef;
class ToolTip;
class ToolTipWindow;
class WindowBase;

enum ElementFlag : uint32_t {
    kFlagVisible = 0x1,
    kFlagEffectivelyVisible = 0x2,
    kFlagDisabled = 0x4,
    kFlagEffectivelyDisabled = 0x8,
    kFlagCollapsed = 0x10,
    kFlagEffectivelyCollapsed = 0x20,
    kFlagFillHorizontal = 0x40,
    kFlagFillVertical = 0x80,
    kFlagIsTabStop = 0x100,
    kFlagHasInitialFocus = 0x200,
    kFlagHideContentsFromOutsideSearchers = 0x400,
    kFlagEffectivelyRightToLeft = 0x800,
};

// 0 go on, 1 stop the whole walk, 2 do not descend into this element's children.
enum VisitResult : int {
    kVisitContinue = 0,
    kVisitStop = 1,
    kVisitSkipChildren = 2,
};
using ElementVisitor = int (*)(Element* element, void* data);

class Element : public ObjectWithProperties, public IExpressionContext {
public:
    Element();
    ~Element() override;

    static int32_t GetClassTypeId();

    // ObjectWithProperties, through Element's property table.
    TESK_DECLARE_ELEMENT_PROPERTIES(Element);

    virtual const wchar_t* GetTypeName() const;
    virtual int32_t GetTypeId() const;
    // This when the id is the class's own, else the base class's answer; the
    // only type test of the framework.
    virtual Element* QueryType(int32_t typeId);
    virtual void OnLoadedFromMarkup();
    virtual void Measure(Size available);
    virtual void Arrange(const Rect& rect);
    virtual void Paint(HDC dc, const Rect* clip, bool highlighted);
    virtual void Invalidate(const Rect* rect);
    virtual Element* HitTest(Point point);
    virtual void MapPointFromChild(Point* point);
    virtual void GetContentRect(Rect& out);
    virtual void RepositionChildHwnds();
    virtual int32_t AddChild(Element* child);
    virtual int32_t AddText(const wchar_t* text);
    virtual void RefreshInheritedState();
    // Attaches to a parent or, with null, detaches; an element that already
    // has a parent refuses a second one (kErrorCannotChangeNow).
    virtual int32_t SetParent(Element* parent);
    virtual void OnHostWindowChanged();
    virtual HWND GetOwnHwnd() const;
    virtual bool WantsTabKey() const;
    virtual bool WantsEnterKey() const;
    virtual bool WantsEscapeKey() const;
    virtual bool WantsCharacters() const;
    virtual wchar_t GetAccessKey() const;
    virtual bool PreTranslateMessage(MSG* message);
    virtual bool IsAccessible() const;
    virtual void GetAccessibleName(WideString& out);
    virtual void GetAccessibleValue(WideString& out);
    virtual int32_t GetAccessibleRole();
    virtual uint32_t GetAccessibleState();
    // A new proxy without references, or null. The default is a plain
    // AccessibilityProxy, made through the accessibility hooks (none until they
    // are installed: AccessibilityHooks.h).
    virtual void CreateAccessibilityProxy(AccessibilityProxy** out);
    // False vetoes the change; the setter then returns kErrorCannotChangeNow.
    virtual bool OnVisibleChanging(bool visible);
    virtual bool OnDisabledChanging(bool disabled);
    virtual bool OnCollapsedChanging(bool collapsed);
    // Called with the new effective value; subclasses call these bodies.
    virtual void OnVisibleChanged(bool visible);
    virtual void OnDisabledChanged(bool disabled);
    virtual void OnCollapsedChanged(bool collapsed);
    virtual void OnRightToLeftChanged(bool rightToLeft);
    virtual void OnFontChanged();
    virtual void OnTextColorChanged();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMouseMove(Point point, Element* target);
    // The allowed drop effects; 0: the element cannot be dragged.
    virtual DWORD GetDragData(DragData* data, DWORD mouseButtons);
    virtual void OnDragFinished(DWORD mouseButtons, DWORD effect);
    virtual void OnDragEnter();
    virtual void OnDragLeave();
    // Non-zero: handled.
    virtual int32_t OnDragOver(IDataObject* data, DWORD keyState, int32_t x, int32_t y, DWORD* effect, Element* target);
    virtual int32_t OnDrop(IDataObject* data, DWORD keyState, int32_t x, int32_t y, DWORD* effect, Element* target);
    // Points in screen coordinates; these and the handlers below bubble.
    virtual bool OnMouseWheel(int32_t delta, Point* point, Element* target);
    virtual bool OnButtonDown(int32_t button, Point* point, Element* target);
    virtual bool OnButtonUp(int32_t button, Point* point, Element* target);
    virtual bool OnButtonDoubleClick(int32_t button, Point* point, Element* target);
    virtual void OnCaptureLost();
    virtual void OnGotFocus();
    virtual void OnLostFocus();
    virtual bool OnKeyDown(UINT virtualKey, LPARAM keyData, Element* target);
    virtual bool OnKeyUp(UINT virtualKey, LPARAM keyData, Element* target);
    virtual bool OnSysKeyDown(UINT virtualKey, LPARAM keyData, Element* target);
    virtual bool OnSysKeyUp(UINT virtualKey, LPARAM keyData, Element* target);
    virtual bool OnChar(wchar_t character, Element* target);
    virtual bool OnSysChar(wchar_t character, Element* target);
    virtual void OnAccessKey();
    virtual bool OnMenuCommand(UINT commandId);
    virtual bool OnAcceleratorCommand(UINT commandId);
    // Raised by controls on themselves and bubbled up their parents.
    virtual bool OnButtonClicked(Element* source);
    virtual bool OnCheckedChanged(Element* source);
    virtual bool OnRadioButtonSelected(Element* source);
    virtual bool OnEditTextChanged(Element* source);
    virtual bool OnEditTextUpdated(Element* source);
    virtual bool OnListBoxSelectionChanged(Element* source);
    virtual bool OnListBoxItemActivated(Element* source);
    virtual bool OnDropDownSelectionChanged(Element* source);
    virtual bool OnSliderPositionChanged(Element* source);
    virtual bool OnTreeViewSelectionChanged(Element* source);
    virtual bool OnTabPageDeactivated(Element* source);
    virtual bool OnTabPageActivated(Element* source);
    virtual bool OnImageAnimationFinished(Element* source);
    virtual bool OnSlideShowSlideChanged(Element* source);
    virtual Element* GetChild(int32_t index) const;
    virtual int32_t GetChildCount() const;
    // The removed child is detached (parent and host window cleared) and
    // belongs to the caller.
    virtual Element* RemoveChild(int32_t index);
    virtual void DeleteAllChildren();

    // IExpressionContext: the own expression properties, then the parent's
    // context, and at the root the global collection.
    void LookupProperty(ExpressionNodeRef& out, const wchar_t* name) override;
    // The own expression properties only.
    void LookupOwnProperty(ExpressionNodeRef& out, const wchar_t* name);

    // Expression properties and bindings. Setting an expression property
    // creates the element's collection on first use (2 without memory, 3 for
    // an empty name), then makes the bindings of this element and of every
    // element below it resolve that name again, so that the ones that now see
    // this nearer property switch to it.
    ExpressionPropertyCollection* GetExpressionProperties() const { return expressionProperties_; }
    int32_t SetExpressionProperty(const wchar_t* name, const wchar_t* text);
    int32_t SetExpressionProperty(const wchar_t* name, int32_t value);
    int32_t SetExpressionProperty(const wchar_t* name, bool value);
    // Binds the property to the expression parsed in the context (markup and
    // styles pass the element itself); an empty expression removes the
    // binding. 3 for an empty name or a property the element lacks, 4 with the
    // parser's message for an expression that does not parse, 2 without memory.
    int32_t SetBinding(
        const wchar_t* propertyName, const wchar_t* expression, IExpressionContext* context, WideString* errorText);

    // Resources. AddResource takes ownership on success (false without
    // memory: the caller keeps it) and relayouts, since styles and images
    // may now resolve differently.
    ResourceCollection* GetResources() const { return resources_; }
    bool AddResource(ElementResource* resource);
    // The element's own collection, then each ancestor's, then the global one.
    ElementResource* FindResource(const wchar_t* id, ResourceKind kind);
    ElementResource* FindDefaultsResource(const wchar_t* id);
    // The bitmap of the nearest Bitmap resource of that Id, or null.
    const BitmapRef* FindBitmapResource(const wchar_t* id);
    // Applies the Defaults of that name found from lookup (this element when
    // null): its bases first, in list order, then its own settings in order.
    // A missing Defaults does nothing. The settings' own results are ignored;
    // the answer is kErrorInvalidValue, with the reason in errorText, only
    // when a chain of bases leads back into itself or runs deeper than
    // kMaxDefaultsDepth (what can be applied still is), or when one call
    // would apply more than kMaxDefaultsApplications Defaults, bases counted
    // each time they are applied (nothing more is applied from there on).
    static constexpr int32_t kMaxDefaultsDepth = 32;
    static constexpr int32_t kMaxDefaultsApplications = 4096;
    int32_t ApplyDefaults(const wchar_t* name, Element* lookup = nullptr, WideString* errorText = nullptr);

    // Typed casts: QueryType with the target class's id. Each is defined with
    // its class.
    WindowBase* AsWindowBase();
    Text* AsText();
    RichText* AsRichText();
    RichTextRange* AsRichTextRange();
    Button* AsButton();
    ButtonBase* AsButtonBase();
    Image* AsImage();
    TabContainer* AsTabContainer();
    DropDown* AsDropDown();
    DropDownItem* AsDropDownItem();
    ListBox* AsListBox();
    ListBoxItem* AsListBoxItem();
    RadioButton* AsRadioButton();
    Edit* AsEdit();
    ToolTip* AsToolTip();
    ToolTipWindow* AsToolTipWindow();

    // Tooltips. The element owns its tooltip and the window that shows it.
    void SetToolTip(ToolTip* toolTip);
    // Gives the tooltip up without deleting it (null when there is none); it
    // keeps this element as its owner until it is given to another.
    ToolTip* ReleaseToolTip();
    ToolTip* GetToolTip() const { return toolTip_; }
    ToolTipWindow* GetToolTipWindow() const { return toolTipWindow_; }
    // Tracking shows the tooltip in a window of the windows folder, and these
    // two are defined there (windows/ElementToolTipWindow.cpp): only code at or
    // above tesk/core/windows may call them. The point is a screen point.
    void TrackToolTip(Point point);
    void HideToolTip(bool reset);
    // Empty text removes the tooltip; any other gives a new tooltip holding a
    // Text with it (the tooltip keeps the text when no Text type is registered).
    int32_t SetToolTipText(const wchar_t* text);

    // State.
    int32_t GetChildId() const { return childId_; }
    Element* GetParent() const { return parent_; }
    HWND GetHostWindow() const { return hostWindow_; }
    const Rect& GetBounds() const { return bounds_; }
    int32_t GetDesiredWidth() const { return desiredWidth_; }
    int32_t GetDesiredHeight() const { return desiredHeight_; }
    uint32_t GetFlags() const { return flags_; }
    bool HasFlag(uint32_t flag) const { return (flags_ & flag) != 0; }
    bool IsShownAndEnabled() const;
    bool CanTakeFocus() const;
    bool IsEffectivelyRightToLeft() const { return HasFlag(kFlagEffectivelyRightToLeft); }

    // Property values (the rows of the property table use these).
    const wchar_t* GetId() const { return id_.CStr(); }
    int32_t SetId(const wchar_t* id);
    bool GetHideContentsFromOutsideSearchers() const { return HasFlag(kFlagHideContentsFromOutsideSearchers); }
    int32_t SetHideContentsFromOutsideSearchers(bool hide);
    Dimension GetPaddingLeft() const { return paddingLeft_; }
    Dimension GetPaddingTop() const { return paddingTop_; }
    Dimension GetPaddingRight() const { return paddingRight_; }
    Dimension GetPaddingBottom() const { return paddingBottom_; }
    int32_t SetPaddingLeft(Dimension value);
    int32_t SetPaddingTop(Dimension value);
    int32_t SetPaddingRight(Dimension value);
    int32_t SetPaddingBottom(Dimension value);
    bool GetFillHorizontal() const { return HasFlag(kFlagFillHorizontal); }
    bool GetFillVertical() const { return HasFlag(kFlagFillVertical); }
    int32_t SetFillHorizontal(bool fill);
    int32_t SetFillVertical(bool fill);
    Dimension GetMinWidth() const { return minWidth_; }
    Dimension GetMinHeight() const { return minHeight_; }
    Dimension GetMaxWidth() const { return maxWidth_; }
    Dimension GetMaxHeight() const { return maxHeight_; }
    int32_t SetMinWidth(Dimension value);
    int32_t SetMinHeight(Dimension value);
    int32_t SetMaxWidth(Dimension value);
    int32_t SetMaxHeight(Dimension value);
    // Own values, not the effective ones.
    bool GetVisible() const { return HasFlag(kFlagVisible); }
    bool GetDisabled() const { return HasFlag(kFlagDisabled); }
    bool GetCollapsed() const { return HasFlag(kFlagCollapsed); }
    int32_t SetVisible(bool visible);
    int32_t SetDisabled(bool disabled);
    int32_t SetCollapsed(bool collapsed);
    int32_t GetLayoutDirection() const { return layoutDirection_; }
    int32_t SetLayoutDirection(int32_t direction);
    bool GetIsTabStop() const { return HasFlag(kFlagIsTabStop); }
    bool GetHasInitialFocus() const { return HasFlag(kFlagHasInitialFocus); }
    int32_t SetIsTabStop(bool tabStop);
    int32_t SetHasInitialFocus(bool initialFocus);
    int32_t GetCursor() const { return cursor_; }
    int32_t SetCursor(int32_t cursor);

    // Font and text colours: the setters store into the element's own text
    // style (2 without memory) and notify; the getters give the inherited value.
    bool EnsureTextStyle();
    TextStyle* GetTextStyle() const { return textStyle_; }
    int32_t SetFontName(const wchar_t* face);
    int32_t SetFontSize(float size);
    int32_t SetFontWeight(int32_t weight);
    int32_t SetItalic(bool italic);
    int32_t SetUnderline(bool underline);
    int32_t SetTextColor(ColorValue color);
    int32_t SetDisabledTextColor(ColorValue color);
    int32_t SetHighlightedTextColor(ColorValue color);
    const wchar_t* GetFontName() const;
    float GetFontSize() const;
    int32_t GetFontWeight() const;
    bool GetItalic() const;
    bool GetUnderline() const;
    ColorValue GetTextColor() const;
    ColorValue GetDisabledTextColor() const;
    ColorValue GetHighlightedTextColor() const;
    // Fills the requested members (TextStyleBit face to underline) with the
    // defaults and then the inherited values; the others stay as they are.
    void GetInheritedFont(FontSpec* out, uint32_t mask) const;
    // Holds the cache's font of the whole inherited font; false when it stays empty.
    bool GetInheritedFontRef(FontRef& out) const;
    // Highlighted, else disabled while effectively disabled, else the text colour.
    ColorValue GetEffectiveTextColor(bool highlighted) const;

    // Sizes (layout).
    void GetPaddingPixels(Rect& out) const;
    int32_t GetHorizontalPaddingPixels() const;
    int32_t GetVerticalPaddingPixels() const;
    Size AvailableToContentSize(Size size) const;
    Size ContentToDesiredSize(Size size) const;
    bool MeasureIfCollapsed();
    void SetDesiredSize(int32_t width, int32_t height);

    // Replaces the children with the tree of a markup document parsed with
    // this element as its host; false after an error (ElementParser tells
    // which).
    bool LoadMarkup(const wchar_t* resourceId);

    // Tree.
    void SetHostWindow(HWND window);
    void ClearGlobalReferences();
    Element* GetRoot();
    Element* GetLastDescendant();
    int32_t IndexOfChild(const Element* child) const;
    bool IsSelfOrAncestorOf(const Element* element) const;
    bool VisitSubtree(ElementVisitor visitor, void* data);
    bool VisitSubtreeReverse(ElementVisitor visitor, void* data);
    static bool VisitElementsAfter(Element* start, ElementVisitor visitor, void* data);
    static bool VisitElementsBefore(Element* start, ElementVisitor visitor, void* data);
    Element* FindNextTabStop();
    Element* FindPreviousTabStop();
    Element* FindInitialFocus();
    // The element itself or its nearest ancestor that is a tab container.
    Element* FindTabContainer();
    Element* FindById(const wchar_t* id);
    // FindById below the element only: never the element itself.
    Element* FindDescendantById(const wchar_t* id);
    // Sets the text of the element of that Id when it is one that shows a
    // text (Text, RichText, RichTextRange, the buttons, DropDownItem,
    // ListBoxItem); false when there is none or it refused the text.
    bool SetDescendantText(const wchar_t* id, const wchar_t* text);
    // The Image of that Id (this element or one below it), or null when
    // there is none or it is no Image. Defined with Image.
    Image* FindDescendantImage(const wchar_t* id);
    // Sets the image id of that Image; false when there is none.
    bool SetDescendantImage(const wchar_t* id, const wchar_t* imageId);
    Element* FindByChildId(int32_t childId);
    void MapPointToScreen(Point* point);
    void GetScreenContentRect(Rect& out);

    // Requests to the window at the root.
    void InvalidateLayout();
    void PostFakeMouseMove();
    void InvalidateInParent(const Rect* rect);

    // Focus and capture.
    void SetFocus();
    bool HasFocus() const;
    bool SetCapture();
    bool HasCapture() const;
    void ReleaseCapture();

    // OLE drags through the root window's proxy; the effect, 0 without a
    // data object, window or proxy. The text is wrapped in a data object that
    // serves it in the format.
    DWORD DoDragDrop(IDataObject* data, int32_t buttons, DWORD allowedEffects);
    DWORD DoDragDropText(const wchar_t* text, int32_t buttons, DWORD allowedEffects, int32_t format);

    // Accessibility events (only with a host window and when accessible).
    void NotifyAccessibleFocus();
    void NotifyAccessibleStateChange();
    void NotifyAccessibleValueChange();
    // Null unless accessible; each caller receives its own reference. Defined
    // by the accessibility folder, which installs its hooks on the way
    // (accessibility/ElementAccessibility.cpp): only code at or above
    // tesk/core/accessibility may call it.
    AccessibilityProxy* GetAccessibilityProxy();
    // WM_GETOBJECT for OBJID_CLIENT: the proxy marshalled for the caller, or 0
    // (also before the accessibility hooks are installed).
    LRESULT HandleGetObject(WPARAM wParam);

protected:
    // Recomputes each effective value and notifies where it changed.
    void RecomputeEffectiveVisible();
    void RecomputeEffectiveDisabled();
    void RecomputeEffectiveCollapsed();
    void RecomputeEffectiveRightToLeft();
    // Hands the focus to the root window (or nothing) and drops the capture
    // when this element holds them.
    void DropFocusAndCapture();
    // Re-resolves the bindings of every element of the subtree, the changed
    // name only or all of them for null, and of each element's tooltip
    // subtree: a tooltip is no child, but its names resolve through its owner.
    void RebindSubtree(const wchar_t* changedName);

    // A property setter's field: set when the value changed, then painted or
    // laid out again; colours compare as they paint.
    template <class T>
    int32_t SetRepaintField(T& field, const T& value)
    {
        if (!SameFieldValue(field, value)) {
            field = value;
            Invalidate(nullptr);
        }
        return kErrorNone;
    }
    template <class T>
    int32_t SetLayoutField(T& field, const T& value)
    {
        if (!SameFieldValue(field, value)) {
            field = value;
            InvalidateLayout();
        }
        return kErrorNone;
    }
    // A text field compares exactly; kErrorOutOfMemory when the text cannot
    // be copied.
    int32_t SetLayoutField(WideString& field, const wchar_t* text);

private:
    // Cuts a client-held proxy off from this element as it goes.
    void DetachAccessibilityProxy();

    template <class T>
    static bool SameFieldValue(const T& a, const T& b)
    {
        return a == b;
    }
    static bool SameFieldValue(ColorValue a, ColorValue b) { return a.SameColor(b); }
    // Hides and deletes the window that shows the tooltip, if any.
    void DeleteToolTipWindow();
    // The nearest text style, from this element up, that has the member's bit.
    const TextStyle* FindTextStyleWith(uint32_t bit) const;
    int32_t SetDimension(Dimension& member, Dimension value);
    int32_t SetLayoutFlag(uint32_t flag, bool set);
    void SetFlag(uint32_t flag, bool set);
    void NotifyWinEventForElement(DWORD event);
    bool EnsureExpressionProperties();

    int32_t childId_;
    Element* parent_ = nullptr;
    HWND hostWindow_ = nullptr;
    int32_t desiredWidth_ = 0;
    int32_t desiredHeight_ = 0;
    Rect bounds_;
    uint32_t flags_ = kFlagVisible | kFlagEffectivelyVisible;
    WideString id_;
    Dimension paddingLeft_;
    Dimension paddingTop_;
    Dimension paddingRight_;
    Dimension paddingBottom_;
    Dimension minWidth_;
    Dimension minHeight_;
    Dimension maxWidth_ {Dimension::kUnbounded};
    Dimension maxHeight_ {Dimension::kUnbounded};
    int32_t layoutDirection_ = 0;
    int32_t cursor_ = 0;
    ToolTip* toolTip_ = nullptr;                                    // owned
    ToolTipWindow* toolTipWindow_ = nullptr;                        // owned
    TextStyle* textStyle_ = nullptr;                                // owned
    ResourceCollection* resources_ = nullptr;                       // owned
    ExpressionPropertyCollection* expressionProperties_ = nullptr;  // owned
    AccessibilityProxy* accessibilityProxy_ = nullptr;              // one reference
};

}  // namespace tesk
