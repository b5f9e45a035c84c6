#pragma once
// The manager of the schematic junction pictures: it keeps the two target rectangles and the
// two styles (read from the settings file's sections "mainSchematic" and "secondSchematic"),
// takes each new advice of the onboard server, decides whether the pictures change, hands the
// advice's sentence to the drawing object and draws into the view's DC on request.
//
// The server's notifying thread calls onNewRoute and onNewAdvice, the user interface thread
// the rest; the drawer lock keeps a new sentence's hand-over apart from drawing.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/IntfPtr.h"
#include "guidance/IAdvice.h"
#include "mapdata/dataset/IRetrievalEngine.h"
#include "navlib/ISchematicViewDrawer.h"
#include "navlib/SchematicDrawing.h"
#include "navlib/records/RouteResult.h"

#include <cstdint>
#include <string>

class SchematicViewDrawerImpl : public ISchematicViewDrawer {
public:
    static constexpr COLORREF kBackground = 0x7D7D7D;

    explicit SchematicViewDrawerImpl(const std::wstring& settingsFile);
    // The style of a section without keys.
    static SchematicStyle DefaultStyle();
    ~SchematicViewDrawerImpl() override;
    SchematicViewDrawerImpl(const SchematicViewDrawerImpl&) = delete;
    SchematicViewDrawerImpl& operator=(const SchematicViewDrawerImpl&) = delete;

    void setMainRect(const RECT& rect) override;
    void setSecondRect(const RECT& rect) override;
    void drawMain(HDC dc) override;
    void drawSecond(HDC dc) override;
    bool hasMain() override;
    bool hasSecond() override;
    // Ignored unless above 0 and new.
    void setScale(float factor) override;
    void setStyle(const SchematicStyle& style, bool second) override;

    // The server's events.
    void onNewRoute(const RouteResult* result);
    void onNewAdvice(AdvicePtr advice);
    // Forgets the route and the pictures.
    void resetMapState();
    void setRetrievalEngine(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& engine);
    void setProgramFolder(const std::wstring& folder) { programFolder_ = folder; }
    // The route flag a route that came before the drawer leaves (the facade's hand-over).
    void setRouteValid(bool valid);

    RECT mainRect() const { return mainRect_; }
    RECT secondRect() const { return secondRect_; }
    const SchematicStyle& mainStyle() const { return mainStyle_; }
    const SchematicStyle& secondStyle() const { return secondStyle_; }
    float scale() const { return scale_; }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    // The element of the route the advice stands at: its start point and four words.
    struct RouteIdentity {
        float x = 0.0f;
        float y = 0.0f;
        std::uint32_t words[4] = {0, 0, 0, 0};
    };

    static void ReadStyle(const std::wstring& file, const std::wstring& section,
                          SchematicStyle& style);
    static void Scale(SchematicStyle& style, float ratio);

    RECT mainRect_{0, 0, 10, 10};
    RECT secondRect_{0, 0, 10, 10};
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> retrievalEngine_;
    std::wstring programFolder_;
    RouteIdentity identity_;
    std::uint32_t comparedRouteWord_ = 0; // the identity's link word; -1 after a new route
    std::uint32_t sentenceIndex_ = 0;
    std::uint32_t nextIndex_ = 0;
    SchematicStyle mainStyle_;
    SchematicStyle secondStyle_;
    SchematicDrawingPtr drawing_;
    bool hasMain_ = false;
    bool hasSecond_ = false;
    float scale_ = 1.0f;
    bool routeValid_ = false;
    CountedCriticalSection lock_;
    vexo::ConnectionList connections_;
};
