#pragma once

// Installs the accessibility hooks of the element model: elements then make
// plain AccessibilityProxy objects, cut them off as they go and answer
// WM_GETOBJECT with them. The framework's start-up calls this, and so does
// Element::GetAccessibilityProxy before it makes a proxy; more calls change
// nothing. UI thread only.

namespace tesk {

void InstallElementAccessibility();

}  // namespace tesk
