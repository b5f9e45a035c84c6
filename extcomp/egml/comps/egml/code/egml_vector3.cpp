// The 16.16 vector helpers the position marker uses: a row vector through a matrix and a
// vector sum.

#include "extcomp/egml/comps/egml/code/egml.h"

namespace {

eGML_Fixed WrappingSum(eGML_Fixed a, eGML_Fixed b) {
    return static_cast<eGML_Fixed>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

void Matrix3Fixed::transform(eGML_Vector3& out, const eGML_Vector3& v, const eGML_Matrix3& m) {
    eGML_Vector3 result;
    eGML_Fixed* components[3] = {&result.x, &result.y, &result.z};
    for (int i = 0; i < 3; ++i) {
        *components[i] =
            WrappingSum(WrappingSum(eGML_FixedMul(v.x, m.m[0][i]), eGML_FixedMul(v.z, m.m[2][i])),
                        eGML_FixedMul(v.y, m.m[1][i]));
    }
    // Written last, so out may be v itself.
    out = result;
}

void AddVector3(const eGML_Vector3& a, eGML_Vector3& out, const eGML_Vector3& b) {
    out.x = WrappingSum(a.x, b.x);
    out.y = WrappingSum(a.y, b.y);
    out.z = WrappingSum(a.z, b.z);
}
