#pragma once

// The renderer's --list: for every registered element type, in registration
// order, the properties it answers with their type and default, as Markdown
// that the markup document carries verbatim. The framework must be installed
// and initialised on this thread.

#include <set>
#include <string>

namespace teskrender {

// Element's properties come once, first. Every registered type then names a
// type listed here whose properties it all has (Element, a base class, or a
// type with the same panel properties) and lists the rest: the properties
// that one lacks and those it has with another type or default.
std::string ListElementProperties();

// The names of the properties that Element or some registered type answers
// when read: exactly what a dump can show, since every element answers from
// the property tables of its classes, which these types cover. Write-only
// ones (a grid panel's per-row and per-column settings among them) are not.
std::set<std::wstring> ReadablePropertyNames();

}  // namespace teskrender
