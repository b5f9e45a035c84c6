#include "framework/storage/FileModes.h"

#include <iterator>

bool FileModes::Resolve(std::uint32_t access, std::uint32_t share, std::uint32_t creation,
                        std::uint32_t flags, bool container, Values& values) {
    if (access >= std::size(Access) || share >= std::size(PlainShare) ||
        creation >= std::size(Creation) || flags >= std::size(Flags)) {
        return false;
    }
    values.access = Access[access];
    values.share = container ? SfsShare[share] : PlainShare[share];
    values.creation = Creation[creation];
    values.flags = Flags[flags];
    return true;
}
