/*
 * Makes the behaviour of an element tree readable as an ordered list of text lines. Overrides pass
 * through Record into a journal owned by the test, and the state-change handlers then go on to the
 * base class. Panels pass their host window down to their children. A scoped object installs the
 * hooks through which the tree reaches the window at its root, so it has to exist while the tree
 * is in use.
 */
#pragma once

// Elements for the tree tests: each records its notifications in a shared
// journal as "name.Event" lines; a panel holds children with the attach and
// detach protocol of containers; a window stands for the window element at the
// root of a tree.

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/RootWindowHooks.h"

#include <string>
#include <vector>

namespace tesk_test {

using Journal = std::vector<std::string>;

class RecordingElement : public tesk::Element {
public:
    // Only a reference to the journal is kept, so it has to outlive the element. Sharing one
    // journal preserves the order of events across elements.
    RecordingElement(const char* name, Journal& journal) : name_(name), journal_(journal) {}

    const std::string& Name() const { return name_; }
    // When true, the three Changing handlers below answer false, which refuses the change.
    bool vetoChanges = false;
    bool handleButtons = false;  // false from OnButtonDown: handled, stop bubbling
    int32_t dragOverResult = 0;

    bool OnVisibleChanging(bool) override { return !vetoChanges; }
    bool OnDisabledChanging(bool) override { return !vetoChanges; }
    bool OnCollapsedChanging(bool) override { return !vetoChanges; }
    // The line is written before the base call, so entries that the base call leads to come after
    // it. The three handlers below keep the same order.
    void OnVisibleChanged(bool visible) override
    {
        Record(visible ? "Visible=1" : "Visible=0");
        Element::OnVisibleChanged(visible);
    }
    void OnDisabledChanged(bool disabled) override
    {
        Record(disabled ? "Disabled=1" : "Disabled=0");
        Element::OnDisabledChanged(disabled);
    }
    void OnCollapsedChanged(bool collapsed) override
    {
        Record(collapsed ? "Collapsed=1" : "Collapsed=0");
        Element::OnCollapsedChanged(collapsed);
    }
    void OnRightToLeftChanged(bool rightToLeft) override
    {
        Record(rightToLeft ? "RightToLeft=1" : "RightToLeft=0");
        Element::OnRightToLeftChanged(rightToLeft);
    }
    void OnGotFocus() override { Record("GotFocus"); }
    void OnLostFocus() override { Record("LostFocus"); }
    void OnCaptureLost() override { Record("CaptureLost"); }
    void OnMouseEnter() override { Record("MouseEnter"); }
    void OnMouseLeave() override { Record("MouseLeave"); }
    // The entry names both receiver and target: "panel.MouseMove(child)" is a move on the child
    // that reached the panel. The cast is unchecked, so targets have to be RecordingElements.
    void OnMouseMove(tesk::Point, tesk::Element* target) override
    {
        Record("MouseMove(" + static_cast<RecordingElement*>(target)->Name() + ")");
    }
    void OnDragEnter() override { Record("DragEnter"); }
    void OnDragLeave() override { Record("DragLeave"); }
    int32_t OnDragOver(IDataObject*, DWORD, int32_t, int32_t, DWORD*, tesk::Element*) override
    {
        Record("DragOver");
        return dragOverResult;
    }
    bool OnButtonDown(int32_t, tesk::Point*, tesk::Element* target) override
    {
        Record("ButtonDown(" + static_cast<RecordingElement*>(target)->Name() + ")");
        return !handleButtons;
    }

protected:
    void Record(const std::string& event) { journal_.push_back(name_ + "." + event); }

private:
    std::string name_;
    Journal& journal_;
};

class TestPanel : public RecordingElement {
public:
    using RecordingElement::RecordingElement;
    // Deleting has to happen here: once this destructor has finished, children_ is gone and
    // virtual calls no longer reach this class.
    ~TestPanel() override { DeleteAllChildren(); }

    // Returns 0 on success and also for a null child. When SetParent refuses, its code is passed
    // on and the child stays out of the list, so it remains the caller's to delete.
    int32_t AddChild(tesk::Element* child) override
    {
        if (!child)
            return 0;
        if (const int32_t refused = child->SetParent(this))
            return refused;
        child->SetHostWindow(GetHostWindow());
        children_.push_back(child);
        InvalidateLayout();
        return 0;
    }
    tesk::Element* GetChild(int32_t index) const override
    {
        return index >= 0 && index < GetChildCount() ? children_[index] : nullptr;
    }
    int32_t GetChildCount() const override { return static_cast<int32_t>(children_.size()); }
    // The child leaves the list first, so callbacks from the calls below already see the tree
    // without it. The caller then owns it. An index out of range gives null.
    tesk::Element* RemoveChild(int32_t index) override
    {
        if (index < 0 || index >= GetChildCount())
            return nullptr;
        tesk::Element* child = children_[index];
        children_.erase(children_.begin() + index);
        child->SetHostWindow(nullptr);
        child->SetParent(nullptr);
        InvalidateLayout();
        Invalidate(nullptr);
        return child;
    }
    // Each child that is a panel does the same in turn, so a change reaches the whole subtree.
    void OnHostWindowChanged() override
    {
        for (tesk::Element* child : children_)
            child->SetHostWindow(GetHostWindow());
    }

private:
    std::vector<tesk::Element*> children_;
};

// The window element at the root: its own type id, which the root-window
// hooks name, and the requests of the tree recorded in the journal.
class TestWindow : public TestPanel {
public:
    using TestPanel::TestPanel;

    // The id is allocated on first use and stays the same afterwards, so hooks and queries agree
    // on it.
    static int32_t GetClassTypeId()
    {
        static int32_t typeId = 0;
        if (typeId == 0)
            typeId = tesk::AllocateTypeId();
        return typeId;
    }
    int32_t GetTypeId() const override { return GetClassTypeId(); }
    tesk::Element* QueryType(int32_t typeId) override
    {
        return typeId == GetClassTypeId() ? this : TestPanel::QueryType(typeId);
    }

    // Record is protected; this lets the hooks, which are not members, write to the journal.
    void RecordRequest(const std::string& request) { Record(request); }
};

// Installs hooks that make TestWindow the root window class for one test.
class ScopedTestWindowHooks {
public:
    ScopedTestWindowHooks();
    ~ScopedTestWindowHooks();

private:
    // The hooks found at construction. Nested scopes have to end in reverse order for each to
    // restore the right ones.
    tesk::RootWindowHooks previous_;
};

}  // namespace tesk_test
