#include "maprender/MapViewParameters.h"

#include <gtest/gtest.h>

namespace {

TEST(MapViewParametersTest, NewParametersDrawLabelsAndNamesOnWhiteWithoutExtras) {
    MapViewParametersPtr params(new MapViewParameters());
    ASSERT_NE(params.get(), nullptr);
    EXPECT_EQ(params->drawLabels, 1);
    EXPECT_EQ(params->useOffscreenSurface, 1);
    EXPECT_EQ(params->showNames, 1);
    EXPECT_EQ(params->showHouseNumbers, 0);
    EXPECT_EQ(params->namesAlongLines, 1);
    EXPECT_EQ(params->showCompass, 0);
    for (COLORREF colour : params->highlightColors)
        EXPECT_EQ(colour, 0u);
    EXPECT_EQ(params->styleScaleDivisor, 1.0f);
    EXPECT_EQ(params->perObjectStyles, 0);
    EXPECT_EQ(params->widenLines, 1);
    EXPECT_EQ(params->widenBelowScale, 4.0f);
    EXPECT_EQ(params->presentAllowed, 0);
    EXPECT_EQ(params->notifyZoom, 0);
    EXPECT_EQ(params->notifyPan, 0);
    EXPECT_EQ(params->GetBackgroundColor(), 0xFFFFFFu);
}

TEST(MapViewParametersTest, RenderRecordStartsWithEverythingChangedAndNoSurface) {
    MapViewParameters params;
    const MapRenderRecord* record = params.GetRenderRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->changeCode, 3u);
    EXPECT_EQ(record->surface.get(), nullptr);
    EXPECT_EQ(params.GetRenderSurfaceDC(), nullptr);
    EXPECT_EQ(record->view.scale, 0.0f);
    EXPECT_EQ(record->projection, nullptr);
    EXPECT_EQ(record->flag, 1);
    for (std::int32_t word : record->matrix)
        EXPECT_EQ(word, 0);

    CreateDibSurface(params.GetRenderRecord()->surface, nullptr, 16, 8);
    ASSERT_NE(params.GetRenderRecord()->surface.get(), nullptr);
    EXPECT_EQ(params.GetRenderSurfaceDC(), params.GetRenderRecord()->surface->GetMemoryDC());
    params.GetRenderRecord()->background = RGB(1, 2, 3);
    EXPECT_EQ(params.GetBackgroundColor(), RGB(1, 2, 3));
}

} // namespace
