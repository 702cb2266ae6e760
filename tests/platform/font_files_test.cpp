/*
 * Checks how a raster font file's name leads to a typeface, first through font_file_typeface
 * alone, then through REGISTERFONTS and SETFONT on a Graphics built over a window store, a font
 * set and an in-memory display.
 */
#include "platform/font_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"

namespace quor {
namespace {

TEST(FontFiles, RasterSetNamesStandForTheirTypefaces) {
    struct Case {
        const char* file;
        const char* typeface;
    } cases[] = {
        {"helvb.fon", "Helvetica"},
        {"HELVE.FON", "Helvetica"},
        {"C:\\WINDOWS\\SYSTEM\\helvb.fon", "Helvetica"},
        {"fonts/tmsrb.fon", "Times"},
        {"courf.fon", "Courier"},
        {"helv.fon", ""},
        {"helvz.fon", ""},
        {"helvb.ttf", ""},
        {"arialb.fon", ""},
        {"", ""},
    };
    // Letter case and a leading directory, with either slash, make no difference; a name that
    // matches nothing gives an empty string.
    for (const Case& c : cases) EXPECT_EQ(font_file_typeface(c.file), c.typeface) << c.file;
}

TEST(FontFiles, ARegisteredTypefaceServesFontsWithoutOne) {
    WindowConfigStore window;
    MemoryDisplay display{1};
    Fonts fonts;
    Graphics g(window, fonts, display);
    EXPECT_EQ(g.REGISTERFONTS("helvb.fon"), 1);
    EXPECT_EQ(g.SETFONT("h18"), 0);
    EXPECT_LT(g.REGISTERFONTS("nosuch.fon"), 0);

    // With an empty list even a name that maps to a typeface must fail to register, and GRSTATUS
    // must still report the failure afterwards.
    Fonts none(std::vector<std::string>{});
    Graphics bare(window, none, display);
    EXPECT_LT(bare.REGISTERFONTS("helvb.fon"), 0);
    EXPECT_LT(bare.GRSTATUS(), 0);
}

}  // namespace
}  // namespace quor
