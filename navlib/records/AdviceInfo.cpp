#include "navlib/records/AdviceInfo.h"

void AdviceInfo::clear() {
    nameText.clear();
    roadNumber.clear();
    listTexts.clear();
    colorSet = kDefaultColorSet;
    signObjectId = kNone;
    elementId = kNone;
    roadClass = kBasicSign;
}
