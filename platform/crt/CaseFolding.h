#pragma once
// Upper and lower case of single characters as the device folds them: ASCII, the
// Latin-1 letters, and the other letters of Windows-1252 (Š, Œ, Ž, Ÿ). Independent of
// the C locale. Other characters are returned unchanged.

namespace platform {

wchar_t ToUpperChar(wchar_t c);
wchar_t ToLowerChar(wchar_t c);

} // namespace platform
