#pragma once
// A linear score: x maps to 1 + factor * x, clamped to 0..1.

class ScoreFunction {
public:
    explicit constexpr ScoreFunction(float factor) : factor_(factor) {}

    float operator()(float x) const {
        const float s = 1.0f + factor_ * x;
        return s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
    }

    // The matcher's heading score (1 at 0 degrees, 0 from 90 on) and distance score (1 at
    // 0 metres, 0 from 80 on).
    static const ScoreFunction& Heading();
    static const ScoreFunction& Distance();

private:
    float factor_;
};
