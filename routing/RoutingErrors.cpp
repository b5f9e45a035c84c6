/*
 * Registers readable names for the routing module's error codes at program start and forwards the
 * module's errors to the shared error reporting, with the same module id used for both so that a
 * reported code and its name belong together.
 */
#include "routing/RoutingErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

namespace RoutingError {

namespace {

// A code gets a registered name only through a row here, so a new code needs its own row. The
// order of rows carries no meaning in this file, and the table is constant-initialized, hence
// complete before the registration below reads it.
constexpr ErrorCodeName kNames[] = {
    {MapInfoMissing, "MapInfoMissing"},
    {SectionOpen, "SectionOpen"},
    {CrossingNotFound, "CrossingNotFound"},
    {ObjectIndexOpen, "ObjectIndexOpen"},
    {SegmentIndexOpen, "SegmentIndexOpen"},
    {Format, "Format"},
    {MapVersion, "MapVersion"},
    {BadFileName, "BadFileName"},
    {SectionCount, "SectionCount"},
    {ContainerMount, "ContainerMount"},
    {Cancelled, "Cancelled"},
    {RouteFound, "RouteFound"},
    {TableFull, "TableFull"},
    {StartClosed, "StartClosed"},
    {TargetClosed, "TargetClosed"},
    {ForwardTableFull, "ForwardTableFull"},
    {NoRoute, "NoRoute"},
    {StartNotPlaced, "StartNotPlaced"},
    {TargetNotPlaced, "TargetNotPlaced"},
    {DeadEndStart, "DeadEndStart"},
    {StartUnusable, "StartUnusable"},
    {StartFreeUnusable, "StartFreeUnusable"},
    {StartFerryUnusable, "StartFerryUnusable"},
    {TargetUnusable, "TargetUnusable"},
    {TargetFreeUnusable, "TargetFreeUnusable"},
    {TargetFerryUnusable, "TargetFerryUnusable"},
    {SameEnds, "SameEnds"},
    {StartNoDirection, "StartNoDirection"},
    {TargetNoDirection, "TargetNoDirection"},
    {StartLinkMissing, "StartLinkMissing"},
    {TargetLinkMissing, "TargetLinkMissing"},
    {OtherOutcome, "OtherOutcome"},
    {Outcome1, "Outcome1"},
    {Outcome2, "Outcome2"},
    {Outcome3, "Outcome3"},
    {Outcome4, "Outcome4"},
    {Outcome5, "Outcome5"},
    {Outcome8, "Outcome8"},
    {Outcome9, "Outcome9"},
    {Outcome13, "Outcome13"},
    {Outcome14, "Outcome14"},
    {Outcome16, "Outcome16"},
};
// The variable exists only for its initializer, which makes the call during static initialization
// without any explicit setup step. Dividing the sizes yields the row count, so added rows are
// included automatically.
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "RoutingData", kNames, sizeof kNames / sizeof kNames[0]);

} // namespace

void Report(Code code, ErrorSeverity severity) {
    // Callers supply just code and severity; both text arguments stay empty and the last argument
    // is the same for every report.
    ReportModuleError(kModuleId, code, SeverityValue(severity), L"", L"", 0xFFFFFFFF);
}

} // namespace RoutingError
