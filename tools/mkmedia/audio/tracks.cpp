// The table of music tracks, in the order of the music menu.
#include "tracks.h"

// Hands out one shared table that pairs each output file name and title with the function that
// builds its song. The table is built on the first call, and no song is made until a caller runs
// its make pointer.
const std::vector<Track>& tracks()
{
    static const std::vector<Track> list = {
        {"klob-theme.ogg", "Klob Theme", klob_theme},
        {"bouncing-ball.ogg", "Bouncing Ball", bouncing_ball},
        {"stack-attack.ogg", "Stack Attack", stack_attack},
        {"midnight-well.ogg", "Midnight Well", midnight_well},
        {"paddle-shuffle.ogg", "Paddle Shuffle", paddle_shuffle},
        {"rule-change-rag.ogg", "Rule Change Rag", rule_change_rag},
        {"crystal-rows.ogg", "Crystal Rows", crystal_rows},
        {"deep-drop.ogg", "Deep Drop", deep_drop},
        {"neon-tetrads.ogg", "Neon Tetrads", neon_tetrads},
        {"slow-descent.ogg", "Slow Descent", slow_descent},
        {"last-line-standing.ogg", "Last Line Standing", last_line_standing},
    };
    return list;
}
