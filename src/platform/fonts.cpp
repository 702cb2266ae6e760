/*
 * Turns a short option text into a font request, finds an installed face for it through
 * fontconfig, and draws text with FreeType as a list of lit pixels. Both libraries start on first
 * use, and a failed start is remembered, not retried. Opened faces are kept by file, index and
 * height until the Fonts object dies, and the pointers handed out by load stay valid until then.
 * Rendering sets a transform on the shared FreeType face and clears it again, so one face must not
 * be drawn with from two threads at once.
 */
#include "platform/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

namespace quor {

// Options are collected in a local request and copied to the output only at the end, so a text
// that is refused leaves the caller's request untouched. Letters without a meaning are skipped,
// and a later option overrides an earlier one of its kind.
bool parse_font_options(std::string_view text, FontRequest& out) {
    FontRequest r;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        if (c == 't') {
            if (i + 1 >= text.size() || text[i + 1] != '\'') return false;
            std::size_t close = text.find('\'', i + 2);
            if (close == std::string_view::npos) return false;
            r.typeface = std::string(text.substr(i + 2, close - (i + 2)));
            i = close + 1;
        } else if (c == 'h') {
            std::size_t j = i + 1;
            int v = 0;
            // Reading stops once the value passes 512, which keeps long digit strings from
            // overflowing: "h99999" stops at 999 and is then refused.
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && v <= 512) {
                v = v * 10 + (text[j] - '0');
                ++j;
            }
            if (j == i + 1 || v < 1 || v > 512) return false;
            r.height = v;
            i = j;
        } else {
            if (c == 'f') r.fixed = true;
            if (c == 'p') r.fixed = false;
            if (c == 'i') r.italic = true;
            if (c == 'b') r.bold = true;
            ++i;
        }
    }
    out = r;
    return true;
}

// Has no destructor of its own; the FreeType handle is closed by Impl, which owns these records.
struct FontFace {
    FT_Face face = nullptr;
    std::string file;
    std::string family;
    int height = 0;
    double ascender = 0;  // pixels from the top of the cell to the baseline
};

struct Fonts::Impl {
    std::optional<std::vector<std::string>> dirs;
    bool started = false;
    bool failed = false;
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    // Loaded faces by file, index and height; chosen faces by request.
    std::map<std::string, std::unique_ptr<FontFace>> faces;
    // These pointers do not own: they refer to entries of faces, which are not erased before
    // destruction. Several requests may share one face.
    std::map<std::string, const FontFace*> chosen;

    bool start() {
        if (started) return !failed;
        started = true;
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            failed = true;
            return false;
        }
        // No directory list means the system's fontconfig setup; a list, even an empty one, means
        // a bare configuration holding just those directories.
        if (!dirs) {
            config = FcInitLoadConfigAndFonts();
        } else {
            config = FcConfigCreate();
            if (config) {
                for (const std::string& d : *dirs)
                    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(d.c_str()));
                if (!dirs->empty()) FcConfigBuildFonts(config);
            }
        }
        if (!config) failed = true;
        return !failed;
    }

    int count() const {
        int n = 0;
        for (FcSetName set : {FcSetSystem, FcSetApplication}) {
            FcFontSet* fs = FcConfigGetFonts(config, set);
            if (fs) n += fs->nfont;
        }
        return n;
    }

    const FontFace* open_face(const std::string& file, int index, int height) {
        // The height belongs to the key because a FreeType face carries its active size with it.
        std::string key = file + '\n' + std::to_string(index) + '\n' + std::to_string(height);
        auto it = faces.find(key);
        if (it != faces.end()) return it->second.get();
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), index, &face) != 0) return nullptr;
        // The height is that of the character cell, ascender plus descender,
        // as the graphs' option texts mean it.
        FT_Size_RequestRec req{};
        req.type = FT_IS_SCALABLE(face) ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
        // FreeType takes sizes in 64ths of a pixel, so a height of 12 is passed as 768.
        req.height = static_cast<FT_Long>(height) * 64;
        if (FT_Request_Size(face, &req) != 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height)) != 0) {
            FT_Done_Face(face);
            return nullptr;
        }
        auto f = std::make_unique<FontFace>();
        f->face = face;
        f->file = file;
        f->family = face->family_name ? face->family_name : "";
        f->height = height;
        // The unrounded ascender of a scalable face, so that ascender and
        // descender together fill the cell rather than one pixel more.
        f->ascender = FT_IS_SCALABLE(face)
                          ? std::round(static_cast<double>(FT_MulFix(face->ascender, face->size->metrics.y_scale)) / 64.0)
                          : static_cast<double>(face->size->metrics.ascender) / 64.0;
        const FontFace* p = f.get();
        faces.emplace(key, std::move(f));
        return p;
    }

    const FontFace* load(const FontRequest& r) {
        if (!start()) return nullptr;
        std::string key = r.typeface + '\n' + std::to_string(r.height) + (r.fixed ? "f" : "p") +
                          (r.italic ? "i" : "") + (r.bold ? "b" : "");
        auto it = chosen.find(key);
        if (it != chosen.end()) return it->second;

        FcPattern* pat = FcPatternCreate();
        if (!pat) return nullptr;
        if (!r.typeface.empty())
            FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(r.typeface.c_str()));
        FcPatternAddInteger(pat, FC_SLANT, r.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddInteger(pat, FC_WEIGHT, r.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        if (r.fixed) FcPatternAddInteger(pat, FC_SPACING, FC_MONO);
        FcPatternAddDouble(pat, FC_PIXEL_SIZE, r.height);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        // Fontconfig needs both substitutions made on the pattern before it sorts; configured
        // rules go first so that defaults fill just what is still unset.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        // Candidates best first; the first that FreeType can open wins.
        FcResult result;
        FcFontSet* set = FcFontSort(config, pat, FcFalse, nullptr, &result);
        const FontFace* found = nullptr;
        if (set) {
            for (int k = 0; k < set->nfont && !found; ++k) {
                FcChar8* file = nullptr;
                int index = 0;
                // The file text belongs to the font set. It is copied into a std::string for
                // open_face before the set is destroyed below.
                if (FcPatternGetString(set->fonts[k], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
                if (FcPatternGetInteger(set->fonts[k], FC_INDEX, 0, &index) != FcResultMatch) index = 0;
                found = open_face(reinterpret_cast<const char*>(file), index, r.height);
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(pat);
        // Only successes are remembered, so a request that found nothing is searched for again
        // next time.
        if (found) chosen.emplace(key, found);
        return found;
    }

    ~Impl() {
        // Faces must be closed before their library, since closing the library releases the faces
        // it still holds.
        for (auto& [key, f] : faces) FT_Done_Face(f->face);
        faces.clear();
        if (library) FT_Done_FreeType(library);
        if (config) FcConfigDestroy(config);
    }
};

Fonts::Fonts() : impl_(std::make_unique<Impl>()) {}

Fonts::Fonts(std::vector<std::string> font_dirs) : impl_(std::make_unique<Impl>()) {
    impl_->dirs = std::move(font_dirs);
}

Fonts::~Fonts() = default;

int Fonts::INITIALIZEFONTS() {
    // Counting needs the configuration that start() makes; -1 reports a failed start, while 0 is a
    // working setup without fonts.
    if (!impl_->start()) return -1;
    return impl_->count();
}

const FontFace* Fonts::load(const FontRequest& request) { return impl_->load(request); }

TextPixels Fonts::render(const FontFace& f, std::string_view text, int tenths, double x, double y) {
    TextPixels out;
    FT_Face face = f.face;
    double angle = static_cast<double>(tenths) / 10.0 * std::numbers::pi / 180.0;
    double c = std::cos(angle), s = std::sin(angle);
    // Exact quarter turns, so that upright and vertical text is not skewed
    // by rounding.
    if (tenths % 900 == 0) {
        // The second remainder brings negative turns into 0 to 3: -900 gives -1, then 3, so c is 0
        // and s is -1.
        int q = ((tenths / 900) % 4 + 4) % 4;
        c = (q == 0) ? 1 : (q == 2) ? -1 : 0;
        s = (q == 1) ? 1 : (q == 3) ? -1 : 0;
    }
    FT_Matrix m;
    m.xx = static_cast<FT_Fixed>(std::lround(c * 65536.0));
    m.xy = static_cast<FT_Fixed>(std::lround(-s * 65536.0));
    m.yx = static_cast<FT_Fixed>(std::lround(s * 65536.0));
    m.yy = static_cast<FT_Fixed>(std::lround(c * 65536.0));

    // The baseline origin lies one ascender below the box's upper-left corner
    // in the reading direction; on the surface (y downwards) a counterclockwise
    // turn moves the offset (0, a) to (a sin, a cos).
    double ox = x + f.ascender * s;
    double oy = y + f.ascender * c;
    // The origin is split into a whole pixel and a fraction that goes to the pen: ox = 10.25 gives
    // ix = 10 and pen.x = 16.
    long ix = std::lround(std::floor(ox));
    long iy = std::lround(std::floor(oy));
    // The pen in 26.6 units, y upwards, relative to (ix, iy).
    FT_Vector pen;
    pen.x = static_cast<FT_Pos>(std::lround((ox - ix) * 64.0));
    pen.y = static_cast<FT_Pos>(std::lround(-(oy - iy) * 64.0));
    // One byte is one character code; the unsigned type keeps bytes above 127 from turning
    // negative.
    for (unsigned char ch : text) {
        // The pen is part of the transform, so it is set again for each glyph, and bitmap_left and
        // bitmap_top then already include it.
        FT_Set_Transform(face, &m, &pen);
        FT_UInt glyph = FT_Get_Char_Index(face, ch);
        // A glyph that fails to load draws nothing and leaves the pen where it was.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
            FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& b = g->bitmap;
            for (unsigned row = 0; row < b.rows; ++row) {
                // The pitch may be negative, so the row is made signed before the product.
                const unsigned char* line = b.buffer + static_cast<long>(row) * b.pitch;
                for (unsigned col = 0; col < b.width; ++col) {
                    // Mono bitmaps hold eight pixels a byte, leftmost in the highest bit: column
                    // 10 is byte 1, mask 0x20.
                    bool on = (b.pixel_mode == FT_PIXEL_MODE_MONO) ? (line[col >> 3] & (0x80 >> (col & 7))) != 0
                                                                   : line[col] >= 128;
                    if (on)
                        out.pixels.emplace_back(static_cast<int>(ix + g->bitmap_left + static_cast<long>(col)),
                                                static_cast<int>(iy - g->bitmap_top + static_cast<long>(row)));
                }
            }
            // FreeType has already turned the advance by the matrix, so adding both parts follows
            // the slanted baseline.
            pen.x += g->advance.x;
            pen.y += g->advance.y;
        }
    }
    // The face is cached and shared, so the transform must not outlive this call.
    FT_Set_Transform(face, nullptr, nullptr);
    double ex = ix + pen.x / 64.0;
    double ey = iy - pen.y / 64.0;
    // Takes off the ascender offset added at the start, so the end point is again an upper-left
    // corner, the same kind of point as x and y.
    out.end_x = ex - f.ascender * s;
    out.end_y = ey - f.ascender * c;
    return out;
}

std::string Fonts::file_of(const FontFace& face) { return face.file; }
std::string Fonts::family_of(const FontFace& face) { return face.family; }
int Fonts::height_of(const FontFace& face) { return face.height; }

}  // namespace quor
