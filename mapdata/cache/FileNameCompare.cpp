#include "mapdata/cache/FileNameCompare.h"

#include "platform/crt/CaseFolding.h"

int CompareFileNames(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        wchar_t x = platform::ToLowerChar(*a);
        wchar_t y = platform::ToLowerChar(*b);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}
