// The programs' console lines leave in UTF-8, converted from each program's code page.
#include "host/console.h"

#include <gtest/gtest.h>

#include "host/headless.h"

namespace {

using namespace host;

TEST(Console, LinesAreConvertedFromTheProgramsCodePage) {
    {
        headless::Session session({"qv57", CodePage::Dos437});
        testing::internal::CaptureStdout();
        consoleOut("f\x81r, k\x94nnen, w\x84hrend\n");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "für, können, während\n");
        testing::internal::CaptureStderr();
        consoleError("\x8e\x99\x9a \xe1\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "ÄÖÜ ß\n");
    }
    headless::Session session({"quellatro", CodePage::Windows1252});
    testing::internal::CaptureStdout();
    consoleOut("f\xfcr 5 \x80\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "für 5 €\n");
}

}  // namespace
