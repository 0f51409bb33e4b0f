// A steady player for the preview: it places each new piece where it
// leaves the stack lowest and smoothest, with the piece keys, and keeps
// the paddles on the ball with the mouse. It only pushes input events, as
// a player's keyboard and mouse would, and uses no random numbers, so the
// game it plays is the same on every run.
#ifndef KLOB_PREVIEW_PLAYER_H
#define KLOB_PREVIEW_PLAYER_H

#include <vector>

#include "klob/klob.h"

class PreviewPlayer {
public:
    PreviewPlayer();
    ~PreviewPlayer();

    // The input for the coming frame.
    void Act(GameShell& g);

private:
    Tetrad* trial;        // where the piece is turned and moved in thought
    std::vector<int> shape;   // the planned turn of the piece, as offsets
    int turnsTried = 0;
    int column = 0;           // leftmost column to move the piece to
    int frame = 0;

    void Plan(GameShell& g);
    void Paddles(GameShell& g);
    void CopyPiece(Tetrad* from);
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;
};

#endif
