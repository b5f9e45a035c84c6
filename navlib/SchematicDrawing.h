#pragma once
// The schematic junction pictures of the current advice sentence: the junction's arms and
// forbidden arms, a roundabout ring, the route through the junction with a shadow and an arrow
// head, a U-turn, or a picture of the style. Each picture is drawn into an off-screen surface
// over a copy of the view's pixels and copied back into the view's device context.
//
// setSentence runs on the onboard server's notifying thread, the draw operations on the user
// interface thread: the item lock guards the sentence, and a draw copies its items under it.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "guidance/AdviceSentence.h"
#include "navlib/records/SchematicStyle.h"

#include <vector>

class SchematicDrawing {
public:
    // Item types besides those of the advice builder (AdviceItem): the style's pictures, a
    // second junction kind and the fixed forks with one arm.
    static constexpr std::int32_t kFirstPicture = 1;
    static constexpr std::int32_t kSecondPicture = 2;
    static constexpr std::int32_t kJunctionOther = 3;
    static constexpr std::int32_t kForkRightA = 4; // arm at 35, route at -35
    static constexpr std::int32_t kForkLeftA = 5;  // arm at -35, route at 35
    static constexpr std::int32_t kForkRightB = 6;
    static constexpr std::int32_t kForkLeftB = 7;
    static constexpr std::int32_t kStraightArmLeft = 8;  // arm at 0, route at -45
    static constexpr std::int32_t kStraightArmRight = 9; // arm at 0, route at 45

    // Surfaces of the two sizes (they are remade when a draw asks for another size).
    SchematicDrawing(SIZE mainSize, SIZE secondSize);
    virtual ~SchematicDrawing();
    SchematicDrawing(const SchematicDrawing&) = delete;
    SchematicDrawing& operator=(const SchematicDrawing&) = delete;

    // The sentence's first item over the DC's pixels at (x, y, width, height); 0 when the
    // sentence has no items, the item's type is unknown or no surface can be made, else 1.
    virtual int drawMain(HDC dc, int x, int y, int width, int height);
    // The items from the second one on, each over the one before; 0 with fewer than two.
    virtual int drawSecond(HDC dc, int x, int y, int width, int height);
    virtual void setStyles(const SchematicStyle& mainStyle, const SchematicStyle& secondStyle);
    // An empty sentence draws nothing.
    virtual void setSentence(const AdviceSentencePtr& sentence);

private:
    std::vector<AdviceItemPtr> Items();
    int Draw(HDC dc, int x, int y, int width, int height, DibSurfacePtr& surface,
             const SchematicStyle& style, const std::vector<AdviceItemPtr>& items);

    DibSurfacePtr mainSurface_;
    DibSurfacePtr secondSurface_;
    AdviceSentencePtr sentence_;
    SchematicStyle mainStyle_;
    SchematicStyle secondStyle_;
    CountedCriticalSection itemLock_;
};

using SchematicDrawingPtr = vexo::RefCntPtr<SchematicDrawing, vexo::MTModel>;

// out is empty when the object cannot be allocated.
void CreateSchematicDrawing(SchematicDrawingPtr& out, SIZE mainSize, SIZE secondSize);
