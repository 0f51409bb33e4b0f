// mkimages: writes every image of the game into a media directory and,
// optionally, a contact sheet of the whole look and the browser page's app
// icons (the window icon enlarged to 192 and 512 pixels).
//   mkimages --font FONT16 --bigfont FONT32 MEDIA_DIR [--preview FILE] [--app-icons DIR]
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "images.h"

// Returns 2 for a bad command line, while main returns 1 for a failure during the work.
static int usage()
{
    std::fprintf(stderr, "usage: mkimages --font FONT16 --bigfont FONT32 MEDIA_DIR [--preview FILE] [--app-icons DIR]\n");
    return 2;
}

int main(int argc, char** argv)
{
    std::string fontPath, bigPath, outDir, preview, appIcons;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // An option that comes last without a value fails this test and, as it starts with '-',
        // ends in usage(). When an option is repeated the later value wins, but a second directory
        // is refused.
        if ((a == "--font" || a == "--bigfont" || a == "--preview" || a == "--app-icons") && i + 1 < argc) {
            std::string v = argv[++i];
            (a == "--font" ? fontPath : a == "--bigfont" ? bigPath : a == "--preview" ? preview : appIcons) = v;
        } else if (!a.empty() && a[0] != '-' && outDir.empty()) {
            outDir = a;
        } else {
            return usage();
        }
    }
    if (fontPath.empty() || bigPath.empty() || outDir.empty())
        return usage();

    ConsoleFont font, big;
    // The size is looked at only after a successful load. Glyph cells in the sheet are 8x16, so
    // other sizes are refused here, while the big font may have any size.
    if (!font.Load(fontPath) || font.width != 8 || font.height != 16) {
        std::fprintf(stderr, "mkimages: %s is not a readable 8x16 console font\n", fontPath.c_str());
        return 1;
    }
    if (!big.Load(bigPath)) {
        std::fprintf(stderr, "mkimages: cannot read console font %s\n", bigPath.c_str());
        return 1;
    }

    std::vector<NamedImage> media;
    auto add = [&](const char* name, Canvas c) { media.push_back(NamedImage{name, std::move(c)}); };
    // Reports the failure itself, so callers just return 1.
    auto save = [](const Canvas& c, const std::string& path) {
        if (c.Save(path))
            return true;
        std::fprintf(stderr, "mkimages: cannot write %s\n", path.c_str());
        return false;
    };
    try {
        // The pictures reuse the block tiles and the font.
        const Canvas pieces = make_pieces(false);
        const Canvas textSheet = make_font_sheet(font);
        // pieces is const and gets copied into the list, so it stays usable for the builders
        // below.
        add("pieces", pieces);
        add("pieces-xmas", make_pieces(true));
        add("text", textSheet);
        add("textbox", make_textbox());
        add("background", make_background());
        add("playzone", make_playzone());
        add("klob", make_title(pieces));
        add("score", make_score_panel());
        add("time", make_time_panel());
        add("timeup", make_end_picture(big, "TIME", "UP!", 2));
        add("rulespark", make_rule_panel());
        // Moves the icons out of the temporary vector, which lives until the loop ends.
        for (NamedImage& icon : make_rule_icons(pieces))
            media.push_back(std::move(icon));
        add("next", make_next_panel(textSheet));
        add("icon", make_window_icon(pieces));
        add("gameover", make_end_picture(big, "GAME", "OVER", 0));
        add("youlose", make_end_picture(big, "YOU", "LOSE", 1));

        // Writing starts after the whole list has been built, so an exception while drawing leaves
        // the directory untouched. A failed write stops at once and keeps the files written before
        // it.
        for (const NamedImage& m : media)
            if (!save(m.image, outDir + "/" + m.name + ".png"))
                return 1;
        // Drawn from the images in memory, not from the saved files.
        if (!preview.empty() && !save(make_contact(media), preview))
            return 1;
        if (!appIcons.empty()) {
            const Canvas icon = make_window_icon(pieces);
            // Both sizes are multiples of 32, so the enlarged icon fills the square without a
            // margin.
            for (int size : {192, 512})
                if (!save(make_app_icon(icon, size), appIcons + "/icon-" + std::to_string(size) + ".png"))
                    return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkimages: %s\n", e.what());
        return 1;
    }
    return 0;
}
