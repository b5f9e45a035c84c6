/*
 * Decides when the junction pictures change and passes sentences, styles and target rectangles on
 * to the drawing object. An advice passes onNewAdvice only while the route is valid; its link,
 * sentence number and following sentence number are compared with the last ones, and a difference
 * hands the sentence over and emits the change event. Drawing and the hand-over share one lock, so
 * the flags and the sentence change together. The styles hold sizes already multiplied by the
 * current scale.
 */
#include "navlib/SchematicViewDrawerImpl.h"

#include "framework/config/CProfileManager.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/TraceHook.h"

#include <cstring>
#include <cwchar>

SchematicViewDrawerImpl::SchematicViewDrawerImpl(const std::wstring& settingsFile) {
    ReadStyle(settingsFile, L"mainSchematic", mainStyle_);
    ReadStyle(settingsFile, L"secondSchematic", secondStyle_);
    // ReadStyle resets the whole style and reads no background key, so the background has to be
    // set after it.
    mainStyle_.backgroundColor = kBackground;
    secondStyle_.backgroundColor = kBackground;
    TraceHook(L"Constructor SchematicViewDrawerImpl\n");
    // The rectangles still start at 0, 0 here, so right and bottom are the sizes. A later draw of
    // another size remakes the surface.
    CreateSchematicDrawing(drawing_, SIZE{mainRect_.right, mainRect_.bottom},
                           SIZE{secondRect_.right, secondRect_.bottom});
    // The drawing is empty when it could not be allocated, so each use of it is checked first.
    if (drawing_)
        drawing_->setStyles(mainStyle_, secondStyle_);
}

SchematicViewDrawerImpl::~SchematicViewDrawerImpl() {
    TraceHook(L"Destructor SchematicViewDrawerImpl\n");
    drawing_.release();
    retrievalEngine_.reset();
}

SchematicStyle SchematicViewDrawerImpl::DefaultStyle() {
    SchematicStyle style;
    style.arrowSize = 8;
    style.radius = 24;
    style.raRadius = 11;
    style.routeWidth = 6;
    style.allWidth = 4;
    style.forWidth = 2;
    style.lineBorderWidth = 1;
    style.backgroundColor = kBackground;
    style.borderColor = 0xFFFFFF;
    // COLORREF keeps red in the lowest byte: this is red BF, green 82, blue 00, an orange.
    style.routeColor = 0x0082BF;
    style.allColor = 0xFFFFFF;
    style.forColor = 0x0000FF;
    return style;
}

// Colours are hexadecimal COLORREF texts: "0000FF" is red.
void SchematicViewDrawerImpl::ReadStyle(const std::wstring& file, const std::wstring& section,
                                        SchematicStyle& style) {
    const SchematicStyle d = DefaultStyle();
    // Fields without a key below fall back to the values of a fresh SchematicStyle, not to those
    // of DefaultStyle.
    style = SchematicStyle();
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(file, true);
    auto colour = [&](const wchar_t* key, COLORREF fallback) {
        wchar_t text[16];
        // The fallback goes in as text because the result is parsed as hexadecimal: 0x0082BF
        // becomes "0082BF" and reads back as the same value. Text that is no hexadecimal number
        // gives 0, black.
        std::swprintf(text, 16, L"%06X", static_cast<unsigned>(fallback));
        const std::wstring value = profiles->ReadString(file, section, key, text);
        return static_cast<COLORREF>(std::wcstol(value.c_str(), nullptr, 16));
    };
    auto number = [&](const wchar_t* key, int fallback) {
        return profiles->ReadInt(file, section, key, fallback);
    };
    style.allColor = colour(L"allcolor", d.allColor);
    style.forColor = colour(L"forcolor", d.forColor);
    style.routeColor = colour(L"routecolor", d.routeColor);
    style.borderColor = colour(L"bordercolor", d.borderColor);
    style.allWidth = number(L"allwidth", d.allWidth);
    style.forWidth = number(L"forwidth", d.forWidth);
    style.routeWidth = number(L"routewidth", d.routeWidth);
    style.radius = number(L"radius", d.radius);
    style.raRadius = number(L"raradius", d.raRadius);
    style.lineBorderWidth = number(L"borderwidth", d.lineBorderWidth);
    style.arrowSize = number(L"arrowsize", d.arrowSize);
    profiles->CloseFile(file);
}

void SchematicViewDrawerImpl::Scale(SchematicStyle& style, float ratio) {
    // Only sizes are scaled, and fractions are cut: 11 * 1.5 gives 16, and a border of 1 * 0.5
    // gives 0, which the painter leaves out.
    for (int* size : {&style.arrowSize, &style.radius, &style.raRadius, &style.routeWidth,
                      &style.allWidth, &style.forWidth, &style.lineBorderWidth})
        *size = static_cast<int>(static_cast<float>(*size) * ratio);
}

void SchematicViewDrawerImpl::setMainRect(const RECT& rect) {
    // Nothing is redrawn or resized here; the next draw takes its position and size from the new
    // rectangle.
    mainRect_ = rect;
}

void SchematicViewDrawerImpl::setSecondRect(const RECT& rect) {
    secondRect_ = rect;
}

void SchematicViewDrawerImpl::drawMain(HDC dc) {
    // The lock is held for the whole draw, so onNewAdvice cannot swap the sentence halfway. The
    // drawing's item lock is taken inside this one; taking them the other way round could
    // deadlock.
    CriticalSectionGuard guard(lock_);
    if (!hasMain_ || !drawing_)
        return;
    // A rectangle of (10, 20, 110, 80) draws 100 by 60 pixels at (10, 20).
    drawing_->drawMain(dc, mainRect_.left, mainRect_.top, mainRect_.right - mainRect_.left,
                       mainRect_.bottom - mainRect_.top);
}

void SchematicViewDrawerImpl::drawSecond(HDC dc) {
    CriticalSectionGuard guard(lock_);
    if (!hasSecond_ || !drawing_)
        return;
    drawing_->drawSecond(dc, secondRect_.left, secondRect_.top,
                         secondRect_.right - secondRect_.left,
                         secondRect_.bottom - secondRect_.top);
}

bool SchematicViewDrawerImpl::hasMain() {
    CriticalSectionGuard guard(lock_);
    return hasMain_;
}

bool SchematicViewDrawerImpl::hasSecond() {
    CriticalSectionGuard guard(lock_);
    return hasSecond_;
}

void SchematicViewDrawerImpl::setScale(float factor) {
    // Written as a negated comparison so that NaN is turned away too; it also keeps scale_ above 0
    // for the division.
    if (!(factor > 0.0f) || factor == scale_)
        return;
    // The styles already carry the old scale, so just the change is applied: from 2 to 3 the ratio
    // is 1.5, and a radius of 48 becomes 72.
    const float ratio = factor / scale_;
    Scale(mainStyle_, ratio);
    Scale(secondStyle_, ratio);
    scale_ = factor;
}

void SchematicViewDrawerImpl::setStyle(const SchematicStyle& style, bool second) {
    SchematicStyle& target = second ? secondStyle_ : mainStyle_;
    target = style;
    // The given style is expected in unscaled sizes, since the full scale is applied to it.
    Scale(target, scale_);
    if (drawing_)
        drawing_->setStyles(mainStyle_, secondStyle_);
}

void SchematicViewDrawerImpl::setRouteValid(bool valid) {
    CriticalSectionGuard guard(lock_);
    routeValid_ = valid;
}

void SchematicViewDrawerImpl::onNewRoute(const RouteResult* result) {
    CriticalSectionGuard guard(lock_);
    // Makes the next advice differ from the last one, so its sentence is handed over even on the
    // same link. Until then the old pictures stay.
    comparedRouteWord_ = 0xFFFFFFFFu;
    // A missing result or any code but kCalculated stops later advice at the check in onNewAdvice.
    routeValid_ = result != nullptr && result->code == RouteResult::kCalculated;
}

void SchematicViewDrawerImpl::onNewAdvice(AdvicePtr advice) {
    if (!advice || !advice->getFlag())
        return;
    {
        // The lock is let go again before the sentences are built, so that work does not hold up a
        // draw.
        CriticalSectionGuard guard(lock_);
        if (!routeValid_)
            return;
    }
    AdviceSentencePtr sentence = advice->buildOutput();
    if (!sentence)
        return;
    RoutePtr route = sentence->getRoute();
    if (!route || !route->IsValid())
        return;
    // The current element is read without a null check, so the validity test above has to come
    // first.
    const RouteElement* element = route->GetCurrent();
    RouteIdentity identity;
    identity.x = element->startPoint.x;
    identity.y = element->startPoint.y;
    identity.words[0] = element->linkId;
    identity.words[1] = static_cast<std::uint32_t>(element->length);
    identity.words[2] = static_cast<std::uint32_t>(element->travelTime);
    identity.words[3] = element->attributes;

    // This value stands for "no following sentence". It also remains when the clone or its
    // sentence cannot be made.
    std::uint32_t next = 0xFFFFFFFFu;
    if (sentence->hasFollowing()) {
        // The step to the next index is made on a clone, so the advice passed in is not the one
        // moved on.
        if (AdvicePtr following = advice->clone()) {
            following->nextIndex();
            if (AdviceSentencePtr s = following->buildOutput())
                next = s->getSentenceNumber();
        }
    }
    const std::uint32_t index = sentence->getSentenceNumber();
    std::uint16_t changed = 0;
    {
        CriticalSectionGuard guard(lock_);
        // The identity's third word is its link: the same link, sentence and next sentence
        // show the same pictures.
        if (identity.words[0] == comparedRouteWord_ && index == sentenceIndex_ &&
            next == nextIndex_)
            return;
        // The sentence and both flags change under one lock, so a draw cannot meet a new flag with
        // an old sentence.
        if (drawing_)
            drawing_->setSentence(sentence);
        identity_ = identity;
        comparedRouteWord_ = identity.words[0];
        sentenceIndex_ = index;
        nextIndex_ = next;
        const std::vector<AdviceItemPtr> items = sentence->getAdviceItems();
        const bool noArms =
            !items.empty() && items.front() && items.front()->type == AdviceItem::kNoArms;
        hasMain_ = true;
        hasSecond_ = sentence->hasFollowing();
        // Bit 0 reports a second picture and 0x100 a first item without arms; both together give
        // 0x101.
        changed = static_cast<std::uint16_t>((hasSecond_ ? 1 : 0) | (noArms ? 0x100 : 0));
    }
    // Emitted after the lock is released. A handler waiting for the user interface thread could
    // otherwise block for good while that thread waits for the lock in a draw.
    schematicChangedEvent.emit(changed);
}

void SchematicViewDrawerImpl::resetMapState() {
    CriticalSectionGuard guard(lock_);
    identity_ = RouteIdentity();
    comparedRouteWord_ = 0;
    // The empty sentence leaves the drawing without items. No change event goes out from here.
    if (drawing_)
        drawing_->setSentence(AdviceSentencePtr());
    hasMain_ = false;
    hasSecond_ = false;
}

void SchematicViewDrawerImpl::setRetrievalEngine(
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& engine) {
    retrievalEngine_ = engine;
    // The caller's pointer is emptied: the engine is taken over, and a caller that still needs it
    // must keep a pointer of its own.
    engine.reset();
}
