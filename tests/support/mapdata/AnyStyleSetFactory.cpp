#include "tests/support/mapdata/AnyStyleSetFactory.h"

#include <limits>

namespace {

class AnyStyleSet : public MapDrawer::IStyleSet {
public:
    bool Load(const wchar_t*) override { return true; }
    float ScaleLimitOf(std::uint32_t) const override { return std::numeric_limits<float>::max(); }
};

} // namespace

MapDrawer::StyleSetPtr AnyStyleSetFactory::CreateStyleSet() {
    return MapDrawer::StyleSetPtr(new AnyStyleSet());
}
