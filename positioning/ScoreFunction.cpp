#include "positioning/ScoreFunction.h"

const ScoreFunction& ScoreFunction::Heading() {
    static const ScoreFunction heading(-1.0f / 90.0f);
    return heading;
}

const ScoreFunction& ScoreFunction::Distance() {
    static const ScoreFunction distance(-1.0f / 80.0f);
    return distance;
}
