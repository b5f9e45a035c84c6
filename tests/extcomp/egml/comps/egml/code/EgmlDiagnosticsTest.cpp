#include "extcomp/egml/comps/egml/code/egml.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using egml_test::ReportCapture;

TEST(EgmlDiagnosticsTest, TrueAssertWritesNothingAndAnswersTrue) {
    ReportCapture capture;
    eGML_SetLocation("egml_screen", 10);
    EXPECT_TRUE(eGML_Assert(true, "never %d", 1));
    EXPECT_TRUE(capture.lines.empty());
}

TEST(EgmlDiagnosticsTest, ReportsNameTheSourceAfterItsLastSeparator) {
    struct Case {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"extcomp/egml/egml_screen.cpp", "egml_screen.cpp(42) Assert: illegal bufferindex 9\n\n"},
        {"C:\\src\\egml\\egml_screen", "egml_screen(42) Assert: illegal bufferindex 9\n\n"},
        {"a\\b/egml_screen", "egml_screen(42) Assert: illegal bufferindex 9\n\n"},
        {"egml_screen", "egml_screen(42) Assert: illegal bufferindex 9\n\n"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        eGML_SetLocation(c.source, 42);
        EXPECT_FALSE(eGML_Assert(false, "illegal bufferindex %d", 9));
        ASSERT_EQ(capture.lines.size(), 1u) << c.source;
        EXPECT_EQ(capture.lines[0], c.expected) << c.source;
    }
}

TEST(EgmlDiagnosticsTest, ErrorsHaveNoPrefixAndDebugPrintsNoLocation) {
    ReportCapture capture;
    eGML_SetLocation("egml_bitmap", 7);
    eGML_Error(" Blit not implemented");
    eGML_DebugPrint("value %s", "x");
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "egml_bitmap(7)  Blit not implemented\n\n");
    EXPECT_EQ(capture.lines[1], "DP: value x\n\n");
}

TEST(EgmlDiagnosticsTest, LongMessagesAreCutAtTheBufferEnd) {
    ReportCapture capture;
    const std::string longText(5000, 'x');
    eGML_SetLocation("egml", 1);
    eGML_Assert(false, "%s", longText.c_str());
    ASSERT_EQ(capture.lines.size(), 1u);
    const std::string& line = capture.lines[0];
    EXPECT_EQ(line.rfind("egml(1) Assert: xxx", 0), 0u);
    EXPECT_LT(line.size(), 1000u);
    EXPECT_EQ(line.substr(line.size() - 2), "\n\n");
}

} // namespace
