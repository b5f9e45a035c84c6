#pragma once
// Splitting of a map object's name text (its name record's parts joined with "\"): "\"
// separates components, "/" starts an alternative name and "~" marks a component. The
// name operations of MapObject apply these to the object's name.

#include <list>
#include <string>

// Appends the components of the name, without its alternative names and without a
// component that follows a lone "~". A name starting with "/" is an alternative only; a
// leading "~" is dropped. No empty component is appended for a separator at the end.
// False for an empty name; otherwise true when the list is not empty.
bool SplitNameComponents(const std::wstring& name, std::list<std::wstring>& components);

// Appends one entry per "/" in the name, left to right: the text after it (and after a "~"
// right behind it) up to the next separator; empty for a "/" at the end. True when the
// list is not empty.
bool SplitAlternativeNames(const std::wstring& name, std::list<std::wstring>& alternatives);
