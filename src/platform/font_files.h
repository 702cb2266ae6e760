// The typefaces that font files stand for.
//
// The graphs may register a font file of the original platform by name (such
// as "helvb.fon", a Helvetica raster set). No such file is on this machine:
// its name is read for the typeface it carries, and fontconfig resolves the
// typeface to an installed face like any other.
#pragma once

#include <string>
#include <string_view>

namespace quor {

// The typeface a font file's name stands for, or an empty text when the name
// is none of the raster sets known here. Folders and the case of the letters
// do not matter; the name is that of a ".fon" file whose last letter before
// the extension (a to f) names the display resolution the set was made for:
// "helv?.fon" is Helvetica, "tmsr?.fon" Times, "cour?.fon" Courier.
std::string font_file_typeface(std::string_view file);

}  // namespace quor
