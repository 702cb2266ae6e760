// Fonts for the text of the graphs: typefaces matched by name through
// fontconfig, glyphs drawn by FreeType.
//
// A font is chosen by an option text: t'name' the typeface, h<n> the height of
// the character cell in pixels, p proportional, f fixed pitch, i italic,
// b bold. Other letters are ignored. A typeface the machine lacks is replaced
// by the closest face fontconfig knows (for "Arial" a face of the same
// metrics); a selection fails only when no face can be loaded at all.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quor {

struct FontRequest {
    std::string typeface;  // empty: not given
    int height = 0;        // 0: not given
    bool fixed = false;
    bool italic = false;
    bool bold = false;
};

// Reads an option text such as "t'Arial'h14pi". False when it is malformed
// (an unclosed typeface quote, a height without digits or out of 1..512).
bool parse_font_options(std::string_view text, FontRequest& out);

// A face loaded at one pixel height.
struct FontFace;

// Where the pixels of a text fall, and where the text ends.
struct TextPixels {
    std::vector<std::pair<int, int>> pixels;  // surface pixels (x, y) to paint
    double end_x = 0;                         // upper-left corner after the last character
    double end_y = 0;
};

class Fonts {
public:
    // The machine's fonts, as fontconfig's configuration lists them.
    Fonts();
    // Only the fonts found in these folders (an empty list: no fonts at all).
    explicit Fonts(std::vector<std::string> font_dirs);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Starts the font system; the number of faces available (negative when
    // the font libraries cannot start). Later calls only count again.
    int INITIALIZEFONTS();

    // The face that best matches the request at its height, or null when no
    // face can be loaded. Faces stay loaded for the life of the object.
    const FontFace* load(const FontRequest& request);

    // The pixels of a text whose box starts with its upper-left corner (in its
    // reading direction) at (x, y), rotated counterclockwise by tenths of a
    // degree. Blanks, trailing ones included, advance without painting.
    TextPixels render(const FontFace& face, std::string_view text, int tenths, double x, double y);

    // The font file and family of a loaded face (for reports and tests).
    static std::string file_of(const FontFace& face);
    static std::string family_of(const FontFace& face);
    static int height_of(const FontFace& face);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quor
