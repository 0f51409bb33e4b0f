// What a soak run has been through: screens, menus and moments of play.
#ifndef KLOB_TESTS_SOAK_COVERAGE_H
#define KLOB_TESTS_SOAK_COVERAGE_H

#include <set>
#include <string>

struct GameShell;

class Coverage {
public:
    // Takes in the frame just run.
    void Note(GameShell& g);
    // What was never seen, comma-separated; empty when everything was.
    std::string Missing();
    // What was seen, comma-separated.
    std::string Seen();

private:
    std::set<std::string> seen;
};

#endif
